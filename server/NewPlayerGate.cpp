/*
 * Limits new players per address with token buckets in a map. Admit turns the address into a key,
 * finds or makes its bucket, refills it for the time passed and takes a token; one mutex covers
 * map and buckets.
 */
#include "server/NewPlayerGate.h"

#include <arpa/inet.h>

#include <algorithm>

namespace morvelith::server {

std::string NewPlayerGate::BucketKey(std::string_view address) {
    std::string text(address);
    in6_addr v6{};
    // Text that is not IPv6, such as plain IPv4, is its own key.
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, v6.s6_addr + 12, v4, sizeof v4);
        return v4;
    }
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char prefix[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &v6, prefix, sizeof prefix);
    return std::string(prefix) + "/64";
}

double NewPlayerGate::Refilled(const Bucket& b, int64_t nowMs) const {
    // An hour is 3.6e6 ms; a clock that steps back gains nothing.
    double gained = static_cast<double>(std::max<int64_t>(0, nowMs - b.ms)) * static_cast<double>(perHour_) / 3.6e6;
    return std::min(static_cast<double>(burst_), b.tokens + gained);
}

bool NewPlayerGate::Admit(std::string_view address, int64_t nowMs) {
    std::string key = BucketKey(address);
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        // A full bucket is as good as none: those go first when the map is
        // full, and a flood of addresses never grows it without bound.
        if (buckets_.size() >= kMaxBuckets) {
            std::erase_if(buckets_, [&](const auto& kv) { return Refilled(kv.second, nowMs) >= burst_; });
            // With no full bucket to drop, an arbitrary one goes.
            if (buckets_.size() >= kMaxBuckets) buckets_.erase(buckets_.begin());
        }
        it = buckets_.emplace(std::move(key), Bucket{static_cast<double>(burst_), nowMs}).first;
    }
    Bucket& b = it->second;
    b.tokens = Refilled(b, nowMs);
    b.ms = nowMs;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

}  // namespace morvelith::server
