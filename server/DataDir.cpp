/*
 * Sets up the data folder in order and collects a log line for each change. The folder and its
 * permissions come first, before anything is written into it, then the two configuration copies,
 * then the certificates. A step that fails throws and leaves the earlier ones in place; a later
 * start skips the files already copied.
 */
#include "server/DataDir.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "server/CertificateAuthority.h"

namespace morvelith::server {

namespace fs = std::filesystem;

std::vector<std::string> DataDir::Prepare(const std::string& defaultGameConfig,
                                          const std::string& defaultServerConfig, const std::string& address) const {
    std::vector<std::string> made;
    std::error_code ec;
    if (!fs::exists(root_, ec)) {
        fs::create_directories(root_, ec);
        if (ec) throw std::runtime_error(root_.string() + ": cannot create: " + ec.message());
        ::chmod(root_.c_str(), 0700);
        made.push_back("created " + root_.string());
    } else if (!fs::is_directory(root_, ec)) {
        throw std::runtime_error(root_.string() + ": not a folder");
    } else {
        struct stat st {};
        if (::stat(root_.c_str(), &st) != 0) throw std::runtime_error(root_.string() + ": cannot be read");
        // Any permission bit for group or others counts: 0755 & 077 is 055, so such a folder is
        // changed and logged as "from 0755 to 0700".
        if ((st.st_mode & 077) != 0) {
            // It holds the CA key and the store.
            if (::chmod(root_.c_str(), 0700) != 0) throw std::runtime_error(root_.string() + ": cannot be made 0700");
            char was[8];
            std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            made.push_back("tightened " + root_.string() + " from " + was + " to 0700");
        }
    }
    auto copy = [&](const std::string& from, const fs::path& to) {
        if (fs::exists(to, ec)) return;
        // The copy goes to a .tmp name and is renamed within the same folder, so a half-written
        // file never takes the final name, where the test above would keep it at every later
        // start.
        fs::path tmp = to;
        tmp += ".tmp";
        fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(tmp, to, ec);
        if (ec) throw std::runtime_error(to.string() + ": cannot copy from " + from + ": " + ec.message());
        made.push_back("copied " + from + " to " + to.string());
    };
    copy(defaultGameConfig, GameConfig());
    copy(defaultServerConfig, ServerConfig());
    for (auto& line : CertificateAuthority::Ensure(root_, address)) made.push_back(std::move(line));
    return made;
}

}  // namespace morvelith::server
