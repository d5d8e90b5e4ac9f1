/*
 * Generates keys and certificates by running the openssl program as a child process, each step
 * leaving files in one folder that the next step reads. The constructor makes the folder, MakeCa
 * writes a self-signed pair, and MakeServer needs that pair on disk to sign a server certificate.
 * A child that fails comes back as false.
 */
#include "tests/support/TestCertificates.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

extern char** environ;

namespace testsupport {

namespace {

// Runs openssl with these arguments (no shell), quietly; true on success.
bool OpenSsl(std::vector<std::string> args) {
    args.insert(args.begin(), "openssl");
    // These pointers refer into the strings of args, so args must not change after this point. The
    // list ends with a null pointer, as the spawn call requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "openssl", &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsAddress(const std::string& name) {
    unsigned char buf[16];
    return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

}  // namespace

TestCertificates::TestCertificates(std::string dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
}

bool TestCertificates::MakeCa(const std::string& name) {
    return OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", Key(name), "-out", Pem(name), "-days", "2", "-subj", "/CN=Morvelith test " + name,
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool TestCertificates::MakeServer(const std::string& name, const std::string& ca,
                                  const std::vector<std::string>& names) {
    const std::string csr = dir_ + "/" + name + ".csr", ext = dir_ + "/" + name + ".ext";
    std::string san;
    for (auto& n : names) san += (san.empty() ? "" : ",") + std::string(IsAddress(n) ? "IP:" : "DNS:") + n;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(ext) << "subjectAltName=" << san << "\nbasicConstraints=CA:FALSE\n"
                       << "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"
                       << "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid,issuer\n";
    // The common name is the first entry, so names must not be empty. Signing runs only if the
    // request was made.
    return OpenSsl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    Key(name), "-out", csr, "-subj", "/CN=" + names.front()}) &&
           OpenSsl({"x509", "-req", "-in", csr, "-CA", Pem(ca), "-CAkey", Key(ca), "-CAcreateserial", "-CAserial",
                    dir_ + "/" + ca + ".srl", "-out", Pem(name), "-days", "2", "-extfile", ext});
}

}  // namespace testsupport
