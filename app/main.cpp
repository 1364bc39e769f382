// The client: parses its flags, sets up the engine, opens the first scene and runs frames.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/Scenes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/render/AppRunner.h"
#include "platform/webview/Browser.h"

namespace {

// Set by the signal handler and handed by address to RunApp, hence atomic.
std::atomic<bool> stopRequested{false};

// Only stores a flag, since very little else is allowed inside a signal handler.
void OnSignal(int) { stopRequested = true; }

// Settings that main uses itself; those meant for the scenes are parsed straight into AppConfig.
struct Options {
    engine::render::AppOptions window;
    std::string dataDir = "tarmolin-data";
    std::string deviceId;
    std::string server = "127.0.0.1:7350";
};

// "HOST:PORT"; false when the port is missing or not a port number.
bool ParseServer(const std::string& text, ShellSettings& shell) {
    // The last colon splits the text, so "localhost:7350" gives localhost and 7350, and
    // "[::1]:7350" keeps the colons of its host. A colon in first place means an empty host and is
    // refused.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // stoi throws when no number follows the colon or when it does not fit an int; both end in the
    // catch as a plain false.
    try {
        int port = std::stoi(text.substr(colon + 1));
        // Checked before the narrowing below, where 65536 would turn into 0.
        if (port <= 0 || port > 65535) return false;
        // The settings are written only after the checks on the port, so a refused text leaves
        // them as they were.
        shell.serverHost = text.substr(0, colon);
        shell.serverPort = static_cast<std::uint16_t>(port);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"tarmolin: the game hub client"};
    cli.add_flag("--headless", opt.window.headless, "run without a window");
    cli.add_option("--frames", opt.window.frames, "frames to run, 0 = until stopped")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", opt.window.screenshot, "draw off-screen and write the last frame to this PNG file");
    cli.add_option("--width", opt.window.width, "window or screenshot width in pixels")->check(CLI::Range(16, 8192));
    cli.add_option("--height", opt.window.height, "window or screenshot height in pixels")->check(CLI::Range(16, 8192));
    cli.add_option("--data-dir", opt.dataDir, "folder of this client's saved settings, device ID and log");
    cli.add_option("--device-id", opt.deviceId, "use this device ID instead of the stored one");
    // The options below keep references to these members and write to them during parsing, so both
    // objects must outlive the parse. The defaults shown in the help are the values the members
    // hold when each option is added.
    app::AppConfig config;
    cli.add_option("--server", opt.server, "the backend's address, HOST:PORT")->capture_default_str();
    cli.add_option("--ca-file", config.shell.caFile,
                   "the certificate authorities (PEM) the server's certificate must chain to; empty: plain TCP");
    cli.add_option("--update-url", config.shell.updatePageUrl, "the update page's address")->capture_default_str();
    cli.add_option("--site-url", config.shell.siteUrl, "the product site's base address")->capture_default_str();
    cli.add_option("--recovery-password", config.recoveryPassword, "the placeholder password of recovery requests")
        ->capture_default_str();
    cli.add_option("--services-url", config.services.url, "the voucher and transfer-account services' address")
        ->capture_default_str();
    cli.add_option("--services-api-key", config.services.apiKey, "the key of the voucher and transfer-account services");
    cli.add_option("--admin-phones", config.adminPhones, "phone numbers of the accounts that may administer the bot accounts");
    cli.add_option("--first-scene", config.firstScene, "the scene the client opens with")->capture_default_str();
    cli.add_option("--splash-logo-next", config.splashLogoNext, "the scene after the first splash")->capture_default_str();
    cli.add_option("--splash-start-next", config.splashStartNext, "the scene after the second splash")
        ->capture_default_str();
    // The file uses the long option names as keys. A value given on the command line wins over the
    // one in the file.
    cli.set_config("--config", "", "read these settings from a TOML/INI file");
    // This macro returns from main itself, both for a parse error and after printing the help, so
    // nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    if (!ParseServer(opt.server, config.shell)) {
        std::cerr << "tarmolin: --server must be HOST:PORT\n";
        // Exit code 2 marks a bad server address; a failed run gives 1 further down.
        return 2;
    }
    // The web requests get the same certificate file that the shell settings carry to the scenes.
    engine::web::SetCaFile(config.shell.caFile);

    // From here on an interrupt or a termination request asks the run to stop instead of killing
    // the process, which lets the code after RunApp save the settings.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Set before the first scene opens, because saved settings and the device ID are kept in this
    // folder.
    engine::Application::SetDataPath(opt.dataDir);
    // Without the flag the stored device ID stays in use.
    if (!opt.deviceId.empty()) engine::Device::SetUniqueIdentifierOverride(opt.deviceId);

    // Only a windowed run on a desktop with a display starts the system browser for a link.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    webview::Browser::SetLaunch(display && !opt.window.headless && opt.window.screenshot.empty());
    // Must come before the run starts, since LoadScene finds scenes by their registered names.
    app::RegisterScenes(config);
    const std::string first = config.firstScene;
    // Passed to RunApp rather than called here, so the first scene loads when the runner asks for
    // it; false reports that it could not be opened.
    auto start = [&] {
        if (!engine::SceneManager::LoadScene(first)) return false;
        std::cout << "tarmolin: scene " << first << " loaded (data in " << opt.dataDir << ")" << std::endl;
        return true;
    };
    const engine::render::AppResult result = engine::render::RunApp(opt.window, start, &stopRequested);
    // A failed run leaves here, before the settings are saved.
    if (!result.ok) return 1;
    const long long run = result.frames;
    engine::PlayerPrefs::Save();
    std::cout << "tarmolin: " << run << " frames run, active scene " << engine::SceneManager::ActiveSceneName()
              << std::endl;
    return 0;
}
