// A plain HTTP request run on a worker thread (the error-report upload
// queues Start on its pool): a raw body or form fields (key=value joined by
// "&", every value byte percent-encoded), headers, a content type, a byte
// range. It goes through the engine's client, so TLS is verified, plain
// http reaches loopback only and redirects are not followed. The callback
// runs on the worker thread, after the line "Handle Http Callback, code:{0}
// content:{1}"; it must not touch game state. Status 200 hands over the
// body (for "HEAD" the content length as text); any other status its code
// and an empty body; a failure its text in Error.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "game/net/HTTPResponse.h"

namespace VeskGames::Net {

class HTTPRequest {
public:
    using Callback = std::function<void(const HTTPResponse&)>;

    // `method` is upper-cased; `timeout` in milliseconds.
    HTTPRequest(std::string url, std::string method, int timeout, Callback callback);

    void SetPostBytes(std::string bytes);
    void AddPostData(const std::string& key, const std::string& value);
    // Appends a preformatted part ("a=b&c=d") to the form.
    void SetPostData(const std::string& data);
    void AddHeader(const std::string& key, const std::string& value);
    // The engine's client goes through no proxy; a request given one fails
    // rather than silently going direct.
    void SetProxy(const std::string& host, int port);
    // Bytes from..to, inclusive.
    void SetRange(long from, long to);
    std::string ContentType;
    // The level of the lines a failed transfer logs. The error reporter's
    // own posts log theirs below error level, so a failing report does not
    // report itself.
    engine::LogType FailureLogType = engine::LogType::Error;

    // Blocks until done; call it on a worker thread.
    void Start();

    // Each byte of `value` as "%" and two upper-case hexadecimal digits.
    static std::string PercentEncode(const std::string& value);

    const std::string& Url() const { return url_; }
    const std::string& Method() const { return method_; }
    const std::string& Body() const { return body_; }

private:
    void Finish(const HTTPResponse& response);

    std::string url_;
    std::string method_;
    int timeout_;
    Callback callback_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string proxy_;
    std::string range_;
};

}  // namespace VeskGames::Net
