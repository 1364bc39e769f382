#pragma once

#include <string>

namespace engine {

class Application {
public:
    // The app's own data folder (prefs, device ID, log). Created when missing. Each client
    // on one machine gets its own by passing a different folder.
    static void SetDataPath(const std::string& dir);
    static bool HasDataPath();
    // The folder set, or "./tarmolin-data" when none was.
    static std::string persistentDataPath();
    // Asks the frame loop to end the app after the current frame.
    static void Quit();
    static bool IsQuitting();
};

}  // namespace engine
