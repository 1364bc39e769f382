/*
 * Runs the application loop in screenshot, windowed and headless form for a fixed number of frames
 * and checks the reported result. RunApp takes a start callback, here one that builds a canvas
 * with one image and counts its calls. Screen orientation is tested apart from the loop, by
 * calling an OrientationFollower by hand after each request.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>

#include "platform/engine/Device.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/AppRunner.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Screen.h"

namespace engine::render {
namespace {

class AppRunnerTest : public ::testing::Test {
protected:
    bool Start() {
        ++starts;
        GameObject& canvas = ui::CreateCanvas("Canvas");
        ui::CreateImage(canvas, "Panel", ui::Centre(960, 540), ui::Color::Rgba8(200, 30, 40));
        return true;
    }

    engine::testing::Harness harness;
    int starts = 0;
};

TEST_F(AppRunnerTest, ScreenshotRunsTheFramesOffscreenAndWritesTheLast) {
    AppOptions options;
    options.screenshot = (harness.dataDir() / "shot.png").string();
    options.frames = 3;
    options.width = 320;
    options.height = 180;
    const AppResult result = RunApp(options, [this] { return Start(); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.frames, 3);
    // However many frames run, the start callback is called once; engine time must also have
    // advanced by exactly the frames asked for.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Time::frameCount(), 3);
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 180);
    SDL_FreeSurface(shot);

    // The parent folder doesn't exist, so the picture can't be written and the run has to report
    // failure.
    options.screenshot = (harness.dataDir() / "missing" / "shot.png").string();
    EXPECT_FALSE(RunApp(options, [this] { return Start(); }).ok);
    EXPECT_FALSE(RunApp(options, [] { return false; }).ok);
}

TEST_F(AppRunnerTest, OrientationRequestsTurnTheScreen) {
    ui::Screen::SetSize(1280, 720);
    OrientationFollower follower;
    follower.Update();
    Device::SetOrientation(ScreenOrientation::Portrait);
    follower.Update();
    // Turning swaps the two sides: 1280 x 720 becomes 720 x 1280.
    EXPECT_EQ(ui::Screen::width(), 720);
    EXPECT_EQ(ui::Screen::height(), 1280);
    // A window the player made landscape stays so until the app asks again.
    ui::Screen::SetSize(1000, 600);
    follower.Update();
    EXPECT_EQ(ui::Screen::width(), 1000);
    Device::SetOrientation(ScreenOrientation::LandscapeLeft);
    follower.Update();
    // This is a new request, but 1000 x 600 is landscape already, so nothing is swapped.
    EXPECT_EQ(ui::Screen::width(), 1000);
    Device::SetOrientation(ScreenOrientation::Portrait);
    follower.Update();
    // The request changes from landscape back to portrait, so the follower acts again and 1000 x
    // 600 becomes 600 wide.
    EXPECT_EQ(ui::Screen::width(), 600);
}

// SDL's dummy drivers stand in for a display and a sound card.
TEST_F(AppRunnerTest, WindowedRunWorksOnDummyDrivers) {
    // SDL reads these variables when it starts its video and audio, so they must be set before
    // RunApp. The last argument replaces a value that is already there.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppOptions options;
    options.frames = 3;
    options.width = 320;
    options.height = 180;
    const AppResult result = RunApp(options, [this] { return Start(); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.frames, 3);
    EXPECT_EQ(ui::Screen::width(), 320);
    // The checks above don't end the test when they fail, so these lines are still reached and
    // later tests in the process don't inherit the dummy drivers.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AppRunnerTest, HeadlessRunsWithoutAScreen) {
    AppOptions options;
    // No size or screenshot path is given, and the frame count alone ends the run.
    options.headless = true;
    options.frames = 5;
    const AppResult result = RunApp(options, [this] { return Start(); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.frames, 5);
}

}  // namespace
}  // namespace engine::render
