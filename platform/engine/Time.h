#pragma once

namespace engine {

// Frame time. deltaTime is scaled by timeScale; unscaledDeltaTime is the frame's step;
// realtimeSinceStartup follows the real clock (in the headless runner: the injected real
// delta, which defaults to the step).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static long long frameCount();
};

}  // namespace engine
