#pragma once

#include <any>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runner.h"
#include "platform/engine/Scene.h"

namespace engine::testing {

// A clean engine for one test: every object, routine and pending load is gone, time starts
// at 0, the data folder is a fresh temporary folder (removed afterwards), the wall clock is a
// FixedClock (2024-01-01 00:00:00 UTC, zone UTC+1) and the device ID is fixed. Scene builders
// registered before stay registered; the harness's destructor clears everything again.
class Harness {
public:
    explicit Harness(double step = Runner::kDefaultStep);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static constexpr std::int64_t kStartUtcMs = 1704067200000;  // 2024-01-01T00:00:00Z
    static constexpr std::int32_t kZoneOffset = 3600;
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

    Runner& runner() { return runner_; }
    FixedClock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Loads a registered scene now; false when it is not registered.
    bool LoadScene(const std::string& name);
    void StepFrames(long long frames = 1) { runner_.StepFrames(frames); }
    void StepSeconds(double seconds) { runner_.StepSeconds(seconds); }

    // An object by path ("Canvas/Panel/Button"; see GameObject::Find), active or not.
    GameObject* Find(const std::string& path, bool includeInactive = false) const;
    template <class T>
    T* Get(const std::string& path, bool includeInactive = false) const {
        GameObject* o = Find(path, includeInactive);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // SendMessage to the object at path; false when it is missing or nothing handled it.
    bool Send(const std::string& path, const std::string& message, const std::any& arg = {});

private:
    Runner runner_;
    std::shared_ptr<FixedClock> clock_;
    std::filesystem::path dataDir_;
};

}  // namespace engine::testing
