#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace server::auth {

// Where one-time passwords go. The texts are secrets: implementations never log them.
class SmsSender {
public:
    virtual ~SmsSender() = default;
    virtual void Send(std::string_view phone, std::string_view text) = 0;
};

// Appends one JSON line {"phone", "text", "atMs"} per message to a file only the server's user
// may read (mode 0600), so operators and tests can deliver the codes by hand.
class OutboxSmsSender final : public SmsSender {
public:
    explicit OutboxSmsSender(std::filesystem::path file);
    void Send(std::string_view phone, std::string_view text) override;

    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
};

}  // namespace server::auth
