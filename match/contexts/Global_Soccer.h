/*
 * Keeps the state of the soccer match in static members: the fields shared with other games, the
 * cup fields, and soccer's own game type and formation.
 */
#pragma once

#include "match/contexts/MatchContextFields.h"
#include "match/rules/SoccerModes.h"

namespace SOCCER {

class Global_Soccer {
public:
    Global_Soccer() = delete;

    static inline const std::string GameName{ToString(GAME_NAME::SOCCER)};
    static inline std::string GameID;
    static inline std::int32_t GameLevel = 1;
    static inline std::string TransactionID;
    // MatchContext has no field for the two game types or the formation, so code that needs them
    // must name this class directly.
    static inline GAME_TYPE GameType_Base = GAME_TYPE::KICKOFF;
    static inline GAME_TYPE GameType = GAME_TYPE::KICKOFF;
    static inline GAME_FORMATION GameFormation = GAME_FORMATION::FORMATION_122;
    static inline MatchFoundMessage MatchMessage;
    static inline std::int32_t GamePlayers = 2;
    static inline std::string TOURNAMENT_ID;
    static inline std::int32_t TOURNAMENT_Round = 0;
    static inline std::int32_t TOURNAMENT_Group = 0;
    static inline bool TOURNAMENT_FOLLOW = false;

    // The MAIN-scene reset; MatchMessage, the game type and the formation keep their values.
    static void Reset();
};

}  // namespace SOCCER
