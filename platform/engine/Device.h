#pragma once

#include <optional>
#include <string>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The device the app runs on. On the desktop nothing vibrates or rotates: the requests are
// recorded so that tests (and a window layer) can read them.
class Device {
public:
    // Random 32 hex digits made on first use and kept in "device_id" in the data folder,
    // or the override when one is set.
    static std::string uniqueIdentifier();
    static void SetUniqueIdentifierOverride(std::optional<std::string> id);
    // Drops the cached identifier (the data folder changed).
    static void ForgetStoredIdentifier();

    static bool IsAndroid() { return false; }
    static bool IsIPhone() { return false; }

    static void Vibrate();
    static int vibrateCount();
    static void SetKeepAwake(bool keepAwake);
    static bool keepAwake();
    static void SetOrientation(ScreenOrientation orientation);
    static ScreenOrientation orientation();

    // Clears what was recorded (tests).
    static void ResetRecorded();
};

}  // namespace engine
