#pragma once

// The run-long cache of avatar pictures by image ID: it asks the backend for each upload's
// download address, one look-up at a time and the most recently asked first, fetches the
// image through the device's image file cache, and keeps the centred square of it as a
// picture (texture "avatar/<image ID>"). Images under 10 pixels on a side are dropped.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/ImageFileCache.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/ui/Graphic.h"

class DownloadTextureManager : public engine::Component {
public:
    static engine::Ref<DownloadTextureManager> Instance;

    ImageFileCache cache;
    std::vector<std::string> ImageIDList;  // front first
    std::map<std::string, engine::ui::Sprite> ImageDic;
    bool isLoading = false;
    std::vector<std::string> LoadingIDList;

    void Awake() override;

    void Insert_ImageID(const std::string& ImageID);
    void Add_ImageID(const std::string& ImageID);
    void Start_Load() { GetURL(); }
    void Format_Values();

    bool IsAsked(const std::string& ImageID) const;
    bool Has(const std::string& ImageID) const { return ImageDic.contains(ImageID); }

    static std::string TextureName(const std::string& ImageID) { return "avatar/" + ImageID; }

private:
    void GetURL();
    void Fetch(const std::string& url, const std::string& ImageID);
    void OnImage(const std::string& ImageID, const std::optional<engine::image::Image>& image);
};
