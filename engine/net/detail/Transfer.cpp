/*
 * Carries one HTTP request through a curl easy handle, from checking it to turning curl's result
 * into a Response. Prepare refuses what is not allowed and sets up the handle; while the transfer
 * runs, curl calls back into the static functions, which collect headers and body and can stop it;
 * Finish then maps the result code to a failure and a text. The callbacks return only a stop
 * signal, so they leave the reason in members that Finish reads. The curl handle points into this
 * object, which must stay in place until the handle is released.
 */
#include "engine/net/detail/Transfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/net/detail/CurlGlobal.h"

#if LIBCURL_VERSION_NUM < 0x075500
#error "curl 7.85 or newer is needed (CURLOPT_PROTOCOLS_STR)"
#endif

namespace engine::net::detail {

namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// RFC 9110 token characters (method and header names).
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c))) return false;
    return true;
}

bool IsLoopbackHost(const std::string& host) {
    if (Lower(host) == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, bare.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The same test on the address about to be connected to; a family other than IPv4 and IPv6 counts
// as not loopback.
bool IsLoopbackAddress(const sockaddr* a) {
    if (a->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr) >> 24) == 127;
    if (a->sa_family == AF_INET6) return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr);
    return false;
}

// Copies the part and frees curl's own string. A part that is absent gives an empty string, as the
// port does when the address names none.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string s(text);
    curl_free(text);
    return s;
}

}  // namespace

Transfer::Transfer(Request request) : request_(std::move(request)) {}

Transfer::~Transfer() {
    // The handle goes first, because it still refers to the header list and the parsed address.
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
    if (url_) curl_url_cleanup(url_);
}

std::string Transfer::Describe() const {
    std::string where = "an address that does not parse";
    if (url_) {
        // Rebuilt from the parsed address: no user name or password in logs.
        std::string port = UrlPart(url_, CURLUPART_PORT);
        std::string path = UrlPart(url_, CURLUPART_PATH);
        where = scheme_ + "://" + host_ + (port.empty() ? "" : ":" + port) + path;
    }
    return request_.method + " " + where;
}

void Transfer::Fail(Failure failure, const std::string& what) {
    response_.failure = failure;
    response_.error = Describe() + ": " + what;
}

// Parses the address once and applies the scheme rules to the parsed parts. It also fills scheme_,
// host_ and loopback_, on which the error texts, the proxy setting and the socket check depend.
bool Transfer::CheckAddress() {
    url_ = curl_url();
    if (!url_) {
        Fail(Failure::Transport, "out of memory");
        return false;
    }
    if (CURLUcode rc = curl_url_set(url_, CURLUPART_URL, request_.url.c_str(), 0); rc != CURLUE_OK) {
        curl_url_cleanup(url_);
        // Cleared before Fail, so that Describe falls back to its fixed wording instead of reading
        // parts of an address that failed to parse.
        url_ = nullptr;
        Fail(Failure::Refused, std::string("not a valid address (") + curl_url_strerror(rc) + ")");
        return false;
    }
    scheme_ = Lower(UrlPart(url_, CURLUPART_SCHEME));
    host_ = UrlPart(url_, CURLUPART_HOST);
    loopback_ = IsLoopbackHost(host_);
    if (scheme_ != "https" && scheme_ != "http") {
        Fail(Failure::Refused, "only http and https addresses are allowed");
        return false;
    }
    if (scheme_ == "http" && !loopback_) {
        Fail(Failure::Refused, "plain http is only allowed to loopback addresses; use https");
        return false;
    }
    return true;
}

// Returns false with the failure already in the response; the handle may then be missing, so the
// transfer must not be run or finished.
bool Transfer::Prepare(const HttpSettings& settings) {
    EnsureCurl();
    std::string method = request_.method;
    for (char& c : method) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Set before the address check, since its error texts begin with the method. An invalid one
    // becomes "?", which keeps the raw text out of messages and is refused further down.
    request_.method = IsToken(method) ? method : "?";
    if (!CheckAddress()) return false;
    if (settings.offline) {
        Fail(Failure::Refused, "offline: no request leaves the process");
        return false;
    }
    if (request_.method == "?") {
        Fail(Failure::Refused, "not a valid method");
        return false;
    }
    if (request_.timeoutMs <= 0) {
        Fail(Failure::Refused, "the time-out must be positive");
        return false;
    }
    bool hasContentType = false;
    for (auto& [name, value] : request_.headers) {
        // The explicit length of 3 makes the zero byte part of the search set. A line break in a
        // value would start a header of its own.
        if (!IsToken(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            Fail(Failure::Refused, "not a valid header \"" + name + "\"");
            return false;
        }
        // "Name;" is curl's form for a header with an empty value.
        headers_ = curl_slist_append(headers_, (value.empty() ? name + ";" : name + ": " + value).c_str());
        hasContentType |= Lower(name) == "content-type";
    }
    // A POST counts as having a body even when it is empty, so it goes out with a length of zero.
    const bool hasBody = !request_.body.empty() || request_.method == "POST";
    if (hasBody) {
        headers_ = curl_slist_append(headers_, "Expect:");  // no 100-continue round trip
        // curl would claim a form; a body without a stated type goes without one.
        if (!hasContentType) headers_ = curl_slist_append(headers_, "Content-Type:");
    }

    easy_ = curl_easy_init();
    if (!easy_) {
        Fail(Failure::Transport, "out of memory");
        return false;
    }
    CURL* e = easy_;
    curl_easy_setopt(e, CURLOPT_CURLU, url_);  // exactly the address checked above
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(request_.timeoutMs));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);

    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // Replaces curl's default CA file. If a bundle is set too, it takes precedence, and it already
    // contains these roots.
    if (!settings.rootsFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.rootsFile.c_str());
    if (settings.caBundle) {
        // curl takes its own copy, so the settings passed in need not outlive this call.
        curl_blob blob{const_cast<char*>(settings.caBundle->data()), settings.caBundle->size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (loopback_) curl_easy_setopt(e, CURLOPT_PROXY, "");  // never through a proxy
    // A second fence for plain http: whatever a name resolves to, only a
    // loopback address is connected to.
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);

    if (request_.method == "GET" && !hasBody) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (request_.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // POST needs no custom name because setting the post fields already selects it. A GET with
        // a body also comes here and keeps its name this way.
        if (request_.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
        if (hasBody) {
            // The size is given explicitly so that zero bytes in the body are sent too. curl does
            // not copy the data, so request_.body must stay unchanged until the transfer ends.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, request_.body.data());
        }
    }
    if (headers_) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_);

    // Lets curl give up as soon as the announced length is over the limit; OnBody covers replies
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request_.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    return true;
}

