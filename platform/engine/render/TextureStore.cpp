/*
 * Holds named pictures for the whole process and turns them into SDL textures for each renderer.
 * The Add methods only record a source (a file, a painting callback or raw pixels); Surface
 * produces the picture on first use and keeps it. Each registration gets a new version number,
 * which TextureCache::Get compares with its own copy to learn when a texture must be rebuilt.
 * Surfaces belong to the store and textures to the cache, so one picture can serve several
 * renderers.
 */
#include "platform/engine/render/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/render/Painter.h"

namespace engine::render {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// One picture and its source: a path, a painting or pixels, looked at in that order by Surface.
// The surface is null until first asked for.
struct Entry {
    std::string path;
    int width = 0;
    int height = 0;
    TextureStore::Painting painting;
    std::vector<std::uint32_t> pixels;
    SurfacePtr surface{nullptr, SDL_FreeSurface};
    // Remembers that the source gave no picture, so it is neither tried nor logged again until the
    // name is registered anew.
    bool failed = false;
    std::uint64_t version = 0;
};

// The named pictures: process state of the platform, shared by every renderer.
struct Store {
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<int, ui::Sprite> inlineSprites;
    // Starts at 1 because Version answers 0 for an unknown name.
    std::uint64_t nextVersion = 1;
};

Store& State() {
    static Store store;
    return store;
}

// Registers a name afresh. Replacing an existing entry frees its surface and clears its failure,
// and the new version makes cached textures of that name out of date.
Entry& Put(const std::string& name) {
    Entry& e = State().entries[name];
    e = Entry{};
    e.version = State().nextVersion++;
    return e;
}

SDL_Surface* NewSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Runs a painting on a temporary software renderer and returns the surface, which the caller owns.
// The painter gets no texture cache, so a painting has only shapes and SDL textures of its own to
// draw with.
SDL_Surface* Paint(int width, int height, const TextureStore::Painting& painting) {
    SDL_Surface* surface = NewSurface(width, height);
    if (!surface) return nullptr;
    // Starts fully transparent, so whatever the painting leaves uncovered stays see-through.
    SDL_FillRect(surface, nullptr, 0);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Painter painter(r, height);
    painting(painter, width, height);
    // Queued drawing must reach the surface before the renderer goes; the surface itself outlives
    // it.
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
    return surface;
}

SDL_Surface* FromPixels(int width, int height, const std::vector<std::uint32_t>& rgba) {
    // Refuses a buffer that does not hold exactly width * height pixels, which keeps the loops
    // below within its bounds.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return nullptr;
    SDL_Surface* surface = NewSurface(width, height);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, in bytes, since SDL may pad them.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgba[static_cast<std::size_t>(y * width + x)];
            // Alpha moves from the lowest byte to the highest and the colours shift down:
            // 0x11223344 becomes 0x44112233.
            row[x] = (p & 0xff) << 24 | p >> 8;  // RRGGBBAA to AARRGGBB
        }
    }
    return surface;
}

SDL_Surface* LoadFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    // Files come in many pixel formats; after this they match the painted and raw pictures. A
    // failed conversion returns null like a failed load.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// A round face whose colour and mouth follow its index, so each emoji is told apart.
void PaintEmoji(int index, Painter& p, int w, int h) {
    static const Color kFaces[] = {Color::Rgba8(255, 204, 51), Color::Rgba8(255, 140, 66), Color::Rgba8(120, 200, 255),
                                   Color::Rgba8(150, 230, 120), Color::Rgba8(255, 120, 160), Color::Rgba8(200, 160, 255)};
    // All measures derive from the shorter side, so the face stays round and centred in a picture
    // that is not square.
    const float s = static_cast<float>(std::min(w, h));
    const Vec2 c{w / 2.0f, h / 2.0f};
    p.FillCircle(c, s * 0.46f, kFaces[index % 6]);
    p.DrawCircle(c, s * 0.46f, Color::Rgba8(90, 60, 20), s * 0.04f);
    p.FillCircle({c.x - s * 0.15f, c.y + s * 0.1f}, s * 0.06f, Color::Black());
    p.FillCircle({c.x + s * 0.15f, c.y + s * 0.1f}, s * 0.06f, Color::Black());
    const float curve = (index % 3 - 1) * s * 0.12f;  // smile, straight, frown
    p.DrawPolyline(std::vector<Vec2>{{c.x - s * 0.2f, c.y - s * 0.12f}, {c.x, c.y - s * 0.12f - curve}, {c.x + s * 0.2f, c.y - s * 0.12f}},
                   Color::Rgba8(90, 30, 20), s * 0.05f);
}

}  // namespace

// The file is not opened here; a bad path shows only when Surface first needs the picture.
void TextureStore::AddFile(const std::string& name, const std::string& path) { Put(name).path = path; }

