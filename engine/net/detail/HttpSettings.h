// The process-wide trust settings every HTTP transfer reads when it starts.
// Any thread: the worker-thread form reads them too.
#pragma once
#include <memory>
#include <string>

namespace engine::net::detail {

struct HttpSettings {
    // With an extra CA: the roots file's certificates followed by the extra
    // CA's, handed to curl as one bundle (a bundle given in memory replaces
    // curl's CA file, so the roots must be in it). Null without one.
    std::shared_ptr<const std::string> caBundle;
    std::string rootsFile;  // tests only: stands in for the system roots
    bool offline = false;   // every request is refused before it is sent

    static HttpSettings Snapshot();
    static void SetExtraCaPem(std::shared_ptr<const std::string> pem);
    static void SetOffline(bool offline);
    // Tests prove that the extra CA adds to the roots instead of replacing
    // them with a roots file of their own; empty restores the system's.
    static void SetRootsFileForTests(std::string path);
};

}  // namespace engine::net::detail
