#pragma once
// How many new players one client address may make: a token bucket per
// address (an IPv6 address counts by its /64, which one subscriber usually
// holds whole), on the server's clock. Kept in this process only: behind a
// balancer each process holds its own buckets, so N processes let N times
// the burst through.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace morvelith::server {

class NewPlayerGate {
public:
    NewPlayerGate(int64_t burst, int64_t perHour) : burst_(burst), perHour_(perHour) {}
    // True, and one token taken, when `address` may make a new player now.
    bool Admit(std::string_view address, int64_t nowMs);

    // The bucket an address counts in.
    static std::string BucketKey(std::string_view address);

private:
    struct Bucket {
        double tokens = 0;
        int64_t ms = 0;
    };
    double Refilled(const Bucket& b, int64_t nowMs) const;

    static constexpr size_t kMaxBuckets = 100'000;
    const int64_t burst_, perHour_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace morvelith::server
