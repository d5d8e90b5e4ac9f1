// One HTTP request on one curl handle: checks the request against the
// client's rules, sets the handle up with the fixed safety options, collects
// status, headers and body within the caps, and turns curl's outcome into a
// Response. Used by the frame-driven client and by the blocking form.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include <curl/curl.h>

#include "engine/net/Http.h"
#include "engine/net/detail/HttpSettings.h"

namespace engine::net::detail {

class Transfer {
public:
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    explicit Transfer(Request request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Checks the request and readies the handle. False when it must not be
    // sent; the response then holds the failure.
    bool Prepare(const HttpSettings& settings);
    // The blocking form: the transfer ends as cancelled once `epoch`
    // differs from the value it had here.
    void CancelWhenChanged(const std::atomic<uint64_t>* epoch);

    CURL* handle() const { return easy_; }
    // Reads the outcome of the finished transfer into the response.
    void Finish(CURLcode code);
    void Fail(Failure failure, const std::string& what);
    Response TakeResponse() { return std::move(response_); }

    // How error texts name the request: method and address, without the
    // query (which may carry ids).
    std::string Describe() const;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool CheckAddress();

    Request request_;
    Response response_;
    CURL* easy_ = nullptr;
    CURLU* url_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string scheme_, host_;
    bool loopback_ = false;
    bool tooLarge_ = false;
    bool blockedAddress_ = false;
    size_t headerBytes_ = 0;
    const std::atomic<uint64_t>* cancelEpoch_ = nullptr;
    uint64_t epochAtStart_ = 0;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::net::detail
