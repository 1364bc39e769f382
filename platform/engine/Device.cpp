/*
 * Keeps the device's identity and the last requests made of it in one process-wide state. The
 * identifier comes from the override, then the cache, then the stored file, and only then is a new
 * one made and saved. Vibration, wake and orientation calls just record values for later reading.
 */
#include "platform/engine/Device.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/FileUtil.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

struct DeviceState {
    std::optional<std::string> override;
    std::string cached;
    int vibrations = 0;
    bool keepAwake = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

DeviceState& D() {
    static DeviceState state;
    return state;
}

constexpr std::size_t kIdLength = 32;

bool IsValidId(const std::string& id) {
    // Upper-case digits pass too, though NewId writes lower case.
    return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string NewId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < kIdLength) {
        unsigned int bits = rd();
        // Each draw gives up to eight digits, lowest four bits first, so four draws fill the 32.
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

// The stored ID ends in a newline, which would make it 33 characters and fail the length check.
std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

}  // namespace

std::string Device::uniqueIdentifier() {
    DeviceState& d = D();
    if (d.override) return *d.override;
    if (!d.cached.empty()) return d.cached;
    std::string path = Application::persistentDataPath() + "/device_id";
    std::optional<std::string> stored = ReadFile(path);
    // A missing or malformed file falls through to a new ID that replaces it.
    if (stored && IsValidId(Trim(*stored))) {
        d.cached = Trim(*stored);
        return d.cached;
    }
    d.cached = NewId();
    // After a failed save the cached ID still serves this process.
    if (!WriteFileAtomic(path, d.cached + "\n")) Log::Error("cannot save the device ID to " + path);
    return d.cached;
}

void Device::SetUniqueIdentifierOverride(std::optional<std::string> id) { D().override = std::move(id); }
// The file and any override stay; without an override the next request reads the data folder
// again.
void Device::ForgetStoredIdentifier() { D().cached.clear(); }

void Device::Vibrate() { D().vibrations++; }
int Device::vibrateCount() { return D().vibrations; }
void Device::SetKeepAwake(bool keepAwake) { D().keepAwake = keepAwake; }
bool Device::keepAwake() { return D().keepAwake; }
void Device::SetOrientation(ScreenOrientation orientation) { D().orientation = orientation; }
ScreenOrientation Device::orientation() { return D().orientation; }

void Device::ResetRecorded() {
    DeviceState& d = D();
    d.vibrations = 0;
    d.keepAwake = false;
    d.orientation = ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
