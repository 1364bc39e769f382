/*
 * Reads the TimeState that Runtime owns, so values change as the frame loop advances; only the
 * time scale is written here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Runtime.h"

namespace engine {

namespace {
detail::TimeState& T() { return detail::Runtime::Get().Time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0, which stops scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
// Kept as double and narrowed on return; timeAsDouble keeps the precision in long runs.
float Time::time() { return static_cast<float>(T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
double Time::realtimeSinceStartupAsDouble() { return T().realtime; }
long long Time::frameCount() { return T().frameCount; }

}  // namespace engine
