/*
 * Brackets one test with an engine reset on each side. The constructor resets before it installs
 * the data folder, fixed clock and device ID; the destructor resets before it drops them. Scene
 * loading, lookup and messages go to global engine state, which two live harnesses would share.
 */
#include "platform/engine/Harness.h"

#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"

namespace engine::testing {

namespace {

std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("tarmolin-test-" + std::to_string(rd()) + std::to_string(rd()));
        // False means the name is already taken, so the loop draws another; other failures throw.
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

void ResetEngine() {
    detail::Runtime::Get().Reset();
    Device::ResetRecorded();
}

}  // namespace

Harness::Harness(double step) : runner_(step), clock_(std::make_shared<FixedClock>(kStartUtcMs, kZoneOffset)) {
    ResetEngine();
    dataDir_ = MakeTempDir();
    Application::SetDataPath(dataDir_.string());
    Clock::Set(clock_);
    Device::SetUniqueIdentifierOverride(std::string(kDeviceId));
}

Harness::~Harness() {
    ResetEngine();
    // Pending prefs are written while their folder still exists, then dropped from memory.
    PlayerPrefs::Reload();
    Clock::Set(nullptr);
    Device::SetUniqueIdentifierOverride(std::nullopt);
    // With an error code, remove_all cannot throw a filesystem error out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

bool Harness::LoadScene(const std::string& name) { return SceneManager::LoadScene(name); }

GameObject* Harness::Find(const std::string& path, bool includeInactive) const {
    return GameObject::Find(path, includeInactive);
}

bool Harness::Send(const std::string& path, const std::string& message, const std::any& arg) {
    GameObject* o = Find(path);
    return o && o->SendMessage(message, arg);
}

}  // namespace engine::testing
