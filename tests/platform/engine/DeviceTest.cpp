/*
 * Checks the device id, recorded device requests, clocks, frame time, pause delivery and logging
 * through the engine's static interfaces. A new Harness for each test supplies the data folder,
 * the clock and a fixed device id, and steps frames by hand, so results do not depend on real
 * time. Setting the data path again makes the engine read its files anew, which stands in for a
 * restart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/FileUtil.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runner.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"

namespace {

using engine::Device;

struct DeviceAndClock : ::testing::Test {
    // Must stay above h: members are destroyed in reverse order, and recorders keep a reference to
    // this vector.
    std::vector<std::string> log;
    engine::testing::Harness h;
};

TEST_F(DeviceAndClock, IdentifierMadeOnceAndKept) {
    EXPECT_EQ(Device::uniqueIdentifier(), engine::testing::Harness::kDeviceId);
    // Without the override an id is generated and kept in the data folder's device_id file, which
    // is damaged further down.
    Device::SetUniqueIdentifierOverride(std::nullopt);
    std::string id = Device::uniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, engine::testing::Harness::kDeviceId);
    engine::Application::SetDataPath(h.dataDir().string());  // a restart reads it back
    EXPECT_EQ(Device::uniqueIdentifier(), id);

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reload. Text that is no id is replaced by a new one.
    std::ofstream(h.dataDir() / "device_id") << "not an id";
    engine::Application::SetDataPath(h.dataDir().string());
    std::string fresh = Device::uniqueIdentifier();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);
}

TEST_F(DeviceAndClock, RecordsRequests) {
    EXPECT_FALSE(Device::IsAndroid());
    EXPECT_FALSE(Device::IsIPhone());
    Device::Vibrate();
    Device::Vibrate();
    Device::SetKeepAwake(true);
    Device::SetOrientation(engine::ScreenOrientation::Portrait);
    EXPECT_EQ(Device::vibrateCount(), 2);
    EXPECT_TRUE(Device::keepAwake());
    EXPECT_EQ(Device::orientation(), engine::ScreenOrientation::Portrait);
}

TEST_F(DeviceAndClock, InjectedClock) {
    const engine::Clock& c = engine::Clock::Current();
    EXPECT_EQ(c.NowUtcSeconds(), engine::testing::Harness::kStartUtcMs / 1000);
    EXPECT_EQ(c.LocalOffsetSeconds(0), engine::testing::Harness::kZoneOffset);
    h.clock().SetNow(-1500);  // before 1970: floor, not truncation
    // -1500 ms is -1.5 s, which floors to -2; plain integer division would give -1.
    EXPECT_EQ(c.NowUtcSeconds(), -2);
}

TEST_F(DeviceAndClock, TimeScaleAndFrameCounters) {
    h.StepFrames(6);
    engine::Time::SetTimeScale(0);
    h.StepFrames(6);
    // Frames last 1/60 s. The first 6 add 0.1 s to both times, and the 6 at scale 0 add 0.1 s to
    // the unscaled time alone, but they still count as frames.
    EXPECT_EQ(engine::Time::frameCount(), 12);
    EXPECT_NEAR(engine::Time::time(), 0.1, 1e-5);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.2, 1e-5);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1.0 / 60, 1e-6);
}

TEST_F(DeviceAndClock, PauseReachesActiveComponentsOnly) {
    auto& on = engine::GameObject::Create("On");
    on.AddComponent<Recorder>(log, "on");
    auto& off = engine::GameObject::Create("Off");
    off.AddComponent<Recorder>(log, "off");
    off.SetActive(false);
    // Drops the entries that set-up made, leaving the pause calls to compare.
    log.clear();
    engine::Runner::SendApplicationPause(true);
    engine::Runner::SendApplicationPause(false);
    EXPECT_THAT(log, ::testing::ElementsAre("on.Pause", "on.Resume"));
}

TEST_F(DeviceAndClock, LogGoesToTheDataFolderWithPrefixes) {
    std::vector<std::string> seen;
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetListener([&](engine::LogLevel, const std::string& line) { seen.push_back(line); });
    engine::Logger("WHOT_RT").Info("connected");
    engine::Log::Error("boom");
    // The listener captures the local seen and is held in static state, so it has to be removed
    // before the test ends.
    engine::Log::SetListener(nullptr);
    engine::Log::SetEchoToStderr(true);
    EXPECT_THAT(seen, ::testing::ElementsAre("[WHOT_RT] connected", "ERROR: boom"));
    std::string file = engine::ReadFile((h.dataDir() / "log.txt").string()).value_or("");
    EXPECT_NE(file.find("[WHOT_RT] connected\n"), std::string::npos);
}

}  // namespace
