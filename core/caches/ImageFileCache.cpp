/*
 * Answers a request for an address from a file on the device, or downloads the bytes, stores them
 * and hands them over. The file name depends on the address alone, so there is no index to keep in
 * step. Nothing here expires a file: if the content behind an address changes, the first bytes
 * kept are still returned.
 */
#include "core/caches/ImageFileCache.h"

#include <cstdio>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/FileUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/web/WebRequest.h"

namespace {

// FNV-1a: the same address gives the same file name in every run.
std::string NameOf(const std::string& url) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

std::string ImageFileCache::FileFor(const std::string& url) const {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / folderName_ / NameOf(url)).string();
}

void ImageFileCache::Fetch(const std::string& url, const engine::Component& owner, Done done) const {
    const std::string file = FileFor(url);
    if (auto copy = engine::ReadFile(file)) return done(Bytes(copy->begin(), copy->end()));
    if (url.empty()) return done(std::nullopt);
    engine::web::WebRequest::Get(url).Send(owner, [file, done](const engine::web::Response& response) {
        if (!response.Succeeded()) {
            engine::Log::Warning("image download failed: " + (response.error.empty() ? std::to_string(response.status) : response.error));
            return done(std::nullopt);
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        // A failed write costs only the device copy: the caller still gets the bytes below.
        if (!engine::WriteFileAtomic(file, response.Text())) engine::Log::Warning("image cache: could not keep " + file);
        done(response.body);
    });
}
