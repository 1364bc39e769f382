#pragma once

#include <optional>
#include <string>

namespace engine {

// Replaces `path` with `data` so that a crash leaves either the old or the new file:
// writes "<path>.tmp", flushes it to disk, renames it over `path`, then syncs the folder.
bool WriteFileAtomic(const std::string& path, const std::string& data);
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace engine
