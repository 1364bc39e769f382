/*
 * Carries one friend challenge at a time from its creation or arrival to the match scene. isEvent
 * marks a held challenge whose answer window is running: it makes new challenges wait outside and
 * lets Update count the time. Backend messages and the panel's buttons then lead either to
 * gotoGame, which opens the match, or to Forget, which clears the hold, with Click_Decline also
 * telling the backend. ChallengeInstanceID ties these steps together, since messages are matched
 * against it and answers are sent with it.
 */
#include "match/challenge/InviteManager.h"

#include <algorithm>
#include <cctype>

#include "core/Backend_Manager.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "platform/backend/Matchmaking.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Tween.h"
#include "protocol/ChallengeText.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"

engine::Ref<InviteManager> InviteManager::Instance;

namespace {

constexpr const char* kWaiting = "Waiting for Friends";
constexpr float kPanelTweenSeconds = 1;

backend::Client* BackendClient() {
    return Backend_Manager::Instance ? &Backend_Manager::Instance->Client() : nullptr;
}

std::int64_t NowStamp() { return Global::ConvertToTimestamp(DateTime::UtcNow()); }

bool IsStakeListed(std::int32_t stake) {
    return std::find(Global::BetPlaceList.begin(), Global::BetPlaceList.end(), stake) != Global::BetPlaceList.end();
}

// Compares without regard to case, so "No" and "NO" count as no player too. The lambda takes an
// unsigned char because std::tolower is undefined for negative char values.
bool IsNoPlayer(const std::string& playerId) {
    std::string lower = playerId;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == "no";
}

}  // namespace

void InviteManager::Awake() {
    if (!engine::ClaimSingleton(Instance, *this)) return;
    Listen();
}

// The backend session may come with a later object of the first scene; until it is there the
// manager keeps trying once a frame.
void InviteManager::Listen() {
    backend::Client* client = BackendClient();
    // A copy on its way out must not take the live manager's handlers.
    if (listening_ || !client || Instance.get() != this) return;
    // Set once and not cleared here, so the calls from Update that follow do not register the
    // handlers again.
    listening_ = true;
    // Binds a member function to a message kind and wraps the raw data as a ChallengeMessage
    // before the call. The subscription is kept in the manager, whose pointer the handler
    // captures.
    auto on = [this, client](const char* kind, void (InviteManager::*handler)(const backend::ChallengeMessage&)) {
        subscriptions_.push_back(client->Messages(kind).Set(
            [this, handler](const backend::Data& message) { (this->*handler)(backend::ChallengeMessage(message)); }));
    };
    on(protocol::kChallengeIssuedMessage, &InviteManager::OnChallengeIssuedMessage);
    on(protocol::kChallengeStartedMessage, &InviteManager::OnChallengeStartedMessage);
    on(protocol::kChallengeAcceptedMessage, &InviteManager::OnChallengeAcceptedMessage);
    on(protocol::kChallengeDeclinedMessage, &InviteManager::OnChallengeDeclinedMessage);
}

void InviteManager::Update() {
    Listen();
    if (!isEvent) return;
    // Unscaled time keeps the window at 15 real seconds even while a game scene slows or pauses
    // its own time.
    TimeCount_Event += engine::Time::unscaledDeltaTime();
    if (TimeCount_Event >= kAnswerSeconds) {
        TimeCount_Event = 0;
        isEvent = false;
        Click_Decline();
        return;
    }
    // The fill is the share of the window already used: after 3 of 15 seconds it is 0.2.
    if (IMG_OUT) IMG_OUT->fillAmount = TimeCount_Event / kAnswerSeconds;
    // Repeated every frame of the window because the challenger's name and picture may arrive long
    // after the panel opened.
    RefreshPanel();
}

