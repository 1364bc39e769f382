/*
 * Loads the season's ranking boards from the backend and draws their rows and podiums. Showing a
 * period board turns the toggle into a day or week key and sends the request; the reply replaces
 * the rows and records where each winner sits among them. The final board sends no key and only
 * loads while the final is open. Both podiums are redrawn every frame from the row widgets, so
 * they pick up names and pictures that reach the rows after the reply.
 */
#include "season/boards/Season_Boards.h"

#include <algorithm>
#include <cctype>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "core/caches/Player_Item.h"
#include "match/season/SeasonCalendar.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"
#include "season/SeasonUi.h"
#include "season/lobby/Season_Home_Manager.h"

namespace ui = engine::ui;

namespace season {

std::string BoardDayKey(std::int64_t nowMs, bool today) {
    return today ? calendar::DayKey(nowMs) : calendar::PreviousDayKey(nowMs);
}

std::string BoardWeekKey(std::int64_t nowMs, bool thisWeek) {
    return thisWeek ? calendar::WeekKey(nowMs) : calendar::PreviousWeekKey(nowMs);
}

}  // namespace season

namespace {

// Boards keep a reference to their entry, so these must outlive every board. The prize list is
// held by pointer and read at drawing time, so prizes that change later still show.
const season::BoardTraits kDaily{"COMPETITION_SEASON_LB_DAILY", "date", season::BoardDayKey, &Global::PrizesDaily};
const season::BoardTraits kWeekly{"COMPETITION_SEASON_LB_WEEKLY", "week", season::BoardWeekKey, &Global::PrizesWeekly};

// Every board row carries "CASTED" as its limit label, whatever its score.
constexpr const char* kLimitLabel = "CASTED";

// A missing list or a place beyond its end counts as 0, which the pattern prints as no digits.
// With prizes {5000, 2000}, place 1 gives the sign and 2,000, place 2 the sign alone.
std::string Prize(const std::vector<std::int32_t>* prizes, std::size_t place) {
    const std::int32_t amount = prizes && place < prizes->size() ? (*prizes)[place] : 0;
    return std::string(ui::kNaira) + ui::FormatNumber(static_cast<std::int64_t>(amount), "###,###,###");
}

// Raises the loading cover that the boards' OnBoard handlers take down. A null attribute sends the
// season ID alone, as the final board needs.
void SendBoard(const char* eventKey, const char* attribute, const std::string& key, backend::ReplyCallback done) {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Loading_Alpha();
    if (!Backend_Manager::Instance) return;
    backend::LogEventRequest request(Backend_Manager::Instance->Client());
    request.SetEventKey(eventKey).SetEventAttribute("seasonID", Global::SeasonID);
    if (attribute) request.SetEventAttribute(attribute, key);
    request.Send(std::move(done));
}

using season::view::SetShown;

void Put(const engine::Ref<ui::Text>& text, const std::string& value, bool shown) {
    season::view::Put(text, value);
    SetShown(text, shown);
}


void BackToLobby() {
    if (Season_Home_Manager::Instance) Season_Home_Manager::Instance->Back_Page();
}

// The rows of a reply, up to the first that lacks a required member (the rest is dropped).
struct Row {
    std::string userId, userName, imageId;
    std::int32_t rank = 0, score = 0;
};
std::vector<Row> RowsOf(const backend::Data& script) {
    std::vector<Row> rows;
    // A reply without the list is read as an empty one. Name and picture may be missing, but ID,
    // rank and score may not. Stopping at a bad row instead of skipping it keeps every kept row's
    // index equal to its position in the reply: a bad third row leaves indexes 0 and 1.
    for (const backend::Data& item : script.GetDataList("data").value_or(std::vector<backend::Data>{})) {
        auto id = item.GetString("UserId");
        if (!id || !item.Has("Rank") || !item.Has("Score")) {
            engine::Log::Warning("A board row lacks a member; the rows after it are left out");
            break;
        }
        rows.push_back({*id, item.GetString("UserName").value_or(""), item.GetString("ImageID").value_or(""),
                        item.GetInt("Rank"), item.GetInt("Score")});
    }
    return rows;
}

// Destroys the list's row objects and forgets the references to them together, so the podium finds
// no row until new ones are added. The player's own row is only hidden, since AddRows reuses it
// when the player is in the next reply.
template <class Board>
void ClearRows(Board& board) {
    if (board.Panel_Content) {
        auto children = board.Panel_Content->Children();
        for (std::size_t i = children.size(); i-- > 0;) engine::Destroy(*children[i]);
    }
    board.rows.clear();
    if (board.Player_Item) board.Player_Item->gameObject().SetActive(false);
}

// Adds the row to the list (and repeats it on the player's own row); the avatars are asked
// from the last row to the first, since the cache fetches the latest asked first.
template <class Board>
void AddRows(Board& board, const std::vector<Row>& rows, const std::vector<std::string>* winners, const char* limit,
             bool medalByRank) {
    std::vector<std::string> images;
    for (const Row& row : rows) {
        int medal = -1;
        if (medalByRank && row.rank >= 1 && row.rank <= 3) medal = row.rank - 1;
        // The medal follows the place in the draw, not the rank: with winners {b, a}, the row of a
        // gets medal 1 even if it ranks first.
        if (winners) {
            auto at = std::find(winners->begin(), winners->end(), row.userId);
            if (at != winners->end()) medal = static_cast<int>(at - winners->begin());
        }
        if (board.Panel_Content && board.Prefab_Item.build) {
            auto& object = engine::Instantiate(board.Prefab_Item, board.Panel_Content.get());
            if (auto* item = object.template GetComponent<Season_Rank_Item>()) {
                item->Set_Properties(row.rank, row.userId, row.score, row.userName, row.imageId, medal, limit);
                // Rows are kept in reply order because the period podium indexes them by the
                // positions OnBoard computes from the reply.
                board.rows.push_back(item);
            }
        }
        if (row.userId == Global::UserId && board.Player_Item) {
            board.Player_Item->gameObject().SetActive(true);
            board.Player_Item->Set_Properties(row.rank, row.userId, row.score, row.userName, row.imageId, medal, limit);
        }
        images.insert(images.begin(), row.imageId);
    }
    if (DownloadTextureManager::Instance)
        for (const auto& image : images)
            if (!image.empty()) DownloadTextureManager::Instance->Insert_ImageID(image);
}

}  // namespace