// Call after a successful Prepare; without a handle it does nothing. The value is noted here, so
// only later changes cancel. curl calls the progress function only with NOPROGRESS switched off.
void Transfer::CancelWhenChanged(const std::atomic<uint64_t>* epoch) {
    if (!easy_) return;
    cancelEpoch_ = epoch;
    epochAtStart_ = epoch->load();
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
}

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Checked before appending, so the stored body stays within the limit: with 4000 bytes held
    // and a limit of 4095, a piece of 96 is rejected whole.
    if (t->response_.body.size() + n > t->request_.maxResponseBytes) {
        t->tooLarge_ = true;
        return 0;  // anything but n ends the transfer
    }
    t->response_.body.append(data, n);
    return n;
}

size_t Transfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Counts raw bytes and is not reset between responses, so a long run of interim replies also
    // reaches the limit.
    t->headerBytes_ += n;
    if (t->headerBytes_ > kMaxHeaderBytes) {
        t->tooLarge_ = true;
        return 0;
    }
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t->response_.headers.clear();  // a new response (after an interim 1xx)
        return n;
    }
    const size_t colon = line.find(':');
    // Skips the blank line that ends the headers and lines without a name. They still return n,
    // since another value would end the transfer.
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // Stored in order of arrival with duplicates kept: "X-Reply:  yes" gives the name "X-Reply"
    // and the value "yes".
    t->response_.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return n;
}

curl_socket_t Transfer::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(self);
    if (t->scheme_ != "https" && !IsLoopbackAddress(&address->addr)) {
        // curl reports the bad socket as a failed connection; this flag lets Finish call it a
        // refusal instead.
        t->blockedAddress_ = true;
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
}

int Transfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    // A value other than 0 makes curl abort. Any difference from the noted value counts, whichever
    // way it moved.
    return t->cancelEpoch_ && t->cancelEpoch_->load() != t->epochAtStart_ ? 1 : 0;
}

// Call once curl has ended the transfer, with its result code. Status stays 0 if no reply came,
// and the body received so far is kept on failure.
void Transfer::Finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response_.status = int(status);
    // The buffer holds the more precise text but can be empty; the general text for the code then
    // takes its place.
    std::string detail = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    switch (code) {
        case CURLE_OK:
            // Anything below 400 is a success, including redirects, which are not followed.
            if (status >= 400) Fail(Failure::HttpStatus, "HTTP status " + std::to_string(status));
            return;
        case CURLE_OPERATION_TIMEDOUT:
            Fail(Failure::Timeout, "timed out after " + std::to_string(request_.timeoutMs) + " ms");
            return;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            Fail(Failure::Resolve, "name lookup failed (" + detail + ")");
            return;
        case CURLE_COULDNT_CONNECT:
            if (blockedAddress_)
                Fail(Failure::Refused, "plain http is only allowed to loopback addresses");
            else
                Fail(Failure::Connect, "could not connect (" + detail + ")");
            return;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            Fail(Failure::Tls, "TLS failure (" + detail + ")");
            return;
        case CURLE_FILESIZE_EXCEEDED:
            Fail(Failure::TooLarge, "reply larger than " + std::to_string(request_.maxResponseBytes) + " bytes");
            return;
        case CURLE_WRITE_ERROR:
            // Both writing callbacks end in this code. The header count tells which limit was hit;
            // without the flag it is a general transport failure.
            if (tooLarge_) {
                Fail(Failure::TooLarge, headerBytes_ > kMaxHeaderBytes
                                            ? "reply headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes"
                                            : "reply larger than " + std::to_string(request_.maxResponseBytes) + " bytes");
                return;
            }
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            Fail(Failure::Cancelled, "cancelled");
            return;
        default: break;
    }
    Fail(Failure::Transport, detail);
}

}  // namespace engine::net::detail
