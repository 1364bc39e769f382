/*
 * Checks an address, records it and, when launching is on, hands it to the desktop's opener in a
 * separate process. The record and the launch switch are process-wide, shared by all callers.
 */
#include "platform/webview/Browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "platform/engine/Log.h"

namespace webview {
namespace {

std::vector<std::string>& Recorded() {
    static std::vector<std::string> urls;
    return urls;
}

bool& Launch() {
    static bool launch = false;
    return launch;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Two forks: the middle child exits at once and is reaped here, so the opener never lingers
// as a zombie of the app and the app never waits for the browser.
void StartOpener(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) return engine::Log::Error("browser: fork failed");
    if (child == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            // Reached only if the exec fails. _exit skips the exit handlers and stdio buffers
            // copied from the app.
            _exit(127);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

}  // namespace

bool IsWebAddress(const std::string& url) {
    std::size_t start = 0;
    if (StartsWithNoCase(url, "https://"))
        start = 8;
    else if (StartsWithNoCase(url, "http://"))
        start = 7;
    else
        return false;
    if (url.size() == start || url.size() > 2048 || url[start] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("browser: not a web address, not opened");
        return false;
    }
    // Recorded before any launch, so the result is true even with launching off or when the fork
    // fails.
    Recorded().push_back(url);
    if (Launch()) StartOpener(url);
    return true;
}

const std::vector<std::string>& Browser::Opened() { return Recorded(); }
void Browser::ResetRecorded() { Recorded().clear(); }
void Browser::SetLaunch(bool launch) { Launch() = launch; }

}  // namespace webview
