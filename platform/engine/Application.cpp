/*
 * Holds two process-wide values, the data folder and the quit flag, and moves the services that
 * keep files there when the folder changes.
 */
#include "platform/engine/Application.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

namespace engine {

namespace {

std::string& DataPath() {
    static std::string path;
    return path;
}

// Set by Quit and never cleared, so a quit request lasts for the life of the process.
bool& Quitting() {
    static bool quitting = false;
    return quitting;
}

}  // namespace

void Application::Quit() { Quitting() = true; }
bool Application::IsQuitting() { return Quitting(); }

void Application::SetDataPath(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    PlayerPrefs::Save();  // changes made so far belong to the old folder
    DataPath() = dir;
    // These run after the path is assigned, so anything they look up through persistentDataPath()
    // resolves to the new folder.
    Log::ReopenFile();
    PlayerPrefs::Reload();
    Device::ForgetStoredIdentifier();
    // Reported last, after the log has been reopened. The new path stays in force even when
    // creating it failed.
    if (ec) Log::Error("cannot create data folder " + dir + ": " + ec.message());
}

bool Application::HasDataPath() { return !DataPath().empty(); }

std::string Application::persistentDataPath() {
    return HasDataPath() ? DataPath() : std::string("./tarmolin-data");
}

}  // namespace engine
