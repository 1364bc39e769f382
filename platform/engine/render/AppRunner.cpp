/*
 * Starts the app and drives its frames with a Runner, in a window, headless or off-screen. In the
 * two drawing modes the renderer is made before start is called, and each frame steps the game,
 * then lets OrientationFollower turn the screen, then draws, so a turn shows in the same frame.
 * The window loop also pumps SDL events, measures the frame time and paces itself. If no display
 * or window can be had, it falls back to the headless run before start has been called, so start
 * runs only once.
 */
#include "platform/engine/render/AppRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runner.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/input/SdlInput.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Screen.h"

namespace engine::render {
namespace {

// Bounds in seconds for the game step of one windowed frame; a frame of 1 ms still steps the game
// by about 4.2 ms.
constexpr double kMinStep = 1.0 / 240;
constexpr double kMaxStep = 0.1;  // a stall (a dragged window) must not jump the game ahead
constexpr Uint32 kFrameMs = 16;

// The stop flag may be null; then only the application's own quit ends the run.
bool Stopped(const std::atomic<bool>* stop) { return (stop && stop->load()) || Application::IsQuitting(); }

AppResult RunHeadless(const AppOptions& options, const std::function<bool()>& start, const std::atomic<bool>* stop) {
    if (!start()) return {false, 0};
    Runner runner;
    return {true, runner.RunRealtime(options.frames, stop)};
}

AppResult RunScreenshot(const AppOptions& options, const std::function<bool()>& start, const std::atomic<bool>* stop) {
    auto renderer = Renderer::CreateOffscreen(options.width, options.height);
    if (!renderer || !start()) return {false, 0};
    Runner runner;
    OrientationFollower follower;
    // With frames at 0 this still asks for one frame, so there is a picture to capture.
    const long long frames = std::max(1LL, options.frames);
    long long run = 0;
    while (run < frames && !Stopped(stop)) {
        runner.Step();
        follower.Update();
        renderer->RenderFrame();
        ++run;
    }
    return {renderer->Capture(options.screenshot), run};
}

struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    SdlInput input;

    // The order matters: the renderer was made for the window, so it goes first, then the window,
    // then the SDL subsystems that RunWindowed started before creating this object.
    ~Window() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void Measure() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Comes before SetGeometry, which reads the renderer's size. Input gets both sizes,
        // because on a high-density display the window's units and the renderer's pixels differ.
        renderer->Resize(0, 0);
        input.SetGeometry(w, h, renderer->width(), renderer->height());
    }

    // The app turned the screen: give the window the new shape.
    void FollowScreen() {
        const int sw = static_cast<int>(ui::Screen::width()), sh = static_cast<int>(ui::Screen::height());
        if (sw == renderer->width() && sh == renderer->height()) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Pixels per window unit. A renderer 2560 wide in a window 1280 wide gives 2, so a screen
        // of 1440 by 2560 asks for a window of 720 by 1280.
        const double density = w > 0 ? static_cast<double>(renderer->width()) / w : 1;
        SDL_SetWindowSize(window, static_cast<int>(std::lround(sw / density)), static_cast<int>(std::lround(sh / density)));
    }

    // False when the window was closed.
    bool Pump() {
        // Empties the event queue once per frame. Window events are passed on to the input as
        // well, after they are handled here.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: Measure(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Runner::SendApplicationPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: Runner::SendApplicationPause(false); break;
                    default: break;
                }
            }
            input.Handle(e);
        }
        return true;
    }
};

AppResult RunWindowed(const AppOptions& options, const std::function<bool()>& start, const std::atomic<bool>* stop) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("render: no display (") + SDL_GetError() + "), running headless");
        return RunHeadless(options, start, stop);
    }
    Window w;
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) w.renderer = Renderer::CreateForWindow(w.window);
    if (!w.renderer) {
        Log::Warning(std::string("render: no window (") + SDL_GetError() + "), running headless");
        return RunHeadless(options, start, stop);
    }
    w.Measure();
    audio::AudioDevice::Open();
    Clipboard::SetSystemSink([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    if (!start()) return {false, 0};
    Runner runner;
    OrientationFollower follower;
    long long run = 0;
    // Taken after start, so the time spent loading does not count towards the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    // Pump is tested last, so no events are taken from the queue once the run is over for another
    // reason.
    while (!Stopped(stop) && (options.frames == 0 || run < options.frames) && w.Pump()) {
        const Uint32 begin = SDL_GetTicks();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        // The game step is clamped but the real delta is not: after a stall of 0.5 s the game
        // moves 0.1 s and the real delta says 0.5.
        runner.SetStep(std::clamp(dt, kMinStep, kMaxStep));
        runner.SetRealDelta(dt);
        runner.Step();
        follower.Update();
        w.FollowScreen();
        w.renderer->RenderFrame();
        w.renderer->Present();
        ++run;
        const Uint32 spent = SDL_GetTicks() - begin;
        // Waits out the rest of the frame: 5 ms of work leaves 11 ms. The test also keeps the
        // unsigned subtraction from wrapping when a frame took longer.
        if (spent < kFrameMs) SDL_Delay(kFrameMs - spent);
    }
    audio::AudioDevice::Close();
    return {true, run};
}

}  // namespace

void OrientationFollower::Update() {
    const ScreenOrientation now = Device::orientation();
    // last_ starts empty, so the first call always applies the current orientation. Other values
    // than the four below are remembered but leave the screen as it is.
    if (last_ == now) return;
    last_ = now;
    if (now == ScreenOrientation::Portrait || now == ScreenOrientation::PortraitUpsideDown) {
        ui::Screen::SetOrientation(ui::Orientation::Portrait);
    } else if (now == ScreenOrientation::LandscapeLeft || now == ScreenOrientation::LandscapeRight) {
        ui::Screen::SetOrientation(ui::Orientation::Landscape);
    }
}

AppResult RunApp(const AppOptions& options, const std::function<bool()>& start, const std::atomic<bool>* stop) {
    // A screenshot path takes precedence over the headless option.
    if (!options.screenshot.empty()) return RunScreenshot(options, start, stop);
    if (options.headless) return RunHeadless(options, start, stop);
    return RunWindowed(options, start, stop);
}

}  // namespace engine::render