void Season_Rank_Item::Set_Properties(std::int32_t rank, const std::string& player_id, std::int32_t score,
                                      const std::string& name, const std::string& imageid, int medal,
                                      const std::string& max_limit) {
    if (DownloadPlayerInfoManager::Instance) DownloadPlayerInfoManager::Instance->Add_PlayerInfo(player_id, name, imageid);
    PLAYERID = player_id;
    if (TXT_Rank) TXT_Rank->text = std::to_string(rank);
    // The pattern has no required digit, so a score of 0 shows nothing.
    if (TXT_Score) TXT_Score->text = ui::FormatNumber(static_cast<std::int64_t>(score), "###,###,###");
    if (TXT_MaxLimit) TXT_MaxLimit->text = max_limit;
    if (TXT_Name) TXT_Name->text = name;
    if (IMG_Medal) {
        // A winners list longer than the colours gives a medal index of 3 or more; the range test
        // hides the medal then, as it does for -1, and guards the array access.
        const bool shown = medal >= 0 && medal < static_cast<int>(Medal_Colors.size());
        IMG_Medal->gameObject().SetActive(shown);
        if (shown) IMG_Medal->color = Medal_Colors[static_cast<std::size_t>(medal)];
    }
}

// A board row shows no one for an empty ID or a seat without a player ("no").
void Season_Rank_Item::Update() {
    // Only the comparison uses the lowercase copy, so "NO" and "No" count as empty seats too; the
    // lookup gets the ID unchanged. The unsigned char parameter matters, as tolower is undefined
    // for negative values other than EOF.
    std::string lower = PLAYERID;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!lower.empty() && lower != "no") ShowCachedPlayer(PLAYERID, TXT_Name.get(), IMG_PIC.get());
}

Season_Daily::Season_Daily() : Season_PeriodBoard(kDaily) {}
Season_Weekly::Season_Weekly() : Season_PeriodBoard(kWeekly) {}

void Season_PeriodBoard::Start() {
    // Show calls Start itself, so it can run more than once; without this guard every extra run
    // would add listeners and one toggle would send several requests.
    if (wired_) return;
    wired_ = true;
    if (Toggle_Today) Toggle_Today->onValueChanged.AddListener(ui::OwnedBy(*this), [this](bool on) { Change_Value(on); });
    if (BTN_Back) BTN_Back->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Back(); });
    season::view::Bind(*this, BTN_Share, [this] { season::view::ShareScreen(*this); });
}

void Season_PeriodBoard::Show() {
    Start();
    // A board without a toggle shows the current period; OnBoard and Show_Podium make the same
    // assumption.
    Change_Value(!Toggle_Today || Toggle_Today->isOn());
}

void Season_PeriodBoard::Change_Value(bool isOn) {
    std::string key = traits_.periodKey(engine::Clock::Current().NowUtcMilliseconds(), isOn);
    engine::Log::Info(std::string(traits_.periodAttribute) + " key " + key);
    Load_Leaderboard(key);
}

void Season_PeriodBoard::Load_Leaderboard(const std::string& key) {
    SendBoard(traits_.eventKey, traits_.periodAttribute, key, ReplyTo(*this, &Season_PeriodBoard::OnBoard));
}

void Season_PeriodBoard::Clear() {
    ClearRows(*this);
    WinnerRankList.clear();
    shell::HideLoading();
}

