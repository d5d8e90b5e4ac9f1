#include "server/CertificateAuthority.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace morvelith::server {
namespace {

namespace fs = std::filesystem;

// The release function is part of the type, so the deleter has no state and the pointers can be
// built from a raw pointer alone.
template <typename T, void (*F)(T*)>
struct Free {
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;

constexpr int kCaDays = 3650;
constexpr int kServerDays = 825;   // the longest that strict TLS clients accept
// Applies to both certificates: one issued for 825 days is replaced by the first Ensure after day
// 795.
constexpr int kRenewDays = 30;

[[noreturn]] void Fail(const std::string& what) { throw TlsError("TLS setup: " + what); }

Key NewKey() {
    Key k(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!k) Fail("key generation failed");
    return k;
}

// `value` is in OpenSSL's configuration syntax. The context supplies what it refers to: "hash" is
// computed from the public key of `cert`, and "keyid:always" takes the key identifier of `issuer`,
// so both must be set before the call.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail(std::string("certificate extension ") + value);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, int days) {
    Cert c(X509_new());
    // The field holds the version minus one: 2 means X.509 v3, which extensions require.
    X509_set_version(c.get(), 2);
    BIGNUM* serial = BN_new();
    // At most 127 bits keep the serial positive within 16 bytes, and random values need no stored
    // counter to differ between reissues.
    BN_rand(serial, 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(c.get()));
    BN_free(serial);
    // Starting an hour back lets a client whose clock runs a little behind accept the new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), static_cast<long>(days) * 24 * 3600);
    X509_set_pubkey(c.get(), key);
    X509_NAME* name = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Morvelith development"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return c;
}

// Written beside the target and renamed over it: a reader sees the old file or
// the whole new one, with the mode set before any byte is in it.
void WriteFile(const fs::path& path, const std::string& data, mode_t mode) {
    fs::path tmp = path;
    tmp += ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL makes the open fail if the name exists again after the unlink, so no foreign file or
    // link is written through.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) Fail("cannot write " + tmp.string());
    // The umask can narrow the mode given to open, so fchmod sets it exactly. A short write counts
    // as failure, and fsync puts the data on disk before the rename makes it visible.
    bool ok = ::fchmod(fd, mode) == 0 && ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()) &&
              ::fsync(fd) == 0;
    // close stands on the left so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Fail("cannot write " + path.string());
    }
}

std::string Pem(const std::function<int(BIO*)>& write) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!write(bio.get())) Fail("PEM encoding failed");
    char* data = nullptr;
    long len = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the BIO's own buffer, so the text is copied before the BIO is freed.
    return std::string(data, static_cast<size_t>(len));
}

void WriteKey(const fs::path& path, EVP_PKEY* key) {
    WriteFile(path, Pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); }),
              0600);
}

void WriteCert(const fs::path& path, X509* cert) {
    WriteFile(path, Pem([&](BIO* b) { return PEM_write_bio_X509(b, cert); }), 0644);
}

Cert ReadCert(const fs::path& path) {
    Bio bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return nullptr;
    return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

Key ReadKey(const fs::path& path) {
    Bio bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return nullptr;
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

bool NearEnd(X509* cert) {
    time_t limit = time(nullptr) + static_cast<time_t>(kRenewDays) * 24 * 3600;
    // The result is also negative for a date already past, so expired certificates count as near
    // their end.
    return X509_cmp_time(X509_get0_notAfter(cert), &limit) < 0;
}

}  // namespace

CertificateAuthority::Files CertificateAuthority::FilesIn(const fs::path& dir) {
    return {dir / "ca.pem", dir / "ca-key.pem", dir / "server.pem", dir / "server-key.pem"};
}

std::vector<std::string> CertificateAuthority::Ensure(const fs::path& dir, const std::string& address) {
    Files f = FilesIn(dir);
    std::vector<std::string> notes;
    std::error_code ec;
    bool haveCert = fs::exists(f.caCert, ec), haveKey = fs::exists(f.caKey, ec);
    Cert ca;
    Key caKey;
    if (!haveCert && !haveKey) {
        caKey = NewKey();
        ca = NewCert(caKey.get(), "Morvelith local development CA", kCaDays);
        X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
        AddExt(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExt(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExt(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
        if (!X509_sign(ca.get(), caKey.get(), EVP_sha256())) Fail("signing the CA");
        WriteKey(f.caKey, caKey.get());
        WriteCert(f.caCert, ca.get());
        fs::remove(f.serverCert);  // issued by a CA that is gone
        notes.push_back("created a new CA in " + f.caCert.string());
    } else {
        // Every client holding this CA would fail TLS with a new one: the
        // operator decides.
        const std::string remedy = ": restore it, or remove " + f.caCert.filename().string() + " and " +
                                   f.caKey.filename().string() + " to make a new CA (clients must then trust the new " +
                                   f.caCert.filename().string() + ")";
        if (!haveCert) Fail(f.caCert.string() + " is missing beside " + f.caKey.string() + remedy);
        if (!haveKey) Fail(f.caKey.string() + " is missing beside " + f.caCert.string() + remedy);
        ca = ReadCert(f.caCert);
        if (!ca) Fail(f.caCert.string() + " does not load (not a whole PEM certificate)" + remedy);
        caKey = ReadKey(f.caKey);
        if (!caKey) Fail(f.caKey.string() + " does not load (not a whole PEM key)" + remedy);
        if (X509_check_private_key(ca.get(), caKey.get()) != 1)
            Fail(f.caKey.string() + " is not the key of " + f.caCert.string() + remedy);
        time_t now = time(nullptr);
        if (X509_cmp_time(X509_get0_notAfter(ca.get()), &now) < 0) Fail(f.caCert.string() + " has expired" + remedy);
        if (NearEnd(ca.get())) notes.push_back("warning: " + f.caCert.string() + " ends within " +
                                               std::to_string(kRenewDays) + " days");
    }
    ::chmod(f.caKey.c_str(), 0600);

    Cert server = ReadCert(f.serverCert);
    Key serverKey = ReadKey(f.serverKey);
    bool valid = server && serverKey && X509_check_private_key(server.get(), serverKey.get()) == 1 &&
                 X509_verify(server.get(), caKey.get()) == 1 && !NearEnd(server.get()) &&
                 X509_check_ip_asc(server.get(), address.c_str(), 0) == 1;
    if (!valid) {
        std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
        if (address != "127.0.0.1" && address != "::1") names += ",IP:" + address;
        serverKey = NewKey();
        server = NewCert(serverKey.get(), "localhost", kServerDays);
        X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
        AddExt(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
        AddExt(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExt(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
        AddExt(server.get(), ca.get(), NID_subject_alt_name, names.c_str());
        AddExt(server.get(), ca.get(), NID_subject_key_identifier, "hash");
        AddExt(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
        if (!X509_sign(server.get(), caKey.get(), EVP_sha256())) Fail("signing the server certificate");
        WriteKey(f.serverKey, serverKey.get());
        WriteCert(f.serverCert, server.get());
        notes.push_back("issued a new server certificate " + f.serverCert.string() + " for " + names);
    }
    ::chmod(f.serverKey.c_str(), 0600);
    return notes;
}

}  // namespace morvelith::server
