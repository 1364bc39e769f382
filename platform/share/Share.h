#pragma once

#include <string>

namespace share {

// Offers the file at `path` with a subject and a text to the device's share targets.
void ShareFile(const std::string& path, const std::string& subject, const std::string& text);

}  // namespace share
