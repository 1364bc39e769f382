#pragma once

// The persistent receiver of the server's script messages: a settled money transaction (the
// balances and the transaction ID), a changed cup (its bracket is reloaded while that cup's
// scene shows), a changed game status (the running match asks for its state) and
// notifications for the scene's notification list. Each message is handled at once and
// dropped when the scene it concerns is not showing; nothing is kept for later.

#include <optional>
#include <string>
#include <string_view>

#include "core/Global.h"
#include "match/messages/MessageTargets.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"


// The cup whose bracket a "TOURNAMENT" message reloads: the game the message names, when the
// message's ID is that game's current cup and that game's cup scene is the active one.
std::optional<GAME_NAME> CupToReload(const backend::Data& message_data, std::string_view activeScene);
// The match a "GAME_STATUS" message concerns: the game it names, when its "GameID" is that
// game's current match and that game's game scene is the active one.
std::optional<GAME_NAME> MatchToReload(const backend::Data& message_data, std::string_view activeScene);

class ScriptMessageManager : public engine::Component {
public:
    static engine::Ref<ScriptMessageManager> Instance;

    void Awake() override;
    void Update() override;

    // The backend client's script-message listener; the record is the message's "data".
    void OnScriptMessage(const backend::Data& _message);
    void ReceiveMessageData(const backend::Data& message_data);
    // Asks the server to forward a notification to friends; the reply is only logged.
    void SendMessageData(const std::string& playerIdList, const std::string& Type, const std::string& Content,
                         const std::string& Gamename);

private:
    void Listen();
    void OnTournament(const backend::Data& message_data);
    void OnGameStatus(const backend::Data& message_data);
    void OnTransaction(const backend::Data& message_data);
    void OnOtherMessage(const backend::Data& message_data);

    bool listening_ = false;
    backend::MessageListeners::Subscription listener_;
};

// Adds the persistent script-message manager when it is missing; a later copy destroys itself.
void AddScriptMessageObjects();
