/*
 * Defines the shared controller reference that Claim sets and the pages test before use.
 */
#include "match/main/PreGameFlow.h"

namespace match_main {
engine::Ref<PreGameFlow> PreGameFlow::Current;
}  // namespace match_main
