#pragma once
// The server's own TLS material in its data folder: a private CA (ca.pem,
// ca-key.pem) made on first start, and a server certificate for 127.0.0.1,
// localhost and ::1 signed by it (server.pem, server-key.pem). The game
// trusts ca.pem only when told to (its --ca flag). Keys are written 0600.
// A server certificate that is missing or near its end is issued again from
// the same CA, so a client keeps trusting the folder's ca.pem.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace morvelith::server {

struct TlsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CertificateAuthority {
public:
    struct Files {
        std::filesystem::path caCert, caKey, serverCert, serverKey;
    };
    static Files FilesIn(const std::filesystem::path& dir);
    // Creates what is missing; returns a line for the log when something was made.
    static std::string Ensure(const std::filesystem::path& dir);
};

}  // namespace morvelith::server