// The painting runs later, on first use, so anything it captures by reference must live until
// then.
void TextureStore::AddDrawn(const std::string& name, int width, int height, Painting painting) {
    Entry& e = Put(name);
    e.width = width;
    e.height = height;
    e.painting = std::move(painting);
}

// Pixels are 0xRRGGBBAA with rows from the top. Their count is checked when the surface is made,
// not here.
void TextureStore::AddPixels(const std::string& name, int width, int height, std::vector<std::uint32_t> rgba) {
    Entry& e = Put(name);
    e.width = width;
    e.height = height;
    e.pixels = std::move(rgba);
}

bool TextureStore::Has(const std::string& name) { return State().entries.contains(name); }

void TextureStore::Remove(const std::string& name) { State().entries.erase(name); }

void TextureStore::Clear() {
    State().entries.clear();
    State().inlineSprites.clear();
}

// Returns the picture, making it on the first call, or null when there is none. The store keeps
// ownership, and the pointer ends with the entry: replacing, removing or clearing it frees the
// surface.
SDL_Surface* TextureStore::Surface(const std::string& name) {
    auto it = State().entries.find(name);
    if (it == State().entries.end()) {
        constexpr std::string_view kEmoji = "emoji/";
        if (name.rfind(kEmoji, 0) != 0) return nullptr;
        // Names such as "emoji/7" need no registration: the number after the slash picks the face,
        // and the entry made here is found directly the next time.
        const int index = std::atoi(name.c_str() + kEmoji.size());
        AddDrawn(name, 64, 64, [index](Painter& p, int w, int h) { PaintEmoji(index, p, w, h); });
        it = State().entries.find(name);
    }
    Entry& e = it->second;
    if (e.surface || e.failed) return e.surface.get();
    SDL_Surface* made = !e.path.empty() ? LoadFile(e.path)
                        : e.painting    ? Paint(e.width, e.height, e.painting)
                                        : FromPixels(e.width, e.height, e.pixels);
    if (!made) {
        e.failed = true;
        Log::Warning("render: no picture for \"" + name + "\": " + SDL_GetError());
        return nullptr;
    }
    e.surface.reset(made);
    // The surface now holds the converted copy, so the raw pixels are no longer needed.
    e.pixels.clear();
    return made;
}

// Needs the real picture, so asking for a size may load or paint it. Without a picture the size is
// zero.
ui::Vec2 TextureStore::Size(const std::string& name) {
    SDL_Surface* s = Surface(name);
    return s ? ui::Vec2{static_cast<float>(s->w), static_cast<float>(s->h)} : ui::Vec2{};
}

std::uint64_t TextureStore::Version(const std::string& name) {
    auto it = State().entries.find(name);
    return it == State().entries.end() ? 0 : it->second.version;
}

// The sprite covers the whole picture, which is loaded or painted here to learn its size.
ui::Sprite TextureStore::MakeSprite(const std::string& name) {
    const ui::Vec2 size = Size(name);
    return MakeSprite(name, {0, 0, size.x, size.y});
}

ui::Sprite TextureStore::MakeSprite(const std::string& name, const ui::Rect& pixels) {
    ui::Sprite s;
    s.texture = name;
    s.rect = pixels;
    return s;
}

void TextureStore::SetInlineSprite(int index, ui::Sprite sprite) { State().inlineSprites[index] = std::move(sprite); }

// An index without a sprite of its own falls back to the emoji name that Surface can paint, so
// index 3 gives "emoji/3".
ui::Sprite TextureStore::InlineSprite(int index) {
    auto it = State().inlineSprites.find(index);
    if (it != State().inlineSprites.end()) return it->second;
    ui::Sprite s;
    s.texture = "emoji/" + std::to_string(index);
    return s;
}

// Has to run while the SDL renderer still exists, since the textures belong to it.
TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [name, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
}

const CachedTexture* TextureCache::Get(const std::string& name) {
    auto it = textures_.find(name);
    SDL_Surface* surface = nullptr;
    // A match means the name was not registered again since the upload. After a removal the store
    // answers 0, which no stored version equals, so the old texture is not handed out.
    if (it != textures_.end() && it->second.version == TextureStore::Version(name)) return &it->second;
    surface = TextureStore::Surface(name);
    if (!surface) {
        // Get may be called every frame, so each missing name is logged once per cache.
        if (!warned_[name]) Log::Warning("render: unknown texture \"" + name + "\"");
        warned_[name] = true;
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The old texture is destroyed only once its replacement exists.
    if (it != textures_.end()) SDL_DestroyTexture(it->second.texture);
    CachedTexture& slot = textures_[name];
    // The version is read after Surface, because that call may itself have registered an emoji
    // name.
    slot = {texture, surface->w, surface->h, TextureStore::Version(name)};
    return &slot;
}

}  // namespace engine::render
