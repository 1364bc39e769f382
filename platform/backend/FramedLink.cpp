/*
 * Carries frames over one TCP or TLS connection as a chain of asynchronous steps: resolve,
 * connect, handshake, then a read loop beside a write queue. Each pending step holds a shared
 * pointer to the link, so the link must be owned by a shared_ptr and lives until its last step has
 * run. Each step checks the closed flag first, and errors end in Fail, which closes the link
 * before telling the owner.
 */
#include "platform/backend/FramedLink.h"

#include <openssl/ssl.h>

namespace backend {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {
// Null means plain TCP. An unusable CA file still yields a context, but sets the error that makes
// Open fail before it resolves anything.
std::unique_ptr<ssl::context> ClientContext(const std::string& caFile, std::string& error) {
    if (caFile.empty()) return nullptr;
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    context->set_verify_mode(ssl::verify_peer);
    boost::system::error_code ec;
    context->load_verify_file(caFile, ec);
    if (ec) error = "tls: cannot use the CA file " + caFile + ": " + ec.message();
    return context;
}
}  // namespace

// The initialisers depend on the order of the fields: tlsError must exist before ClientContext
// writes to it, and tls must be built before, and destroyed after, the stream that uses it.
FramedLink::FramedLink(asio::io_context& io, std::uint32_t maxFrameSize, const std::string& caFile, Handlers h)
    : tls(ClientContext(caFile, tlsError)),
      stream(tcp::socket(io), tls.get()),
      resolver(io),
      decoder(maxFrameSize),
      handlers(std::move(h)) {}

void FramedLink::Open(const std::string& host, std::uint16_t port) {
    if (!tlsError.empty()) {
        // Later, as every other failure: the owner may not expect its handler inside Open.
        return asio::post(resolver.get_executor(), [self = shared_from_this()] { self->Fail(self->tlsError); });
    }
    resolver.async_resolve(host, std::to_string(port), [self = shared_from_this(), host](
                                                           boost::system::error_code ec, tcp::resolver::results_type results) {
        if (self->closed) return;
        if (ec) return self->Fail("resolve: " + ec.message());
        // Tries the resolved addresses in turn until one accepts.
        asio::async_connect(self->stream.Socket(), results, [self, host](boost::system::error_code error, const tcp::endpoint&) {
            if (self->closed) return;
            if (error) return self->Fail("connect: " + error.message());
            // Without the option small frames may only be delayed, so a failure to set it does not
            // end the link.
            boost::system::error_code ignored;
            self->stream.Socket().set_option(tcp::no_delay(true), ignored);
            self->Connected(host);
        });
    });
}

void FramedLink::Connected(const std::string& host) {
    if (auto* secure = stream.Tls()) {
        // The chain check alone would accept a certificate that the same authority issued for
        // another host.
        secure->set_verify_callback(ssl::host_name_verification(host));
        // Names only: a server name may not be an address.
        boost::system::error_code notAddress;
        asio::ip::make_address(host, notAddress);
        if (notAddress) SSL_set_tlsext_host_name(secure->native_handle(), host.c_str());
    }
    stream.Handshake(ssl::stream_base::client, [self = shared_from_this()](boost::system::error_code error) {
        if (self->closed) return;
        if (error) return self->Fail("tls handshake: " + error.message());
        self->up = true;
        self->Read();
        // Frames queued while connecting start before the connected handler runs, so whatever it
        // writes follows them.
        if (!self->outbox.empty() && !self->writing) self->WriteNext();
        if (self->handlers.connected) self->handlers.connected();
    });
}

void FramedLink::Read() {
    stream.ReadSome(asio::buffer(readBuffer), [self = shared_from_this()](boost::system::error_code ec, std::size_t size) {
        if (self->closed) return;
        if (ec) return self->Fail("read: " + ec.message());
        // One read may bring part of a frame or several frames; the decoder keeps the rest for the
        // next read.
        self->decoder.Feed(std::string_view(self->readBuffer.data(), size));
        // Tested again for each frame, since the payload handler may close the link.
        while (!self->closed) {
            auto payload = self->decoder.Next();
            if (!payload) break;
            self->handlers.payload(std::move(*payload));
        }
        if (self->closed) return;
        // Checked after the loop, so whole frames that came before a bad one are still delivered.
        if (self->decoder.Failed()) return self->Fail("bad frame: " + self->decoder.Error());
        self->Read();
    });
}

void FramedLink::Write(std::string frame) {
    if (closed) return;
    outbox.push_back(std::move(frame));
    if (up && !writing) WriteNext();
}

void FramedLink::WriteNext() {
    writing = true;
    // The buffer points into the front entry, so that entry stays queued until the write
    // completes. Adding to the end of a deque does not move it.
    stream.Write(asio::buffer(outbox.front()), [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
        self->writing = false;
        if (self->closed) return;
        if (ec) return self->Fail("write: " + ec.message());
        self->outbox.pop_front();
        if (!self->outbox.empty()) self->WriteNext();
    });
}

// Steps still pending run later, see the flag and return. Frames left in the queue are not sent.
void FramedLink::Close() {
    if (closed) return;
    closed = true;
    resolver.cancel();
    stream.Close();
}

// Closing first makes the lost handler run at most once, and lets it find the link already closed.
void FramedLink::Fail(const std::string& why) {
    if (closed) return;
    Close();
    // A copy: the handler may destroy the owner, and with it these handlers.
    auto lost = handlers.lost;
    if (lost) lost(why);
}

}  // namespace backend
