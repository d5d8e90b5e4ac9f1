// curl's process-wide set-up, done once before the first handle (any thread).
#pragma once
#include <curl/curl.h>

namespace engine::net::detail {

inline void EnsureCurl() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

}  // namespace engine::net::detail
