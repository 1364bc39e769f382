/*
 * Turns wanted image IDs into sprites through a chain of callbacks: a queued ID gets its address
 * from the backend, the address goes to the file cache, and the decoded and cropped pixels end up
 * in ImageDic. ImageIDList is both the queue and the record of what was asked, so finished IDs
 * stay in it and GetURL passes over them. isLoading admits one address look-up at a time, while
 * the downloads that follow may overlap.
 */
#include "core/caches/DownloadTextureManager.h"

#include <algorithm>

#include "core/Backend_Manager.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/render/TextureStore.h"

engine::Ref<DownloadTextureManager> DownloadTextureManager::Instance;

namespace {

constexpr int kMinSide = 10;

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void DownloadTextureManager::Awake() { engine::ClaimSingleton(Instance, *this); }

bool DownloadTextureManager::IsAsked(const std::string& ImageID) const { return Holds(ImageIDList, ImageID); }

void DownloadTextureManager::Insert_ImageID(const std::string& ImageID) {
    if (ImageID.empty()) return;
    // Erasing first moves a repeated ID instead of doubling it: inserting c into [a, b, c] gives
    // [c, a, b].
    std::erase(ImageIDList, ImageID);
    ImageIDList.insert(ImageIDList.begin(), ImageID);
    GetURL();
}

void DownloadTextureManager::Add_ImageID(const std::string& ImageID) {
    if (!IsAsked(ImageID)) ImageIDList.push_back(ImageID);
    GetURL();
}

void DownloadTextureManager::Format_Values() {
    ImageIDList.clear();
    ImageDic.clear();
}

void DownloadTextureManager::GetURL() {
    if (isLoading || !Backend_Manager::Instance) return;
    auto next = std::find_if(ImageIDList.begin(), ImageIDList.end(),
                             [this](const std::string& id) { return !Has(id) && !Holds(LoadingIDList, id); });
    if (next == ImageIDList.end()) return;
    std::string id = *next;
    isLoading = true;
    backend::DownloadUrlRequest(Backend_Manager::Instance->Client())
        .SetUploadId(id)
        .Send([self = engine::Ref<DownloadTextureManager>(this), id](const backend::Reply& reply) {
            if (!self) return;
            // The errors are not examined: an error reply has no address, and its download fails.
            self->LoadingIDList.push_back(id);
            // A kept file answers inside this call, and OnImage then takes the ID out of
            // LoadingIDList, so the ID has to be entered before it.
            self->Fetch(reply.GetFields().GetString("url").value_or(""), id);
            // Cleared before GetURL, which would otherwise return at once and leave the rest of
            // the queue waiting.
            self->isLoading = false;
            self->GetURL();
        });
}

void DownloadTextureManager::Fetch(const std::string& url, const std::string& ImageID) {
    cache.Fetch(url, *this, [self = engine::Ref<DownloadTextureManager>(this), ImageID](std::optional<ImageFileCache::Bytes> bytes) {
        // A failed download leaves the ID in LoadingIDList: it is not tried again this run.
        if (!self || !bytes) return;
        auto image = engine::image::Decode(*bytes);
        if (image) self->OnImage(ImageID, image);
    });
}

void DownloadTextureManager::OnImage(const std::string& ImageID, const std::optional<engine::image::Image>& image) {
    // Either side can rule an image out: 9 by 200 is dropped, 10 by 10 is kept.
    if (image->width < kMinSide || image->height < kMinSide) {
        std::erase(ImageIDList, ImageID);
    } else {
        engine::image::Image square = engine::image::CropCentredSquare(*image);
        const std::string name = TextureName(ImageID);
        engine::render::TextureStore::AddPixels(name, square.width, square.height, engine::image::PackedPixels(square));
        ImageDic[ImageID] = engine::render::TextureStore::MakeSprite(name);
    }
    std::erase(LoadingIDList, ImageID);
}
