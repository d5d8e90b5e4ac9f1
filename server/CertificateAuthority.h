#pragma once
// The server's own TLS material in its data folder: a private CA (ca.pem,
// ca-key.pem) made on first start, and a server certificate for 127.0.0.1,
// localhost, ::1 and the address the server listens on, signed by it
// (server.pem, server-key.pem). The game trusts ca.pem only when told to
// (its --ca flag). Keys are written 0600. A server certificate that is
// missing, broken, near its end or does not name the address is issued
// again from the same CA, so a client keeps trusting the folder's ca.pem.
// The CA itself is never replaced behind the operator's back: a CA file or
// key that does not load, or only one of the two, stops the server.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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
    // Creates what is missing; returns a line for the log per thing made or
    // worth a warning. Throws TlsError, naming the file, when the CA is
    // unusable. `address`: the address the server listens on.
    static std::vector<std::string> Ensure(const std::filesystem::path& dir, const std::string& address);
};

}  // namespace morvelith::server
