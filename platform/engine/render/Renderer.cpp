/*
 * Renders each frame of the engine through an SDL renderer, which belongs either to a window or to
 * an off-screen surface. RenderFrame gathers the enabled drawables and the UI draw list, merges
 * them by sorting order and sends both through one shared Painter, resetting its transform and
 * clip before each item. Text is rasterised once and kept as textures stamped with the frame that
 * last used them, so old ones can be dropped. Those textures and the TextureCache belong to the
 * current SDL renderer and have to be destroyed before it, both at the end and when Resize
 * replaces it.
 */
#include "platform/engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Screen.h"

namespace engine::render {
namespace {

// Entries the text cache may hold before PruneTextCache looks for old ones.
constexpr std::size_t kTextCacheLimit = 2048;
// Age in frames, not in time: the count is compared with frame_.
constexpr long long kTextCacheAge = 120;

// Sizes below 1 are raised to 1, so a zero or negative request still yields a surface to draw on.
// The caller owns the result.
SDL_Surface* NewTarget(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
}

std::vector<Drawable*> CollectDrawables() {
    std::vector<Drawable*> out;
    for (GameObject* root : SceneManager::GetRootGameObjects()) {
        for (Drawable* d : root->GetComponentsInChildren<Drawable>()) {
            if (d->isActiveAndEnabled()) out.push_back(d);
        }
    }
    // The sort is stable, so drawables of equal order keep the order in which the scene's roots
    // and children were walked.
    std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace

bool Picture::SavePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    for (int y = 0; y < height; ++y) {
        // Picture pixels and this surface format are both packed 32-bit values with red in the top
        // byte, so rows copy unchanged. They go one at a time because SDL may pad a surface row
        // beyond width * 4 bytes.
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, &rgba[static_cast<std::size_t>(y * width)],
                    static_cast<std::size_t>(width) * 4);
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Warning("render: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// On success the new Renderer owns both the surface and the SDL renderer; on failure the surface
// is freed here and the result is null.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    SDL_Surface* surface = NewTarget(width, height);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, surface, nullptr));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("render: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, window));
}

namespace {
Renderer*& ActiveSlot() {
    static Renderer* active = nullptr;
    return active;
}
}  // namespace

// textures_ is declared before painter_ in the class, so the cache exists when the painter takes
// its pointer. The painter starts with height 0 and gets the real one from Resize. For a surface,
// Resize is called with the size it already has, so nothing is rebuilt and only the sizes are
// passed on.
Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer), surface_(surface), window_(window), textures_(std::make_unique<TextureCache>(renderer)), painter_(renderer, 0, textures_.get()) {
    ActiveSlot() = this;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (Fonts::Ready()) Fonts::InstallMeasure();
    if (surface_) Resize(surface_->w, surface_->h);
    else Resize(0, 0);
}

Renderer* Renderer::Active() { return ActiveSlot(); }

Renderer::~Renderer() {
    // A renderer made later may hold the slot by now, so only this one's own entry is cleared.
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
    for (auto& [key, t] : textCache_) SDL_DestroyTexture(t.texture);
    // SDL_DestroyRenderer also frees the renderer's textures, so the cache must let go of its own
    // first. The surface goes last because the software renderer draws into it.
    textures_.reset();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::Resize(int width, int height) {
    if (surface_) {
        if (surface_->w != width || surface_->h != height) {
            // The software renderer draws into one surface for life: a new size needs both anew.
            for (auto& [key, t] : textCache_) SDL_DestroyTexture(t.texture);
            textCache_.clear();
            textures_.reset();
            SDL_DestroyRenderer(renderer_);
            SDL_FreeSurface(surface_);
            surface_ = NewTarget(width, height);
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            textures_ = std::make_unique<TextureCache>(renderer_);
            painter_ = Painter(renderer_, 0, textures_.get());
        }
        // Read back from the surface rather than from the arguments, since NewTarget may have
        // raised them: Resize(0, 50) gives 1 by 50, and that is also what ui::Screen is told.
        width_ = surface_->w;
        height_ = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
    painter_.SetHeight(height_);
    ui::Screen::SetSize(static_cast<float>(width_), static_cast<float>(height_));
}

void Renderer::RenderFrame() {
    ++frame_;
    // The app may have turned the screen (or a window resized it): draw at the screen's size.
    const int screenW = static_cast<int>(ui::Screen::width()), screenH = static_cast<int>(ui::Screen::height());
    if (surface_ && (screenW != width_ || screenH != height_)) Resize(screenW, screenH);
    painter_.ResetTransform();
    painter_.SetClip(std::nullopt);
    painter_.Clear(clearColor);

    const std::vector<Drawable*> drawables = CollectDrawables();
    const std::vector<ui::DrawItem> items = ui::CollectDrawList();
    std::size_t d = 0;
    // Draws the waiting drawables up to an order and leaves d at the next one, so each is drawn
    // once. With drawables 0, 5, 5 and UI items 3, 5 the result is 0, item 3, 5, 5, item 5: at
    // equal order the UI lies on top. This counts on both lists being in ascending order.
    auto drawUpTo = [&](int order, bool inclusive) {
        while (d < drawables.size() && (drawables[d]->sortingOrder < order || (inclusive && drawables[d]->sortingOrder == order))) {
            painter_.ResetTransform();
            painter_.SetClip(std::nullopt);
            drawables[d++]->Draw(painter_);
        }
    };
    for (const ui::DrawItem& item : items) {
        drawUpTo(item.sortingOrder, true);
        DrawUiItem(item);
    }
    // Drawables ordered above the last UI item, or all of them when there is no UI.
    while (d < drawables.size()) {
        painter_.ResetTransform();
        painter_.SetClip(std::nullopt);
        drawables[d++]->Draw(painter_);
    }
    painter_.ResetTransform();
    painter_.SetClip(std::nullopt);
    // SDL batches draw calls; off-screen there is no present to push them out, so the surface is
    // only complete after this.
    SDL_RenderFlush(renderer_);
    PruneTextCache();
}

// Off-screen the finished frame already lies in the surface, so there is nothing to show.
void Renderer::Present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

Picture Renderer::Capture() const {
    Picture p;
    p.width = width_;
    p.height = height_;
    p.rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    SDL_RenderFlush(renderer_);
    // The buffer has no row padding, hence a pitch of exactly width_ * 4 bytes.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, p.rgba.data(), width_ * 4);
    return p;
}

// Graphics that are neither an Image nor a Text draw nothing.
void Renderer::DrawUiItem(const ui::DrawItem& item) {
    painter_.ResetTransform();
    painter_.SetClip(item.clip);
    if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic)) DrawImage(*image, item);
    else if (const auto* text = dynamic_cast<const ui::Text*>(item.graphic)) DrawText(*text, item);
}

// The key is size, two style flags, then the text: bold "Hi" at 24 pixels becomes "24b-Hi". The
// glyphs are rendered white so that a tint can give them a colour without another texture. On
// failure w and h stay untouched and nothing is stored, so the next call tries again. The cache
// owns the returned texture.
SDL_Texture* Renderer::TextTexture(const std::string& text, int pixels, bool bold, bool italic, float& w, float& h) {
    std::string key = std::to_string(pixels) + (bold ? 'b' : '-') + (italic ? 'i' : '-') + text;
    auto it = textCache_.find(key);
    if (it == textCache_.end()) {
        TTF_Font* font = Fonts::Get(pixels, bold, italic);
        if (!font) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        TextTex t{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, 0};
        SDL_FreeSurface(s);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        it = textCache_.emplace(std::move(key), t).first;
    }
    it->second.lastUsed = frame_;
    w = static_cast<float>(it->second.width);
    h = static_cast<float>(it->second.height);
    return it->second.texture;
}

// Above the limit, drops texts unused for 120 frames or more: at frame 500 one last used at 380
// goes and one from 381 stays. The cache can remain above the limit when its texts are all recent.
void Renderer::PruneTextCache() {
    if (textCache_.size() <= kTextCacheLimit) return;
    std::erase_if(textCache_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsed < kTextCacheAge) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace engine::render
