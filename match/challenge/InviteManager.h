#pragma once

// The persistent owner of friend challenges: it creates the user's own challenge, shows a
// challenge issued to the user with its 15-second answer window, and follows the backend's
// challenge messages until the challenge starts (the game's match scene opens in friend mode)
// or ends. It holds at most one challenge at a time, made or received.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Global.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace backend {
class ChallengeMessage;
}

class InviteManager : public engine::Component {
public:
    static engine::Ref<InviteManager> Instance;

    // The answer window, in real seconds whatever a game scene's time scale.
    static constexpr float kAnswerSeconds = 15;
    // How long a mute silences a challenger, in whole seconds.
    static constexpr std::int64_t kMuteSeconds = 900;
    // A created challenge ends on the server this long after it was made.
    static constexpr std::int64_t kChallengeLifetimeMs = 120000;

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Accept;
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<engine::ui::Image> IMG_OUT;
    engine::Ref<engine::ui::Text> TXT_Msg;

    // The held challenge; the match scene reads the ID (its match group), players and stake.
    std::string ChallengeInstanceID;
    std::string ChallengerId;
    std::int32_t GameIndex = 0;
    std::int32_t BetPlace = 0;
    std::int32_t MaxPlayers = 0;
    // Soccer challenges name their type, so both devices search the same short code.
    SOCCER::GAME_TYPE GameType = SOCCER::GAME_TYPE::KICKOFF;
    bool isEvent = false;
    float TimeCount_Event = 0;

    void Awake() override;
    void Update() override;

    void CreateCallengeRequest(const std::vector<std::string>& friendIds, GAME_NAME gameIndex, std::int32_t betPlace,
                               std::int32_t maxPlayers);
    void Click_Accept();
    void Click_Decline();
    void Click_Mute();
    void gotoGame();

    void OnChallengeIssuedMessage(const backend::ChallengeMessage& message);
    void OnChallengeStartedMessage(const backend::ChallengeMessage& message);
    void OnChallengeAcceptedMessage(const backend::ChallengeMessage& message);
    void OnChallengeDeclinedMessage(const backend::ChallengeMessage& message);
    // Diagnostic only: the backend's expiry and draw are not acted on.
    void OnChallengeExpiredMessage(const backend::ChallengeMessage& message);
    void OnChallengeDrawnMessage(const backend::ChallengeMessage& message);

    // Whether the panel was last opened rather than closed (it scales there over a second).
    bool IsPanelOpen() const;

private:
    void Listen();
    void Forget();
    void OpenPanel(bool open);
    void RefreshPanel();
    bool IsMuted(const std::string& playerId) const;

    bool listening_ = false;
    bool panelOpen_ = false;
    std::vector<backend::MessageListeners::Subscription> subscriptions_;
};
