/*
 * Collects the parts of one HTTP request and then performs it as a single blocking transfer. The
 * setters only fill member fields, so they have to run before Start, which copies those fields
 * into an engine request. Start turns the outcome, whether a refused proxy, an exception, a
 * transfer failure or a status, into an HTTPResponse and passes it to Finish, which logs it and
 * calls the callback.
 */
#include "game/net/HTTPRequest.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/net/Http.h"

namespace VeskGames::Net {

namespace {
constexpr size_t kChunk = 2048;
}

HTTPRequest::HTTPRequest(std::string url, std::string method, int timeout, Callback callback)
    : url_(std::move(url)), method_(std::move(method)), timeout_(timeout), callback_(std::move(callback)) {
    // Start compares the method with "POST" and "HEAD" exactly, so "post" must become "POST" here
    // or its body would not be sent.
    std::transform(method_.begin(), method_.end(), method_.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
}

std::string HTTPRequest::PercentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        out += '%';
        // High four bits first, then the low four: '/' is 0x2F and gives "%2F". Letters and digits
        // are encoded too, so 'a' gives "%61".
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// Replaces the whole body, including form parts added earlier.
void HTTPRequest::SetPostBytes(std::string bytes) { body_ = std::move(bytes); }

void HTTPRequest::AddPostData(const std::string& key, const std::string& value) {
    // Only the value is encoded; the key goes in as given, so it must not contain "&" or "=".
    SetPostData(key + "=" + PercentEncode(value));
}

void HTTPRequest::SetPostData(const std::string& data) {
    if (!body_.empty()) body_ += '&';
    body_ += data;
}

void HTTPRequest::AddHeader(const std::string& key, const std::string& value) {
    // Names are compared case-sensitively; a repeated name overwrites its value and keeps its
    // place.
    for (auto& [k, v] : headers_)
        if (k == key) {
            v = value;
            return;
        }
    headers_.emplace_back(key, value);
}

void HTTPRequest::SetProxy(const std::string& host, int port) { proxy_ = engine::Concat(host, ":", port); }

void HTTPRequest::SetRange(long from, long to) { range_ = engine::Concat("bytes=", from, "-", to); }

void HTTPRequest::Start() {
    HTTPResponse response;
    if (!proxy_.empty()) {
        response.Error = "HTTPRequest: proxies are not supported (" + proxy_ + ")";
        engine::Log::Write(FailureLogType, response.Error);
        Finish(response);
        return;
    }
    engine::net::Request request;
    request.method = method_;
    request.url = url_;
    // A zero or negative timeout becomes 1 ms.
    request.timeoutMs = std::max(1, timeout_);
    for (auto& [k, v] : headers_) request.Header(k, v);
    if (!ContentType.empty()) request.Header("Content-Type", ContentType);
    if (!range_.empty()) request.Header("Range", range_);
    if (method_ == "POST") request.body = body_;

    engine::net::Response r;
    try {
        r = engine::net::Http::FetchBlocking(request);
    } catch (const std::exception& e) {
        response.Error = e.what();
        engine::Log::Write(FailureLogType, engine::Concat("HTTPRequest ", url_, ": ", e.what()));
        Finish(response);
        return;
    }
    response.StatusCode = r.status;
    if (r.failure == engine::net::Failure::Timeout) {
        engine::Log::Write(FailureLogType, engine::Concat("HTTPRequest ", url_, ": ", r.error));
        engine::Log::Write(FailureLogType, "HttpRequest  Time  Out ");
    } else if (!r.ok() && r.failure != engine::net::Failure::HttpStatus) {
        engine::Log::Write(FailureLogType, engine::Concat("HTTPRequest ", url_, ": ", r.error));
    }
    // HttpStatus is left out because the server did answer: the status code is reported and Error
    // stays unset.
    if (!r.ok() && r.failure != engine::net::Failure::HttpStatus) {
        response.Error = r.error;
    } else if (r.status == 200 || (r.status == 206 && !range_.empty())) {  // 206: the range asked for
        if (method_ == "HEAD") {
            const std::string* length = r.Header("Content-Length");
            response.bytes = length ? *length : "0";
        } else {
            response.bytes.reserve(r.body.size());
            // append stops at the end of the body, so 5000 bytes go over as 2048, 2048 and 904.
            for (size_t at = 0; at < r.body.size(); at += kChunk) response.bytes.append(r.body, at, kChunk);
        }
    }
    Finish(response);
}

void HTTPRequest::Finish(const HTTPResponse& response) {
    engine::Log::Info(
        engine::Format("Handle Http Callback, code:{0} content:{1}", response.StatusCode, response.GetResponseText()));
    if (!callback_) return;
    // A std::exception from the callback is logged here and does not reach the thread running
    // Start.
    try {
        callback_(response);
    } catch (const std::exception& e) {
        engine::Log::Exception(engine::Concat("HTTPRequest callback threw: ", e.what()));
    }
}

}  // namespace VeskGames::Net
