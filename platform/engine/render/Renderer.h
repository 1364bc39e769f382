#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine::ui {
struct DrawItem;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::render {

// A frame read back: 0xRRGGBBAA pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;

    // The pixel at x from the left and y from the bottom (the engine's screen coordinates).
    std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>((height - 1 - y) * width + x)]; }
    bool SavePng(const std::string& path) const;
};

// Draws the frame: the drawables and every active canvas in sorting order, at the size of
// its target, which is a window or (for tests, screenshots and runs without a display) an
// off-screen surface drawn by SDL's software renderer. The target's size is the screen's
// (ui::Screen): the renderer sets it, and follows it when the app turns the screen.
class Renderer {
public:
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    // Accelerated when the system has it, else software.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last that still exists: the one whose frames the screen shows.
    static Renderer* Active();

    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return surface_ != nullptr; }
    // Off-screen: a new surface of that size. Window: the window's current pixel size.
    void Resize(int width, int height);

    Color clearColor = Color::Rgba8(18, 24, 38);

    void RenderFrame();
    void Present();
    Picture Capture() const;
    // The last frame as a PNG file.
    bool Capture(const std::string& path) const { return Capture().SavePng(path); }

    Painter& painter() { return painter_; }
    TextureCache& textures() { return *textures_; }

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    void DrawUiItem(const ui::DrawItem& item);
    void DrawImage(const ui::Image& image, const ui::DrawItem& item);
    void DrawText(const ui::Text& text, const ui::DrawItem& item);
    SDL_Texture* TextTexture(const std::string& text, int pixels, bool bold, bool italic, float& w, float& h);
    void PruneTextCache();

    struct TextTex {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long long lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SDL_Window* window_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TextureCache> textures_;
    Painter painter_;
    std::unordered_map<std::string, TextTex> textCache_;
    long long frame_ = 0;
};

}  // namespace engine::render
