/*
 * Keeps the process-wide HTTP settings behind one mutex and hands out copies, so a transfer works
 * on a consistent set even if another thread changes them. Changing the extra CA or the roots file
 * rebuilds the combined bundle at once; readers never build it themselves.
 */
#include "engine/net/detail/HttpSettings.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/net/detail/CurlGlobal.h"

namespace engine::net::detail {

namespace {

struct State {
    HttpSettings settings;
    std::shared_ptr<const std::string> extraCaPem;
};

std::mutex settingsMutex;
// Call with settingsMutex held, for as long as the reference is used.
State& Current() {
    static State* s = new State();  // read by worker threads until exit
    return *s;
}

// The CA file curl was built to trust (the system's bundle).
std::string SystemRootsFile() {
    EnsureCurl();
    std::string path;
    if (CURL* e = curl_easy_init()) {
        char* file = nullptr;
        if (curl_easy_getinfo(e, CURLINFO_CAINFO, &file) == CURLE_OK && file) path = file;
        curl_easy_cleanup(e);
    }
    return path;
}

void Rebuild(State& s) {
    if (!s.extraCaPem) {
        s.settings.caBundle = nullptr;
        return;
    }
    // The newline below keeps a roots file without a final line break from running into the extra
    // CA. Roots that cannot be opened are left out.
    const std::string roots = s.settings.rootsFile.empty() ? SystemRootsFile() : s.settings.rootsFile;
    std::ostringstream bundle;
    if (std::ifstream in(roots, std::ios::binary); in) bundle << in.rdbuf() << "\n";
    bundle << *s.extraCaPem;
    // A new string each time: snapshots taken earlier keep the old bundle alive and unchanged.
    s.settings.caBundle = std::make_shared<const std::string>(bundle.str());
}

}  // namespace

HttpSettings HttpSettings::Snapshot() {
    std::lock_guard lock(settingsMutex);
    return Current().settings;
}

void HttpSettings::SetExtraCaPem(std::shared_ptr<const std::string> pem) {
    std::lock_guard lock(settingsMutex);
    Current().extraCaPem = std::move(pem);
    Rebuild(Current());
}

void HttpSettings::SetOffline(bool offline) {
    std::lock_guard lock(settingsMutex);
    Current().settings.offline = offline;
}

void HttpSettings::SetRootsFileForTests(std::string path) {
    std::lock_guard lock(settingsMutex);
    Current().settings.rootsFile = std::move(path);
    Rebuild(Current());
}

}  // namespace engine::net::detail
