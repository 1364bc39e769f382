/*
 * Builds the server's TLS context from a certificate and key on disk, making the pair first when
 * both are absent. The pair is made and signed in memory before anything is written, and the key
 * file is written before the certificate. Failures leave as exceptions through Fail, and the smart
 * pointers free the key and certificate on the way out.
 */
#include "server/net/Tls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <system_error>

#include <boost/asio/ip/address.hpp>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace server::net {
namespace {
constexpr long kValidDays = 825;

// The free function is a template argument, so the deleter carries no state and the pointers need
// no deleter passed to them.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("tls: " + what); }

// The certificate stands as both issuer and subject in the context, as fits a self-signed one.
// X509_add_ext stores a copy, so the local extension is freed on success and on failure, before
// Fail can throw.
void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) Fail("could not build a certificate extension");
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    if (!added) Fail("could not add a certificate extension");
}

// Builds the list in OpenSSL's own text syntax: host "lan-box" adds ",DNS:lan-box", and a literal
// address adds an IP entry. An unspecified address names no reachable host and adds nothing. A
// name with a comma, colon or newline is left out, since it would be read as syntax.
std::string AltNames(const std::string& host) {
    std::string names = "DNS:localhost,IP:127.0.0.1";
    boost::system::error_code error;
    auto address = boost::asio::ip::make_address(host, error);
    if (!error) {
        if (!address.is_unspecified() && host != "127.0.0.1") names += ",IP:" + host;
    } else if (!host.empty() && host != "localhost" && host.find_first_of(",:\n") == std::string::npos) {
        names += ",DNS:" + host;
    }
    return names;
}

// Opens for writing only when the file does not exist yet, with the given mode.
std::FILE* CreateExclusive(const std::filesystem::path& path, mode_t mode) {
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // create the file. The mode applies from creation, so the key is at no moment readable by
    // others.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) Fail("cannot create " + path.string() + ": " + std::generic_category().message(errno));
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        Fail("cannot open " + path.string());
    }
    return file;
}

void WritePem(const std::filesystem::path& path, mode_t mode, const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = CreateExclusive(path, mode);
    const bool written = write(file);
    // fclose flushes the buffer, so a full disk may show up only here. It also runs after a failed
    // write, to release the file before it is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::filesystem::remove(path);
        Fail("cannot write " + path.string());
    }
}
}  // namespace

void WriteSelfSignedPair(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                         const std::string& host) {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) Fail("could not make a key");
    CertPtr cert(X509_new());
    if (!cert) Fail("could not make a certificate");
    // The version field counts from zero: 2 means X.509 v3, which the extensions below need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) Fail("no randomness for a serial number");
    serial[0] &= 0x7f;  // a positive serial number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    if (!number || !BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()))) {
        // BN_free accepts null, so this one branch serves both failures.
        BN_free(number);
        Fail("could not set a serial number");
    }
    BN_free(number);
    // Starting an hour in the past lets a client whose clock runs somewhat behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60 * 60);
    // 825 days are 71,280,000 seconds, which fits even a 32-bit long.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidDays * 24 * 60 * 60);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    const std::string common = host.empty() ? "localhost" : host;
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common.c_str()), -1,
                               -1, 0);
    // Issuer must equal subject in a self-signed certificate. The name is copied, so this has to
    // follow the CN entry.
    X509_set_issuer_name(cert.get(), name);
    // Its own authority: clients trust it by naming this very file as their CA file.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_alt_name, AltNames(host));
    // The signature covers the names, dates, key and extensions, so a change to them after this
    // point would invalidate it.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) Fail("could not sign the certificate");

    // Tested before the key is written, so a certificate already there does not leave a new,
    // unrelated key beside it. An existing key file is refused by the exclusive create in
    // WritePem.
    if (std::filesystem::exists(certFile)) Fail(certFile.string() + " exists already");
    WritePem(keyFile, 0600, [&](std::FILE* f) {
        // No cipher and no passphrase: the key is stored unencrypted, so the file's mode is what
        // guards it, and the server can load it unattended.
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    WritePem(certFile, 0644, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
}

std::shared_ptr<boost::asio::ssl::context> ServerTlsContext(const std::filesystem::path& certFile,
                                                            const std::filesystem::path& keyFile,
                                                            const std::string& host) {
    // With just one of the two files present nothing is generated; loading then fails with the
    // missing file's name.
    if (!std::filesystem::exists(certFile) && !std::filesystem::exists(keyFile))
        WriteSelfSignedPair(certFile, keyFile, host);
    namespace ssl = boost::asio::ssl;
    auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
    // The tls_server method negotiates the version; this sets TLS 1.2 as the lowest one accepted.
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_compression |
                         ssl::context::single_dh_use);
    boost::system::error_code error;
    context->use_certificate_chain_file(certFile.string(), error);
    if (error) Fail("cannot use the certificate " + certFile.string() + ": " + error.message());
    context->use_private_key_file(keyFile.string(), ssl::context::pem, error);
    if (error) Fail("cannot use the private key " + keyFile.string() + ": " + error.message());
    if (SSL_CTX_check_private_key(context->native_handle()) != 1) Fail("the private key does not match the certificate");
    return context;
}

}  // namespace server::net
