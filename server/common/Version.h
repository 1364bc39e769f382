#pragma once
#include <string_view>

namespace server {

// Compares dotted version numbers ("2.24.0") part by part as integers; missing parts count as 0
// and a non-numeric part as 0, so a garbled version is always older than a real one.
int CompareVersions(std::string_view a, std::string_view b);

inline bool IsOlderVersion(std::string_view version, std::string_view required) {
    return CompareVersions(version, required) < 0;
}

}  // namespace server
