#pragma once

// Soccer's game type and formation: values that travel between devices (challenge texts, the
// match context, the start packet), so match flow and the Soccer rules share them.

#include <cstdint>

namespace SOCCER {

enum class GAME_TYPE : std::int32_t { KICKOFF = 0, PENALTY = 1 };
enum class GAME_FORMATION : std::int32_t {
    FORMATION_131 = 0,
    FORMATION_1121 = 1,
    FORMATION_122 = 2,
    FORMATION_14 = 3,
    FORMATION_11111 = 4,
    FORMATION_PENALTY_KEEPER = 5,
    FORMATION_PENALTY_ATTACKER = 6,
};

}  // namespace SOCCER
