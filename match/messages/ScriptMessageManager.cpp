/*
 * Receives the server's script messages and turns each into one action on the running game. The
 * listener unwraps the "data" record, ReceiveMessageData picks a handler by the keys present, and
 * the handler either updates Global or calls an object in the scene. Cup and match messages first
 * pass CupToReload or MatchToReload, which compare the message with the current game, its stored
 * ID and the active scene's name. Listening needs the backend session, so it is tried from Awake
 * and then each frame until it succeeds. SendMessageData is the opposite direction, a request to
 * the server.
 */
#include "match/messages/ScriptMessageManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Backend_Manager.h"
#include "core/NotificationList.h"
#include "core/ShellCalls.h"
#include "match/contexts/MatchContext.h"
#include "platform/backend/Requests.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"

engine::Ref<ScriptMessageManager> ScriptMessageManager::Instance;

namespace {

// Membership matters here, not order, as a message names one game. A game left out, such as WHOT,
// has its cup messages ignored. TournamentId dereferences the context's field without a test, so
// only a game that has one may be added.
constexpr GAME_NAME kCupOrder[] = {GAME_NAME::SOCCER, GAME_NAME::LUDO, GAME_NAME::SNOOKER, GAME_NAME::DICE};
constexpr GAME_NAME kStatusOrder[] = {GAME_NAME::DICE, GAME_NAME::SNOOKER, GAME_NAME::SOCCER, GAME_NAME::LUDO,
                                      GAME_NAME::WHOT};

// Every game of the cup order has cups.
const std::string& TournamentId(GAME_NAME game) { return *ContextOf(game).TOURNAMENT_ID; }

// A missing or mistyped text never equals anything, not even an empty field.
bool SameText(const std::optional<std::string>& text, const std::string& value) { return text && *text == value; }

// The current game's scene of the given kind ("_Game", "_Tournament") is the active one.
bool ShowsCurrentGame(std::string_view activeScene, std::string_view suffix) {
    return activeScene == std::string(ToString(Global::GameName)) + std::string(suffix);
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Searches by interface below each root object, so it needs no cup class; the first match wins,
// and null means the scene has no bracket.
TournamentBracket* ActiveBracket() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* bracket = root->GetComponentInChildren<TournamentBracket>()) return bracket;
    return nullptr;
}

}  // namespace

std::optional<GAME_NAME> CupToReload(const backend::Data& message_data, std::string_view activeScene) {
    const auto gameName = message_data.GetString("GAME_NAME");
    const auto tournamentId = message_data.GetString("TOURNAMENT");
    // The first game whose name matches decides, and a failed test then ends the search. A message
    // that names LUDO with Ludo's current cup ID still yields nothing while the current game is
    // SOCCER.
    for (GAME_NAME game : kCupOrder) {
        if (!SameText(gameName, std::string(ToString(game)))) continue;
        engine::Log::Info("TournamentID : " + tournamentId.value_or("") + " YourTournamentID : " + TournamentId(game));
        if (!SameText(tournamentId, TournamentId(game))) return std::nullopt;
        // The cup scene that shows is the current game's: another game's cup has no manager there.
        if (game != Global::GameName || !ShowsCurrentGame(activeScene, "_Tournament")) return std::nullopt;
        return game;
    }
    return std::nullopt;
}

std::optional<GAME_NAME> MatchToReload(const backend::Data& message_data, std::string_view activeScene) {
    // Tested first, so outside the current game's own match scene the message is not read at all.
    if (!ShowsCurrentGame(activeScene, "_Game")) return std::nullopt;
    const auto gameName = message_data.GetString("GAME_NAME");
    const auto matchId = message_data.GetString("GameID");
    for (GAME_NAME game : kStatusOrder) {
        if (!SameText(gameName, std::string(ToString(game)))) continue;
        if (!SameText(matchId, ContextOf(game).GameID) || game != Global::GameName) return std::nullopt;
        return game;
    }
    return std::nullopt;
}

void ScriptMessageManager::Awake() {
    // A later copy fails the claim and must not listen, or it would take over the messages just
    // before it goes.
    if (!engine::ClaimSingleton(Instance, *this)) return;
    Listen();
}

// The backend session may come with a later object of the first scene; until it is there the
// manager tries again each frame.
void ScriptMessageManager::Update() { Listen(); }

