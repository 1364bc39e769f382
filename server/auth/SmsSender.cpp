/*
 * Delivers a message by appending it, with the phone number and the wall-clock time, as one JSON
 * line to a local file; a failure to open or write the file throws.
 */
#include "server/auth/SmsSender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace server::auth {

OutboxSmsSender::OutboxSmsSender(std::filesystem::path path) : file(std::move(path)) {}

void OutboxSmsSender::Send(std::string_view phone, std::string_view text) {
    using namespace std::chrono;
    nlohmann::json line = {{"phone", phone},
                           {"text", text},
                           {"atMs", duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()}};
    // dump escapes line breaks inside the text, so a message stays on one line.
    std::string bytes = line.dump() + "\n";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open the SMS outbox");
    // A file created earlier with a wider mode is narrowed again.
    ::fchmod(fd, 0600);
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    // A short write counts as a failure too.
    if (written != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("cannot write the SMS outbox");
}

}  // namespace server::auth
