/*
 * Draws uniform values from the seeded engine; an empty range or a count up to 1 returns without
 * advancing it.
 */
#include "games/soccer/rules/SoccerChance.h"

namespace SOCCER {

float SeededChance::Range(float min, float max) {
    if (!(min < max)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
}

int SeededChance::Index(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(engine_);
}

}  // namespace SOCCER
