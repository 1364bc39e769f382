#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <boost/asio/ssl/context.hpp>

namespace server::net {

// Where the server's certificate and private key live (PEM). Empty paths: tls-cert.pem and
// tls-key.pem in the data folder.
struct TlsSettings {
    bool enabled = true;  // the API and HTTP channels
    bool relay = false;   // the relay's one-match tokens already guard it; TLS only when asked
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

// Writes a new self-signed certificate for host (an address or a name; localhost and 127.0.0.1
// are always covered too) and its private key, the key readable by its owner only. Refuses to
// replace either file.
void WriteSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                         const std::string& host);

// The server's TLS context from the pair; when neither file exists yet, a self-signed pair is
// made first, so a fresh install serves TLS with no step of its own. Throws when the pair
// cannot be read or does not match.
std::shared_ptr<boost::asio::ssl::context> ServerTlsContext(const std::filesystem::path& certFile,
                                                            const std::filesystem::path& keyFile,
                                                            const std::string& host);

}  // namespace server::net