void ScriptMessageManager::Listen() {
    // The Instance test is needed because Update can still run on a copy that lost the claim. Once
    // listening_ is set, the call from Update returns at once, so the listener is set a single
    // time.
    if (listening_ || Instance.get() != this || !Backend_Manager::Instance) return;
    listening_ = true;
    listener_ = Backend_Manager::Instance->Client().ScriptMessages().Set(
        [this](const backend::Data& message) { OnScriptMessage(message); });
}

void ScriptMessageManager::OnScriptMessage(const backend::Data& _message) {
    engine::Log::Info("OnScriptMessage");
    engine::Log::Info("Message : " + _message.ToJson());
    // A message without "data" becomes an empty record: it matches no key, reaches OnOtherMessage,
    // and is dropped there for want of a TYPE.
    ReceiveMessageData(_message.GetData("data").value_or(backend::Data()));
}

// The first key found wins, so a record with both TOURNAMENT and TRANSACTION is handled as a cup
// change and its balances are not read. LOGOUT is ignored, whatever else the record holds.
void ScriptMessageManager::ReceiveMessageData(const backend::Data& message_data) {
    if (message_data.Has("LOGOUT")) return;
    if (message_data.Has("TOURNAMENT")) return OnTournament(message_data);
    if (message_data.Has("GAME_STATUS")) return OnGameStatus(message_data);
    if (message_data.Has("TRANSACTION")) return OnTransaction(message_data);
    OnOtherMessage(message_data);
}

void ScriptMessageManager::OnTournament(const backend::Data& message_data) {
    if (!CupToReload(message_data, engine::SceneManager::ActiveSceneName())) return;
    if (TournamentBracket* bracket = ActiveBracket()) bracket->ReloadBracket();
}

void ScriptMessageManager::OnGameStatus(const backend::Data& message_data) {
    auto game = MatchToReload(message_data, engine::SceneManager::ActiveSceneName());
    // Dice's status routine only marks the status as loaded, a mark nothing reads.
    if (!game || *game == GAME_NAME::DICE) return;
    // Found by object name, then by interface; if either is missing, the message is dropped.
    engine::GameObject* object = engine::GameObject::Find("RT_Manager");
    if (auto* manager = object ? object->GetComponent<GameStatusReload>() : nullptr) manager->ReloadGameStatus();
}

void ScriptMessageManager::OnTransaction(const backend::Data& message_data) {
    const protocol::Json& record = message_data.Json();
    auto id = message_data.GetString("ID");
    // The key's presence is tested before its type, so a missing key is never looked up. Numbers
    // sent as text, such as "12", fail and the whole message is ignored.
    auto isNumber = [&record](const char* key) { return record.contains(key) && record[key].is_number(); };
    // Half a transaction would show one balance of the old state and one of the new.
    if (!id || !isNumber("COIN") || !isNumber("CASH")) return;
    Global::LAST_TRAN_ID = *id;
    // The Soccer lobby counts towards these values by itself: when Real_Coins goes from 500 to
    // 700, its first step is 10.
    Global::KZ_Coins = message_data.GetDouble("COIN");
    Global::Real_Coins = message_data.GetDouble("CASH");
}

void ScriptMessageManager::OnOtherMessage(const backend::Data& message_data) {
    // Case is ignored, so "Notification" and "NOTIFICATION" both pass. Without content, or without
    // a list in the scene, nothing is added.
    if (Lower(message_data.GetString("TYPE").value_or("")) != "notification") return;
    auto content = message_data.GetString("CONTENT");
    NotificationManager* list = NotificationManager::Find();
    if (content && list) list->Add_Item(*content);
}

void AddScriptMessageObjects() {
    if (!ScriptMessageManager::Instance)
        engine::GameObject::Create("ScriptMessageManager").AddComponent<ScriptMessageManager>();
}

void ScriptMessageManager::SendMessageData(const std::string& playerIdList, const std::string& Type,
                                           const std::string& Content, const std::string& Gamename) {
    // Without a backend session the notification is dropped silently. The reply handler captures
    // nothing, so it can run after this object has gone.
    if (!Backend_Manager::Instance) return;
    backend::LogEventRequest(Backend_Manager::Instance->Client())
        .SetEventKey("SEND_MESSGAE")
        .SetEventAttribute("PlayerIDList", playerIdList)
        .SetEventAttribute("TYPE", Type)
        .SetEventAttribute("CONTENT", Content)
        .SetEventAttribute("GAME_NAME", Gamename)
        .Send([](const backend::Reply& reply) {
            if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
            engine::Log::Info("SEND_MESSGAE Success");
        });
}