// Nothing is stored until the backend answers: the reply handler needs the new challenge's ID, and
// a failed request leaves nothing held. The terms are captured by value, so the stored ones are
// those that were sent.
void InviteManager::CreateCallengeRequest(const std::vector<std::string>& friendIds, GAME_NAME gameIndex,
                                          std::int32_t betPlace, std::int32_t maxPlayers) {
    backend::Client* client = BackendClient();
    if (isEvent || !client) return;
    if (!Global::FirstDeposit || !IsStakeListed(betPlace)) return;
    // The chosen type, not the running match's phase (a shoot-out turns a kick-off match's
    // GameType to penalty): the search reads the chosen one.
    const SOCCER::GAME_TYPE type = SOCCER::Global_Soccer::GameType_Base;
    backend::CreateChallengeRequest(*client)
        .SetChallengeMessage(protocol::WriteChallengeText(
            {static_cast<std::int32_t>(gameIndex), betPlace, maxPlayers,
             type == SOCCER::GAME_TYPE::PENALTY ? protocol::kSoccerPenalty : protocol::kSoccerKickOff}))
        .SetEndTime(engine::Clock::Current().NowUtcMilliseconds() + kChallengeLifetimeMs)
        .SetUsersToChallenge(friendIds)
        .Send([self = engine::Ref<InviteManager>(this), gameIndex, betPlace, maxPlayers, type](const backend::Reply& reply) {
            // The reply comes later, when the manager may already be gone.
            if (!self) return;
            if (reply.HasErrors()) {
                shell::LogErrors(reply.GetErrors());
                self->Forget();
                return;
            }
            self->ChallengeInstanceID = reply.GetFields().GetString(protocol::kChallengeInstanceIdKey).value_or("");
            self->ChallengerId = Global::UserId;
            self->BetPlace = betPlace;
            self->GameIndex = static_cast<std::int32_t>(gameIndex);
            self->MaxPlayers = maxPlayers;
            self->GameType = type;
            // Starts the same 15-second count on the challenger's side. If no match has begun by
            // its end, Update calls Click_Decline for the user's own challenge.
            self->isEvent = true;
            self->TimeCount_Event = 0;
            shell::ShowLoading(kWaiting);
        });
}

void InviteManager::OnChallengeIssuedMessage(const backend::ChallengeMessage& message) {
    engine::Log::Info("Challenge Issued");
    // Must come before the fields are written: a challenge arriving during another would otherwise
    // replace the held ID, and later messages and answers would concern the wrong one.
    if (isEvent || !Global::FirstDeposit) return;
    // Both IDs are stored before the terms are checked, because Click_Decline sends the stored
    // instance ID and IsMuted is asked about the stored challenger.
    ChallengeInstanceID = message.GetChallengeId().value_or("");
    ChallengerId = message.GetChallengerId().value_or("");
    // A text that does not read as a challenge cannot be played: it is declined like an
    // unlisted stake.
    auto terms = protocol::ReadChallengeText(message.GetChallengeMessage().value_or(""));
    if (!terms || !IsStakeListed(terms->stake) || Global::GetCoins() < terms->stake) return Click_Decline();
    // A muted challenger gets no answer at all, unlike one whose stake cannot be met, who is
    // declined.
    if (IsMuted(ChallengerId)) return Forget();
    MaxPlayers = terms->players;
    GameIndex = terms->game;
    BetPlace = terms->stake;
    GameType = terms->soccerType == protocol::kSoccerPenalty ? SOCCER::GAME_TYPE::PENALTY : SOCCER::GAME_TYPE::KICKOFF;
    isEvent = true;
    TimeCount_Event = 0;
    if (TXT_Msg) TXT_Msg->text = "";
    if (IMG_OUT) IMG_OUT->fillAmount = 0;
    shell::HideLoading();
    OpenPanel(true);
}

// The limit is inclusive: a mute made at second 1000 still holds at 1900 and is over at 1901.
bool InviteManager::IsMuted(const std::string& playerId) const {
    auto muted = Global::PlayerMuteTimeDic.find(playerId);
    return muted != Global::PlayerMuteTimeDic.end() && NowStamp() - muted->second <= kMuteSeconds;
}

void InviteManager::OnChallengeStartedMessage(const backend::ChallengeMessage& message) {
    engine::Log::Info("Challenge Started");
    if (message.GetChallengeId().value_or("") == ChallengeInstanceID) gotoGame();
    else Click_Decline();
}

void InviteManager::OnChallengeAcceptedMessage(const backend::ChallengeMessage& message) {
    engine::Log::Info("Challenge Accepted");
    if (message.GetChallengeId().value_or("") != ChallengeInstanceID) return Click_Decline();
    // The challenger counts among the accepted, so every answer in makes one more than the
    // challenged.
    const std::size_t answered = message.GetAcceptedIds().size() + message.GetDeclinedIds().size();
    // With two friends challenged, one acceptance gives 2 accepted and 0 declined, and 2 > 2
    // waits. A refusal from the other makes 3 > 2 and the match starts without that friend.
    if (answered > message.GetChallengedIds().size()) gotoGame();
}

void InviteManager::OnChallengeDeclinedMessage(const backend::ChallengeMessage& message) {
    engine::Log::Info("Challenge Declined");
    if (message.GetChallengeId().value_or("") == ChallengeInstanceID) Click_Decline();
}

void InviteManager::OnChallengeExpiredMessage(const backend::ChallengeMessage&) { engine::Log::Info("Challenge Expired"); }

void InviteManager::OnChallengeDrawnMessage(const backend::ChallengeMessage&) { engine::Log::Info("Challenge Drawn"); }

