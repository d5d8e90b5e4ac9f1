/*
 * Prepare makes the folder first, since the later steps write into it, then the two configuration
 * files, then the TLS material. A step that finds its result in place adds no line, so a complete
 * folder returns an empty list. An exception leaves the finished steps in place for the next run.
 */
#include "server/DataDir.h"

#include <sys/stat.h>

#include <stdexcept>

#include "server/CertificateAuthority.h"

namespace morvelith::server {

namespace fs = std::filesystem;

std::vector<std::string> DataDir::Prepare(const std::string& defaultGameConfig,
                                          const std::string& defaultServerConfig) const {
    std::vector<std::string> made;
    std::error_code ec;
    if (!fs::exists(root_, ec)) {
        fs::create_directories(root_, ec);
        if (ec) throw std::runtime_error(root_.string() + ": cannot create: " + ec.message());
        ::chmod(root_.c_str(), 0700);
        made.push_back("created " + root_.string());
    } else if (!fs::is_directory(root_, ec)) {
        throw std::runtime_error(root_.string() + ": not a folder");
    }
    auto copy = [&](const std::string& from, const fs::path& to) {
        if (fs::exists(to, ec)) return;
        // Copying under another name keeps a broken-off copy from being taken for the finished
        // file at the next start.
        fs::path tmp = to;
        tmp += ".tmp";
        fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(tmp, to, ec);
        if (ec) throw std::runtime_error(to.string() + ": cannot copy from " + from + ": " + ec.message());
        made.push_back("copied " + from + " to " + to.string());
    };
    copy(defaultGameConfig, GameConfig());
    copy(defaultServerConfig, ServerConfig());
    std::string tls = CertificateAuthority::Ensure(root_);
    if (!tls.empty()) made.push_back(tls);
    return made;
}

}  // namespace morvelith::server
