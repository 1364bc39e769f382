/*
 * Reads whole files and replaces them through a temporary file, reporting failure by return value
 * rather than by exception for the system calls.
 */
#include "platform/engine/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked: after 10 of 25, the next starts at offset 10
        // with 15 left.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part, so its folder is the current one.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& data) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Close comes first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file gives an empty string, distinct from no value for one that cannot be opened.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
