#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio.hpp>

namespace server::app {

// The channel's socket, in the data folder beside the database it stands for.
inline constexpr const char* kAdminSocketName = "admin.sock";

// The running server's door for the admin command: a Unix socket that only the server's own
// user may open (file mode and the peer's credentials both). One request per connection, read
// to its end, answered on the server's loop, then closed.
class AdminChannel {
public:
    using Handler = std::function<std::string(std::string_view request)>;

    AdminChannel(boost::asio::io_context& io, std::filesystem::path socketFile, Handler handler);
    ~AdminChannel();
    AdminChannel(const AdminChannel&) = delete;
    AdminChannel& operator=(const AdminChannel&) = delete;
    void Stop();

private:
    void Accept();

    std::filesystem::path socketFile;
    Handler handler;
    boost::asio::local::stream_protocol::acceptor acceptor;
};

// The admin command's side: the server's answer, or none when no server listens on the socket.
std::optional<std::string> AskRunningServer(const std::filesystem::path& socketFile, const std::string& request);

}  // namespace server::app
