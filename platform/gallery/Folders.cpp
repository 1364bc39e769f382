/*
 * Works out the picture folders from the environment and walks folders recursively for files that
 * pass the checks on name, size and location. Filesystem errors are taken as error codes rather
 * than exceptions, so a folder that cannot be read shortens the list instead of ending the
 * listing.
 */
#include "platform/gallery/Folders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/engine/Application.h"

namespace gallery {
namespace fs = std::filesystem;

namespace {

bool IsPictureName(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lower-casing accepts names such as "IMG.JPG"; the cast to unsigned char matters because
    // tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Whether `path` lies inside `root` once both are resolved.
bool Inside(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error) return false;
    // Compares whole path components, so "/a/pics2" is not inside "/a/pics" as a string prefix
    // test would have it. `root` must already be canonical, since only `path` is resolved here.
    auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return r == root.end();
}

}  // namespace

fs::path PicturesFolder() {
    fs::path folder;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = fs::path(home) / "Pictures";
    else folder = fs::path(engine::Application::persistentDataPath()) / "Pictures";
    return folder;
}

std::vector<fs::path> PictureFolders() { return {PicturesFolder(), fs::path(engine::Application::persistentDataPath())}; }

std::vector<PictureFile> ListPictures(const std::vector<fs::path>& roots, std::uintmax_t maxBytes, std::size_t maxFiles) {
    std::vector<PictureFile> found;
    for (const fs::path& given : roots) {
        std::error_code error;
        // Fails for a folder that does not exist, which is then skipped.
        const fs::path root = fs::canonical(given, error);
        if (error || !fs::is_directory(root, error)) continue;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
        // `maxFiles` is shared by all roots and applied before sorting, so a full list holds the
        // first files met, not the first by label. A failed step ends the walk of this root and
        // keeps what was found.
        for (; !error && it != end && found.size() < maxFiles; it.increment(error)) {
            const fs::directory_entry& entry = *it;
            // A link is neither followed nor listed: it could lead out of the folder.
            if (entry.is_symlink(error) || !entry.is_regular_file(error) || !IsPictureName(entry.path())) continue;
            if (entry.file_size(error) > maxBytes || error || !Inside(root, entry.path())) continue;
            // For the root "/a/pics", the file "/a/pics/trip/x.png" gets the label "trip/x.png".
            found.push_back({entry.path(), fs::relative(entry.path(), root, error).generic_string()});
        }
    }
    // Sorting by label mixes the files of different roots into one order.
    std::sort(found.begin(), found.end(), [](const PictureFile& a, const PictureFile& b) { return a.label < b.label; });
    return found;
}

}  // namespace gallery
