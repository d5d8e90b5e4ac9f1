#pragma once
// The server's data folder. On first start it is created (owner only) with
// the CA and server certificate, GameConfig.json and server-config.json
// copied from the shipped defaults; files already there are kept, so a
// developer's edits survive restarts.
#include <filesystem>
#include <string>
#include <vector>

namespace morvelith::server {

class DataDir {
public:
    explicit DataDir(std::filesystem::path root) : root_(std::move(root)) {}

    // Throws std::runtime_error naming the file that could not be made.
    // Returns one log line per file it created.
    std::vector<std::string> Prepare(const std::string& defaultGameConfig, const std::string& defaultServerConfig) const;

    std::filesystem::path GameConfig() const { return root_ / "GameConfig.json"; }
    std::filesystem::path ServerConfig() const { return root_ / "server-config.json"; }
    std::filesystem::path SqliteFile() const { return root_ / "morvelith.sqlite"; }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace morvelith::server
