/*
 * Keeps the state of the Whot match in static members, with a player order and a dealer flag but
 * no cup fields.
 */
#pragma once

#include "match/contexts/MatchContextFields.h"

namespace Whot_Game {

class Global_Whot {
public:
    Global_Whot() = delete;

    static inline const std::string GameName{ToString(GAME_NAME::WHOT)};
    static inline std::string GameID;
    static inline std::int32_t GameLevel = 1;
    static inline std::string TransactionID;
    static inline MatchFoundMessage MatchMessage;
    static inline std::int32_t GamePlayers = 2;
    // Emptied by Reset, so one match's order does not reach the next.
    static inline PlayerIdOrder OrderPlayerIdList;
    static inline bool IsDealer = false;

    // The MAIN-scene reset; MatchMessage and IsDealer keep their values.
    static void Reset();
};

}  // namespace Whot_Game
