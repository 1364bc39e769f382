#pragma once

// The bytes behind an address, from the device's copy when there is one: a download that
// succeeds is kept in the app's data folder (under a name made from the address) and later
// fetches of the same address read that file instead of the network.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

class ImageFileCache {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Called once: the bytes, or none when the download failed.
    using Done = std::function<void(std::optional<Bytes>)>;

    // Files go to <data folder>/<folderName>.
    explicit ImageFileCache(std::string folderName = "image_cache") : folderName_(std::move(folderName)) {}

    // A device copy answers at once; a download answers from a later frame, and never when
    // `owner` is destroyed first.
    void Fetch(const std::string& url, const engine::Component& owner, Done done) const;

    std::string FileFor(const std::string& url) const;

private:
    std::string folderName_;
};
