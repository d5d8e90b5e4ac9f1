#pragma once
// The server's wall clock in Unix milliseconds. Tests running with --debug
// can move it forward to reach countdown ends without waiting.
#include <atomic>
#include <cstdint>

namespace morvelith::server {

class ServerClock {
public:
    int64_t NowMs() const;
    void Advance(int64_t seconds) { offsetMs_ += seconds * 1000; }

private:
    std::atomic<int64_t> offsetMs_{0};
};

}  // namespace morvelith::server
