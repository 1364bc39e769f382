/*
 * Loads the player's transactions one page at a time and builds a row object for each. Opening a
 * page removes the old rows and sends a request; the reply is sorted, shown and used to record
 * where the following page starts. StartID_List[n] is the start of page n, so index_page must stay
 * below the list's size, and Click_Next moves only to a page whose start is known.
 */
#include "account/Normal_TransactionHistory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "core/DateTime.h"
#include "core/Global.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace {

bool IsGame(const std::string& target) {
    static constexpr std::array<std::string_view, 6> kGames{"DICE", "DRAUGHT", "LUDO", "SNOOKER", "SOCCER", "WHOT"};
    // The match is exact and in capitals: "LUDO" is a game, "Ludo" is not.
    return std::find(kGames.begin(), kGames.end(), target) != kGames.end();
}

std::string Lower(std::string text) {
    // Going through unsigned char matters, because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<Normal_TransactionHistory::Row> ReadRow(const backend::Data& data) {
    try {
        auto id = data.GetString("ID"), target = data.GetString("Target"), mode = data.GetString("Mode");
        // Amount and TimeStamp are tested with Has because their getters below return plain
        // values, not optionals that could show a missing member.
        if (!id || !target || !mode || !data.Has("Amount") || !data.Has("TimeStamp")) return std::nullopt;
        return Normal_TransactionHistory::Row{*id, *target, *mode, data.GetLong("Amount"), data.GetNumber("TimeStamp")};
    } catch (const backend::MalformedData&) {
        return std::nullopt;
    }
}

ui::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<ui::Text>() : nullptr; }

}  // namespace

// Mode "INC" is money coming in, and any other mode is treated as going out. "INC" with target
// "Voucher" gives "Deposit" and the first marker; another mode with "LUDO" gives "Play", also with
// the first marker. The target cell keeps the backend's spelling, as only the comparison uses
// lower case.
Normal_TransactionHistory::Kind Normal_TransactionHistory::Classify(const Row& row) {
    const std::string word = Lower(row.Target);
    if (row.Mode == "INC") {
        if (word == "deposit" || word == "voucher" || word == "update") return {"Deposit", row.Target, true};
        if (IsGame(row.Target)) return {"Winnings", row.Target, false};
        return {"Received", row.Target, false};
    }
    if (word == "withdraw") return {"WithDraw", "", false};
    if (IsGame(row.Target)) return {"Play", row.Target, true};
    return {"Sent", row.Target, false};
}

std::string Normal_TransactionHistory::TimeText(double timeStampMs) {
    // Keeping ten of thirteen digits drops the milliseconds: 1700000000123 becomes 1700000000
    // seconds.
    const std::string digits = ui::NumberText(timeStampMs).substr(0, 10);
    std::int64_t seconds = 0;
    try {
        seconds = std::stoll(digits);
    } catch (const std::exception&) {
        return "";
    }
    // The zone offset is asked for the moment of the transaction rather than for now.
    return ui::FormatDate(seconds, LocalZoneOffset(seconds), "HH:mm dd/MM/yy");
}

void Normal_TransactionHistory::Start() {
    if (BTN_Next) BTN_Next->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Next(); });
    if (BTN_Prev) BTN_Prev->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Prev(); });
}

void Normal_TransactionHistory::OnEnable() { OpenPage(); }

void Normal_TransactionHistory::Click_Next() {
    // With starts {"~", "a"}, page 0 may advance because 1 is below 2, while page 1 stays put
    // until its own reply has added a third start.
    if (static_cast<std::size_t>(index_page) + 1 >= StartID_List.size()) return;
    ++index_page;
    OpenPage();
}

void Normal_TransactionHistory::Click_Prev() {
    if (index_page == 0) return;
    --index_page;
    OpenPage();
}

void Normal_TransactionHistory::OpenPage() {
    RemoveRows();
    LoadPage(index_page);
    if (TXT_Page) TXT_Page->text = std::to_string(index_page + 1);
}

void Normal_TransactionHistory::RemoveRows() {
    if (!Panel_Content) return;
    // Counting down means that a removed child cannot shift the ones still to be visited.
    for (std::size_t i = Panel_Content->childCount(); i-- > 0;) engine::Destroy(Panel_Content->GetChild(i));
}

void Normal_TransactionHistory::LoadPage(std::int32_t page) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoading("Loading");
    backend::LogEventRequest(*client)
        .SetEventKey("LOAD_TRANSACTION_PLAYER")
        .SetEventAttribute("PlayerID", Global::UserId)
        .SetEventAttribute("StartID", StartID_List[static_cast<std::size_t>(page)])
        .SetEventAttribute("Count_Limit", Count_Row)
        .Send(ReplyTo(*this, &Normal_TransactionHistory::OnPage, page));
}

void Normal_TransactionHistory::OnPage(std::int32_t page, const backend::Reply& reply) {
    if (reply.HasErrors()) {
        shell::LogErrors(reply.GetErrors());
        return shell::HideLoading();
    }
    auto results = reply.GetScriptData().GetDataList("RESULTS");
    std::vector<Row> rows;
    for (const backend::Data& data : results.value_or(std::vector<backend::Data>{})) {
        auto row = ReadRow(data);
        if (!row) {
            engine::Log::Info("A transaction row lacks a member; the page shows nothing of it");
            // One unreadable row drops the whole page, and the start of the next page is not
            // recorded either.
            return shell::HideLoading();
        }
        rows.push_back(*row);
    }
    // A reply for a page no longer shown only records the next page's start.
    const bool current = page == index_page;
    // Sorting works on a copy, because the next start ID must be the last row in the backend's
    // order, not the oldest by time.
    std::vector<Row> sorted = rows;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size(); ++j)
            if (sorted[j].TimeStamp > sorted[i].TimeStamp) std::swap(sorted[i], sorted[j]);
    if (current)
        for (std::size_t i = 0; i < sorted.size(); ++i) ShowRow(sorted[i], i);
    // Only the last known page adds a start, so reloading an earlier page adds no duplicate. An
    // empty page adds none, which is where Next stops.
    if (StartID_List.size() == static_cast<std::size_t>(page) + 1 && !rows.empty()) StartID_List.push_back(rows.back().ID);
    shell::HideLoading();
}

void Normal_TransactionHistory::ShowRow(const Row& row, std::size_t position) {
    if (!Panel_Content || !Prefab_TransactionItem.build) return;
    engine::GameObject& item = engine::Instantiate(Prefab_TransactionItem, Panel_Content.get());
    const Kind kind = Classify(row);
    // The order must match the row's children, as each text goes to the child with the same index.
    const std::string texts[] = {kind.label, kind.target, ui::NumberText(row.Amount), TimeText(row.TimeStamp), row.ID};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        if (ui::Text* text = TextOf(item.GetChild(i))) text->text = texts[i];
    if (engine::GameObject* amount = item.GetChild(2)) {
        if (auto* first = amount->GetChild(0)) first->SetActive(kind.firstMarker);
        if (auto* second = amount->GetChild(1)) second->SetActive(!kind.firstMarker);
    }
    if (position % 2 == 1)
        if (auto* background = item.GetComponent<ui::Image>()) background->color = ui::Color{1, 1, 1, 0.01f};
    if (auto* button = item.GetComponent<ui::Button>())
        button->onClick.AddListener(ui::OwnedBy(item), [id = row.ID] {
            engine::Clipboard::SetText(id);
            shell::ShowNotification("Saved " + id + " on Clipboard", 1);
        });
}