// Closes the panel at once without waiting for the reply. The challenge's ID stays stored, since
// the accepted and started messages that follow are matched against it.
void InviteManager::Click_Accept() {
    backend::Client* client = BackendClient();
    if (client) {
        backend::AcceptChallengeRequest(*client).SetChallengeInstanceId(ChallengeInstanceID).Send([](const backend::Reply& reply) {
            if (!reply.HasErrors()) return shell::ShowLoading(kWaiting);
            shell::LogErrors(reply.GetErrors());
            shell::HideLoading();
        });
    }
    OpenPanel(false);
}

// Serves the button, the run-out window and terms that cannot be played. The request has to be
// built before Forget, which blanks the ID it names.
void InviteManager::Click_Decline() {
    if (backend::Client* client = BackendClient()) {
        backend::DeclineChallengeRequest(*client).SetChallengeInstanceId(ChallengeInstanceID).Send([](const backend::Reply& reply) {
            if (reply.HasErrors()) shell::LogErrors(reply.GetErrors());
        });
    }
    Forget();
}

void InviteManager::Click_Mute() {
    // Stamped before Forget, which clears ChallengerId. Muting the same player again restarts the
    // time.
    Global::PlayerMuteTimeDic[ChallengerId] = NowStamp();
    Forget();
}

// Drops the held challenge without telling the backend.
void InviteManager::Forget() {
    // Only the window, the IDs and the screens are reset; the game, stake, players and type keep
    // their old values until the next challenge overwrites them.
    TimeCount_Event = 0;
    isEvent = false;
    ChallengeInstanceID = "";
    ChallengerId = "";
    shell::HideLoading();
    OpenPanel(false);
}

void InviteManager::gotoGame() {
    TimeCount_Event = 0;
    isEvent = false;
    // The accepted and the started message can both lead here for one challenge. The first sets
    // friend mode, and the second then stops before loading the scene again.
    if (Global::IsFriendMode) return;
    Global::IsFriendMode = true;
    if (auto* rtManager = engine::GameObject::Find("RT_Manager")) engine::Destroy(*rtManager);
    Global::GameName = static_cast<GAME_NAME>(GameIndex);
    // Sets the chosen type and the running phase together, so the match starts in the phase that
    // was agreed.
    if (Global::GameName == GAME_NAME::SOCCER) SOCCER::Global_Soccer::GameType_Base = SOCCER::Global_Soccer::GameType = GameType;
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

void InviteManager::OpenPanel(bool open) {
    // Recorded even without a panel, and ahead of the tween, so it tells the latest request and
    // not the scale reached so far.
    panelOpen_ = open;
    if (!Panel_Accept) return;
    // Closing only shrinks the panel to nothing and leaves it active. The kill stops an earlier
    // tween, so a close soon after an open does not have two tweens pulling at one scale.
    Panel_Accept->SetActive(true);
    engine::ui::tween::Kill(*Panel_Accept);
    const float scale = open ? 1.0f : 0.0f;
    // Real time, like the answer window it belongs to.
    engine::ui::tween::Scale(Panel_Accept->transform, {scale, scale, scale}, kPanelTweenSeconds).SetUnscaled();
}

bool InviteManager::IsPanelOpen() const {
    return panelOpen_ && Panel_Accept && Panel_Accept->activeInHierarchy();
}

// Goes one step further as each download arrives: an unknown challenger is requested first, then
// the text is set from the name, then the picture is requested, and at last it is shown. Each
// early return leaves the rest to a later frame.
void InviteManager::RefreshPanel() {
    auto& names = DownloadPlayerInfoManager::Instance;
    if (IsNoPlayer(ChallengerId) || !names) return;
    if (!names->IsKnown(ChallengerId)) return names->Insert_PlayerID(ChallengerId);
    // Looked up apart from IsKnown, as a known ID may have no entry to show.
    auto info = names->PlayerInfoDic.find(ChallengerId);
    if (info == names->PlayerInfoDic.end()) return;
    if (TXT_Msg)
        TXT_Msg->text = info->second[0] + " has challenged you in " +
                        std::string(ToString(static_cast<GAME_NAME>(GameIndex))) + " for ₦" + std::to_string(BetPlace);
    auto& avatars = DownloadTextureManager::Instance;
    const std::string& imageId = info->second[1];
    if (!avatars) return;
    if (!avatars->IsAsked(imageId)) return avatars->Insert_ImageID(imageId);
    auto picture = avatars->ImageDic.find(imageId);
    if (picture != avatars->ImageDic.end() && IMG_PIC) IMG_PIC->sprite = picture->second;
}
