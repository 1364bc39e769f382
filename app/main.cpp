// The client: parses its flags, sets up the engine, opens the first scene and runs frames.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <iostream>

#include "app/Scenes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runner.h"
#include "platform/engine/Scene.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

struct Options {
    bool headless = false;
    long long frames = 0;
    std::string dataDir = "tarmolin-data";
    std::string deviceId;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"tarmolin: the game hub client"};
    cli.add_flag("--headless", opt.headless, "run without a window");
    cli.add_option("--frames", opt.frames, "frames to run, 0 = until stopped")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", opt.dataDir, "folder of this client's saved settings, device ID and log");
    cli.add_option("--device-id", opt.deviceId, "use this device ID instead of the stored one");
    CLI11_PARSE(cli, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Application::SetDataPath(opt.dataDir);
    if (!opt.deviceId.empty()) engine::Device::SetUniqueIdentifierOverride(opt.deviceId);
    if (!opt.headless) engine::Log::Info("tarmolin: no window layer yet, running headless");

    app::RegisterScenes();
    const std::string first = app::FirstScene();
    if (!engine::SceneManager::LoadScene(first)) return 1;
    std::cout << "tarmolin: scene " << first << " loaded (data in " << opt.dataDir << ")" << std::endl;

    engine::Runner runner;
    long long run = runner.RunRealtime(opt.frames, &stopRequested);
    engine::PlayerPrefs::Save();
    std::cout << "tarmolin: " << run << " frames run, active scene " << engine::SceneManager::ActiveSceneName()
              << std::endl;
    return 0;
}
