#pragma once
// Replies of the routes that are not a player's request, and the guard
// around their store work: a lost race or a store that is down is answered
// busy, anything else a plain 500, never a server that dies.
#include <exception>
#include <string>
#include <utility>

#include "server/Store.h"
#include "server/routes/Route.h"

namespace morvelith::server {

inline HttpReply TextReply(int status, std::string body, std::string logResult) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/plain; charset=utf-8";
    r.logResult = std::move(logResult);
    return r;
}

inline HttpReply JsonReply(std::string body, std::string logResult) {
    HttpReply r;
    r.body = std::move(body);
    r.logResult = std::move(logResult);
    return r;
}

// A refusal of what the client sent: the reason (member names, never values)
// as the body and in the log.
inline HttpReply Refused(int status, const std::string& why) { return TextReply(status, why, "refused: " + why); }

template <typename Work>
HttpReply Guarded(Work&& work) {
    try {
        return work();
    } catch (const StoreError& e) {
        return TextReply(503, "store busy, try again", std::string("store error: ") + e.what());
    } catch (const std::exception& e) {
        return TextReply(500, "server error", std::string("error: ") + e.what());
    }
}

}  // namespace morvelith::server
