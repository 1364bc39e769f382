#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/Graphic.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::render {

class Painter;

// The app's pictures by name, for every renderer: files (PNG, JPEG) and pictures drawn in
// code (icons, card faces, boards and buttons, which ship no art). Each is made on first use
// and kept. Sprite rects (ui::Sprite::rect) are in texture pixels with y up from the
// bottom-left corner, the way the painter draws into a texture.
class TextureStore {
public:
    using Painting = std::function<void(Painter& painter, int width, int height)>;

    static void AddFile(const std::string& name, const std::string& path);
    // Painted on a transparent width x height texture with the painter's y-up pixels.
    static void AddDrawn(const std::string& name, int width, int height, Painting painting);
    // Pixels 0xRRGGBBAA, rows from the top.
    static void AddPixels(const std::string& name, int width, int height, std::vector<std::uint32_t> rgba);
    static bool Has(const std::string& name);
    static void Remove(const std::string& name);
    static void Clear();

    // The picture itself (ARGB8888), loaded or painted now; null when unknown or unreadable.
    static SDL_Surface* Surface(const std::string& name);
    // Size in pixels; {0, 0} when unknown.
    static ui::Vec2 Size(const std::string& name);
    // Rises every time a name is given a new picture, so renderers upload it again.
    static std::uint64_t Version(const std::string& name);

    // A whole texture, or a part of it, as a sprite for images.
    static ui::Sprite MakeSprite(const std::string& name);
    static ui::Sprite MakeSprite(const std::string& name, const ui::Rect& pixels);

    // The pictures of the inline <sprite=N> markup. Unset indices get a drawn emoji face of
    // their own ("emoji/N").
    static void SetInlineSprite(int index, ui::Sprite sprite);
    static ui::Sprite InlineSprite(int index);
};

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
};

// One renderer's uploaded copies of the store's pictures.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null (and one warning per name) when the store cannot give the picture.
    const CachedTexture* Get(const std::string& name);
    void Clear();

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, CachedTexture> textures_;
    std::unordered_map<std::string, bool> warned_;
};

}  // namespace engine::render
