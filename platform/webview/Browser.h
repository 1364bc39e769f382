#pragma once

// The system browser. An address opens only when it is a plain http or https address; the
// opener is started directly with the address as its one argument, never through a shell, so
// nothing in an address can run a command. Every address accepted is recorded (tests and
// headless runs read it); the browser itself starts only once a windowed app allows it.

#include <string>
#include <vector>

namespace webview {

// http:// or https:// followed by a host, with no blank, control character or quote.
bool IsWebAddress(const std::string& url);

class Browser {
public:
    // False, and nothing opened or recorded, for anything but a web address.
    static bool Open(const std::string& url);
    static const std::vector<std::string>& Opened();
    static void ResetRecorded();
    // Whether Open starts the system's opener; off until the windowed app turns it on.
    static void SetLaunch(bool launch);
};

}  // namespace webview
