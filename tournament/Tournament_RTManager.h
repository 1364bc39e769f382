/*
 * Adapts the shared lobby session to a cup by answering the base class's questions from the CupRow
 * and the game's match context. When the base starts the tournament, the call is forwarded to the
 * cup manager's Instance. The four classes at the end only choose the manager type and row and
 * publish their own Instance.
 */
#pragma once

// The cup scenes' lobby sessions: each cup's class on the shared lobby base, reading its own
// match context and starting its own cup manager.

#include "games/session/TournamentRTManager.h"
#include "match/contexts/MatchContext.h"
#include "platform/engine/GameObject.h"
#include "tournament/TournamentManager.h"

// Manager must offer a static Instance with get() and a StartTournament() method.
template <class Manager>
class CupLobby : public TournamentRTManager {
public:
    // The session name is built from the parameter, not from cupRow_, because the base is
    // constructed before the member is set.
    explicit CupLobby(const tournament::CupRow& cupRow) : TournamentRTManager(std::string(ToString(cupRow.game)) + "_Tournament_RT"), cupRow_(cupRow) {}

protected:
    // Returns a reference to the context's optional, which can be empty, so the caller sees its
    // current state.
    const std::optional<backend::Data>& MatchMessage() const override { return ContextOf(cupRow_.game).MatchMessage; }
    // TOURNAMENT_Round must hold a value before this is called, since it is dereferenced directly.
    std::int32_t TournamentRound() const override { return *ContextOf(cupRow_.game).TOURNAMENT_Round; }
    void StartTournament() override {
        if (Manager* manager = Manager::Instance.get()) manager->StartTournament();
    }
    bool ClosesSessionBeforeStart() const override { return cupRow_.closesLobbyBeforeStart; }
    // The exact opposite of ClosesSessionBeforeStart: a cup closes its session either before the
    // start or on cancel, as its row decides.
    bool CancelClosesSession() const override { return !cupRow_.closesLobbyBeforeStart; }

private:
    const tournament::CupRow& cupRow_;
};

namespace SNOOKER {
class Snooker_Tournament_RTManager final : public CupLobby<Snooker_TournamentManager> {
public:
    static inline engine::Ref<Snooker_Tournament_RTManager> Instance;
    Snooker_Tournament_RTManager() : CupLobby(tournament::kSnookerCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace SNOOKER
namespace SOCCER {
class Soccer_Tournament_RTManager final : public CupLobby<Soccer_TournamentManager> {
public:
    static inline engine::Ref<Soccer_Tournament_RTManager> Instance;
    Soccer_Tournament_RTManager() : CupLobby(tournament::kSoccerCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace SOCCER
namespace DICE {
class Dice_Tournament_RTManager final : public CupLobby<Dice_TournamentManager> {
public:
    static inline engine::Ref<Dice_Tournament_RTManager> Instance;
    Dice_Tournament_RTManager() : CupLobby(tournament::kDiceCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace DICE
namespace LUDO {
class Ludo_Tournament_RTManager final : public CupLobby<Ludo_TournamentManager> {
public:
    static inline engine::Ref<Ludo_Tournament_RTManager> Instance;
    Ludo_Tournament_RTManager() : CupLobby(tournament::kLudoCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace LUDO
