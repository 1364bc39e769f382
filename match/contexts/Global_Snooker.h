/*
 * Keeps the state of the snooker match in static members, cup fields included, so shared code can
 * work on it through the references ContextOf gives out.
 */
#pragma once

#include "match/contexts/MatchContextFields.h"

namespace SNOOKER {

class Global_Snooker {
public:
    Global_Snooker() = delete;

    static inline const std::string GameName{ToString(GAME_NAME::SNOOKER)};
    static inline std::string GameID;
    static inline std::int32_t GameLevel = 1;
    static inline std::string TransactionID;
    static inline MatchFoundMessage MatchMessage;
    // Starts at 2 but reads 0 after a Reset.
    static inline std::int32_t GamePlayers = 2;
    static inline std::string TOURNAMENT_ID;
    static inline std::int32_t TOURNAMENT_Round = 0;
    static inline std::int32_t TOURNAMENT_Group = 0;
    static inline bool TOURNAMENT_FOLLOW = false;

    // The MAIN-scene reset; MatchMessage keeps its value.
    static void Reset();
};

}  // namespace SNOOKER
