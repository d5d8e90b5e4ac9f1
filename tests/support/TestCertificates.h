// Certificates for HTTPS tests, made with the openssl command line in a
// folder of the test's own: a self-signed CA, and server certificates it
// signs for given host names and addresses. EC keys keep it quick.
//
//   testsupport::TestCertificates certs(dir);
//   certs.MakeCa("ca");
//   certs.MakeServer("server", "ca", {"localhost", "127.0.0.1"});
//   LoopbackHttpServer tls(certs.Pem("server"), certs.Key("server"));
#pragma once
#include <string>
#include <vector>

namespace testsupport {

class TestCertificates {
public:
    explicit TestCertificates(std::string dir);

    // <dir>/<name>.pem and <name>.key.
    bool MakeCa(const std::string& name);
    // Signed by the CA `ca`; `names` are DNS names or IP addresses.
    bool MakeServer(const std::string& name, const std::string& ca, const std::vector<std::string>& names);

    std::string Pem(const std::string& name) const { return dir_ + "/" + name + ".pem"; }
    std::string Key(const std::string& name) const { return dir_ + "/" + name + ".key"; }

private:
    std::string dir_;
};

}  // namespace testsupport
