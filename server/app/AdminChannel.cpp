/*
 * Carries one admin command per connection over a Unix domain socket. On the server's side
 * AdminChannel accepts connections on the io_context, and an Exchange reads the request, calls the
 * handler and writes the answer. AskRunningServer is the blocking client. Neither side sends a
 * length: the client ends its request by shutting down its sending side, and the server ends the
 * answer by closing the socket.
 */
#include "server/app/AdminChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>

namespace server::app {
namespace {
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Asks the kernel who is at the other end, so the peer cannot claim another user. If the question
// fails, the peer counts as a stranger.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

// Each pending operation holds a shared pointer to the exchange, which so lives until its last
// callback is done. It must be created by make_shared, or shared_from_this would throw.
struct Exchange : std::enable_shared_from_this<Exchange> {
    explicit Exchange(boost::asio::local::stream_protocol::socket s) : socket(std::move(s)) {}

    void Run(AdminChannel::Handler handler) {
        // A request that fills the buffer to kMaxRequestBytes ends the read without eof, so it is
        // dropped unanswered and the socket closes with the exchange.
        boost::asio::async_read(socket, boost::asio::dynamic_buffer(request, kMaxRequestBytes),
                                [self = shared_from_this(), handler = std::move(handler)](const boost::system::error_code& error, std::size_t) {
                                    // The request ends where the command shut its side down.
                                    if (error != boost::asio::error::eof) return;
                                    // Runs on the io_context's thread, so other work there waits
                                    // for the command. The answer is kept in a member because
                                    // async_write reads from it until it completes.
                                    self->answer = handler(self->request);
                                    boost::asio::async_write(self->socket, boost::asio::buffer(self->answer),
                                                             [self](const boost::system::error_code&, std::size_t) {
                                                                 boost::system::error_code ignored;
                                                                 self->socket.close(ignored);
                                                             });
                                });
    }

    boost::asio::local::stream_protocol::socket socket;
    std::string request, answer;
};
}  // namespace

AdminChannel::AdminChannel(boost::asio::io_context& io, std::filesystem::path file, Handler h)
    : socketFile(std::move(file)), handler(std::move(h)), acceptor(io) {
    // A socket left by a server that died; the database's lock already keeps a second server out.
    std::error_code ignored;
    // Only a socket is removed; any other file of that name stays, and the bind below then fails.
    if (std::filesystem::is_socket(socketFile, ignored)) std::filesystem::remove(socketFile, ignored);
    boost::asio::local::stream_protocol::endpoint endpoint(socketFile.string());
    acceptor.open(endpoint.protocol());
    // Owner only from the moment the file exists: the mask covers the bind.
    const mode_t mask = ::umask(0077);
    // Collecting the error instead of throwing lets the old mask be restored before the exception
    // leaves.
    boost::system::error_code error;
    acceptor.bind(endpoint, error);
    ::umask(mask);
    if (error) throw boost::system::system_error(error, "admin channel " + socketFile.string());
    acceptor.listen();
    Accept();
}

AdminChannel::~AdminChannel() { Stop(); }

void AdminChannel::Stop() {
    // Makes a second call, such as the destructor's after an explicit Stop, do nothing; it would
    // otherwise remove a socket file that may by then belong to a new server.
    if (!acceptor.is_open()) return;
    boost::system::error_code ignored;
    acceptor.close(ignored);
    std::error_code gone;
    std::filesystem::remove(socketFile, gone);
}

void AdminChannel::Accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, boost::asio::local::stream_protocol::socket socket) {
        if (error == boost::asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!error && SameUser(socket.native_handle())) std::make_shared<Exchange>(std::move(socket))->Run(handler);
        // Waits for the next connection after a failed accept or a refused peer too; a refused
        // socket closes when this callback ends.
        Accept();
    });
}

// No value means that no server took the connection; a string, even an empty one, means that one
// did.
std::optional<std::string> AskRunningServer(const std::filesystem::path& socketFile, const std::string& request) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketFile.string();
    // Equal length is too long as well, since the terminating zero needs a byte.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    // A socket file left without a listener refuses the connection, which counts as no server
    // running.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::string answer;
    bool sent = true;
    for (std::size_t done = 0; sent && done < request.size();) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, request.data() + done, request.size() - done, MSG_NOSIGNAL);
        sent = n > 0;
        done += sent ? static_cast<std::size_t>(n) : 0;
    }
    ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (ssize_t n; sent && (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return answer;
}

}  // namespace server::app