void Season_PeriodBoard::OnBoard(const backend::Reply& reply) {
    // Clearing comes before the error test, so a failed reply leaves an empty board with the
    // loading cover down, not the rows of the period shown before.
    Clear();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    const backend::Data script = reply.GetScriptData();
    auto winners = script.GetStringList("winners");
    const bool previous = Toggle_Today && !Toggle_Today->isOn();
    const auto list = RowsOf(script);
    // Medals are given only for the previous period, even if a reply for the current one names
    // winners.
    AddRows(*this, list, previous && winners ? &*winners : nullptr, kLimitLabel, false);
    if (winners)
        for (const auto& winner : *winners) {
            auto at = std::find_if(list.begin(), list.end(), [&](const Row& r) { return r.userId == winner; });
            // A winner without a row is stored as -1 so that later winners keep their places: rows
            // a, b, c with winners {c, x, a} give 2, -1, 0.
            WinnerRankList.push_back(at == list.end() ? -1 : static_cast<int>(at - list.begin()));
        }
    engine::Log::Info(script.ToJson());
}

void Season_PeriodBoard::Show_Podium() {
    const bool current = !Toggle_Today || Toggle_Today->isOn();
    if (Panel_Current) Panel_Current->SetActive(current);
    if (Panel_Previous) Panel_Previous->SetActive(!current);
    for (std::size_t place = 0; place < 3; ++place) {
        // The row is taken only for a previous period, a place the draw filled and a position that
        // still has a row. Otherwise the place falls back to its prize and the default picture,
        // which also covers the time before a reply.
        const int at = !current && place < WinnerRankList.size() ? WinnerRankList[place] : -1;
        Season_Rank_Item* row = at >= 0 && static_cast<std::size_t>(at) < rows.size() ? rows[at].get() : nullptr;
        if (!row) {
            Put(TXT_Prize_Winners[place], Prize(traits_.prizes, place), true);
            SetShown(TXT_NickName_Winners[place], false);
            SetShown(TXT_Rank_Winners[place], false);
            if (IMG_PIC_Winners[place]) IMG_PIC_Winners[place]->sprite = Default_Avatar;
            continue;
        }
        const std::string name = row->TXT_Name ? row->TXT_Name->text : "";
        Put(TXT_NickName_Winners[place], name + "\n" + Prize(traits_.prizes, place), true);
        // The place shown is the row's position in the list plus one, not the rank sent by the
        // backend: position 2 reads as 3.
        Put(TXT_Rank_Winners[place], "<size=20>Rank</size>\n" + std::to_string(at + 1), true);
        SetShown(TXT_Prize_Winners[place], false);
        if (IMG_PIC_Winners[place] && row->IMG_PIC) IMG_PIC_Winners[place]->sprite = row->IMG_PIC->sprite;
    }
}

void Season_PeriodBoard::Click_Back() { BackToLobby(); }

void Season_Final::Start() {
    if (BTN_Back) BTN_Back->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Back(); });
    season::view::Bind(*this, BTN_Share, [this] { season::view::ShareScreen(*this); });
}

void Season_Final::Show() {
    // While the final is closed nothing is requested and old rows are not cleared, so Update has
    // to test the same flag before copying pictures from them.
    const bool open = Global::IsEnableFinal;
    if (Panel_Content) Panel_Content->SetActive(open);
    if (Panel_Off) Panel_Off->SetActive(!open);
    for (std::size_t place = 0; place < 3; ++place) {
        SetShown(TXT_NickName[place], open);
        SetShown(TXT_Prize[place], !open);
        if (!open && IMG_PIC[place]) IMG_PIC[place]->sprite = Default_Avatar;
    }
    SetShown(TXT_Result_Description, open);
    if (BTN_Share) BTN_Share->gameObject().SetActive(open);
    if (open) SendBoard("COMPETITION_SEASON_LB_TOTAL", nullptr, "", ReplyTo(*this, &Season_Final::OnBoard));
}

void Season_Final::OnBoard(const backend::Reply& reply) {
    ClearRows(*this);
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    const backend::Data script = reply.GetScriptData();
    // Medals come from the rank in the row, 1 to 3 giving 0 to 2, and not from its position; the
    // limit label stays empty here.
    AddRows(*this, RowsOf(script), nullptr, "", true);
    engine::Log::Info(script.ToJson());
}

void Season_Final::Update() {
    for (std::size_t place = 0; place < 3; ++place) {
        if (!IMG_PIC[place]) continue;
        if (!Global::IsEnableFinal) {
            IMG_PIC[place]->sprite = Default_Avatar;
        } else if (place < rows.size() && rows[place] && rows[place]->IMG_PIC) {
            // Copied every frame, so a picture that reaches the row late gets to the podium as
            // well. A place without a row keeps the picture it had.
            IMG_PIC[place]->sprite = rows[place]->IMG_PIC->sprite;
        }
    }
}

void Season_Final::Click_Back() { BackToLobby(); }
