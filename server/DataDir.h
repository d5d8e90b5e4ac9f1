#pragma once
// The server's data folder. On first start it is created (owner only) with
// the CA and server certificate, GameConfig.json and server-config.json
// copied from the shipped defaults; files already there are kept, so a
// developer's edits survive restarts. A folder others may read or enter is
// tightened to the owner alone.
#include <filesystem>
#include <string>
#include <vector>

namespace morvelith::server {

class DataDir {
public:
    explicit DataDir(std::filesystem::path root) : root_(std::move(root)) {}

    // Throws std::runtime_error naming the file that could not be made, and
    // TlsError when the CA is unusable. Returns one log line per thing it
    // made or changed. `address`: the one the server listens on.
    std::vector<std::string> Prepare(const std::string& defaultGameConfig, const std::string& defaultServerConfig,
                                     const std::string& address) const;

    std::filesystem::path GameConfig() const { return root_ / "GameConfig.json"; }
    std::filesystem::path ServerConfig() const { return root_ / "server-config.json"; }
    std::filesystem::path SqliteFile() const { return root_ / "morvelith.sqlite"; }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace morvelith::server
