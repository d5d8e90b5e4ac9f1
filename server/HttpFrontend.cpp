// The only translation unit that sees Boost.Beast and Boost.Asio: they are
// heavy to compile, and nothing else needs them.
#include "server/HttpFrontend.h"

#include <arpa/inet.h>
#include <sched.h>
#include <sys/resource.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/CertificateAuthority.h"
#include "server/ServerLog.h"

namespace morvelith::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The parser counts the whole request head against this, and ParseHeader answers 431 once it is
// passed.
constexpr size_t kHeaderLimit = 8 * 1024;
// What a connection buffers at most before its parser takes it: a header
// (limited above) or a chunk's size line.
constexpr size_t kMaxBuffered = 64 * 1024;
// Read size for headers, TLS records and the drain after a refusal. Write also uses it as the
// largest reply buffer a connection keeps between requests.
constexpr size_t kReadChunk = 4 * 1024;
constexpr size_t kBodyChunk = 16 * 1024;
constexpr auto kWriteTimeout = std::chrono::seconds(10);
// After SIGTERM: replies in flight get this long, then every connection closes.
constexpr auto kStopGrace = milliseconds(1500);
// After a refusal, what the client still sends is read and dropped this
// long, so its unread bytes do not reset the connection before it reads
// the answer.
constexpr auto kLinger = milliseconds(500);
// Whichever comes first, this many bytes or the kLinger deadline, ends the drain.
constexpr size_t kLingerBytes = 256 * 1024;
constexpr size_t kProxyLineMax = 107;  // the longest PROXY v1 line, CRLF included

std::string_view Sv(beast::string_view s) { return {s.data(), s.size()}; }

// Steady-clock ticks as a plain integer, so that the time fits the atomic lastActive_. They serve
// for comparing ages within this process only.
int64_t NowTicks() { return Clock::now().time_since_epoch().count(); }

std::string Seconds(int ms) { return std::to_string(ms / 1000) + " s"; }

// "PROXY TCP4 <client> <proxy> <client port> <proxy port>" (or TCP6, or
// UNKNOWN): the client's address, "" for UNKNOWN, none when malformed.
std::optional<std::string> ProxyClient(std::string_view line) {
    // Splits at single spaces, so "PROXY TCP4 a b 1 2" gives six words. A doubled or trailing
    // space yields an empty word, which makes the count below wrong and the line malformed.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at <= line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.size() < 2 || words[0] != "PROXY") return std::nullopt;
    // Whatever follows UNKNOWN is ignored. The empty string tells ReadProxyLine to keep the
    // address the socket reported.
    if (words[1] == "UNKNOWN") return std::string();
    if (words.size() != 6 || (words[1] != "TCP4" && words[1] != "TCP6")) return std::nullopt;
    std::string client(words[2]);
    unsigned char addr[sizeof(in6_addr)];
    // The address must parse in the family the line names. The copy into client is needed because
    // inet_pton wants a terminated string, and addr is sized for IPv6, so it holds either family.
    if (inet_pton(words[1] == "TCP4" ? AF_INET : AF_INET6, client.c_str(), addr) != 1) return std::nullopt;
    return client;
}

bool IsLoopback(const std::string& address) {
    error_code ec;
    auto a = asio::ip::make_address(address, ec);
    if (ec) return false;
    // A socket listening on IPv6 can report an IPv4 client in mapped form, which has to be
    // unwrapped before the loopback test.
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return a.to_v6().to_v4().is_loopback();
    return a.is_loopback();
}

// Builds the whole reply as one string, so a single Send carries head and body. For HEAD the
// Content-Length still gives the size of the body that is left out. HTTP/1.1 connections persist
// by default, so keep-alive is spelled out only for a 1.0 client.
std::string ResponseText(const HttpReply& r, bool keepAlive, bool http10, bool head) {
    std::string reason(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(r.status))));
    std::string out;
    out.reserve(160 + r.body.size());
    out += "HTTP/1.1 " + std::to_string(r.status) + " " + reason + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    if (r.noStore) out += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    else if (http10) out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (!head) out += r.body;
    return out;
}

}  // namespace

// TLS over a connection's TCP stream through OpenSSL memory buffers: the
// records the peer sends are fed in, what OpenSSL has to send is written
// out. Between requests it holds no buffer, so an idle connection costs
// only OpenSSL's session state (a stream with buffers of its own would
// keep some 70 KB per connection).
class TlsSession {
public:
    using Done = std::function<void(const error_code&)>;
    using ReadDone = std::function<void(const error_code&, size_t)>;

    // Keeps a reference to the stream, which must outlive the session. The callbacks below capture
    // a bare this, so the caller's handler has to keep the session's owner alive; Connection does
    // it by capturing self.
    TlsSession(SSL_CTX* ctx, beast::tcp_stream& tcp) : tcp_(tcp), ssl_(SSL_new(ctx)) {
        SSL_set_accept_state(ssl_);
        FreshBuffers();
    }
    // SSL_free also frees the two BIOs, which the session took over in SSL_set_bio.
    ~TlsSession() { SSL_free(ssl_); }
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // What went wrong last, for the log.
    const std::string& Problem() const { return problem_; }

    // Calls itself again after each round trip until OpenSSL reports the handshake done. Output
    // goes out before more input is awaited, otherwise both sides could wait for each other. The
    // last flight is flushed too before done runs.
    void Handshake(Done done) {
        int r = SSL_do_handshake(ssl_);
        if (r == 1) return Flush(std::move(done));
        if (SSL_get_error(ssl_, r) != SSL_ERROR_WANT_READ) return done(Failed());
        Flush([this, done = std::move(done)](const error_code& ec) mutable {
            if (ec) return done(ec);
            Fill([this, done = std::move(done)](const error_code& e) mutable {
                if (e) return done(e);
                Handshake(std::move(done));
            });
        });
    }

    // Delivers decrypted bytes, or feeds in more records and tries again. OpenSSL returns data
    // only once a record is whole, so a 16 KB record arriving in 4 KB pieces takes several Fill
    // rounds before done runs. The memory behind into must stay valid through all of them.
    void ReadSome(asio::mutable_buffer into, ReadDone done) {
        int r = SSL_read(ssl_, into.data(), static_cast<int>(std::min<size_t>(into.size(), INT32_MAX)));
        if (r > 0) {
            // Some came at once: answered from the loop, never from here.
            return Flush([this, done = std::move(done), r](const error_code& ec) mutable {
                asio::post(tcp_.get_executor(), [done = std::move(done), ec, r] { done(ec, ec ? 0 : r); });
            });
        }
        int e = SSL_get_error(ssl_, r);
        // The peer closed TLS properly; callers see the same end of file as on a plain socket.
        if (e == SSL_ERROR_ZERO_RETURN) return done(asio::error::eof, 0);
        if (e != SSL_ERROR_WANT_READ) return done(Failed(), 0);
        Flush([this, into, done = std::move(done)](const error_code& ec) mutable {
            if (ec) return done(ec, 0);
            Fill([this, into, done = std::move(done)](const error_code& f) mutable {
                if (f) return done(f, 0);
                ReadSome(into, std::move(done));
            });
        });
    }

    // Encrypts all of plain into the memory buffer, which grows as needed, and then sends it in
    // one go. The plain text is used up before Write returns; only the ciphertext has to outlive
    // it. Empty input skips the loop, so SSL_write is not called with length zero.
    void Write(std::string_view plain, Done done) {
        for (size_t at = 0; at < plain.size();) {
            int r = SSL_write(ssl_, plain.data() + at, static_cast<int>(std::min<size_t>(plain.size() - at, INT32_MAX)));
            if (r <= 0) return done(Failed());
            at += static_cast<size_t>(r);
        }
        Flush(std::move(done));
    }

    // Between requests: the buffers go when nothing is in them.
    void Idle() {
        // Bytes of the next request may already sit decrypted in OpenSSL or still encrypted in
        // in_; replacing the buffers then would lose them.
        if (SSL_pending(ssl_) == 0 && BIO_ctrl_pending(in_) == 0 && BIO_ctrl_pending(out_) == 0) FreshBuffers();
        // Swapping with an empty object gives the memory back, which clear() would not. Fill has
        // already copied these bytes into in_, and no write is under way when ReadRequest calls
        // this.
        std::vector<char>().swap(cipherIn_);
        std::string().swap(cipherOut_);
    }

private:
    void FreshBuffers() {
        in_ = BIO_new(BIO_s_mem());
        out_ = BIO_new(BIO_s_mem());
        BIO_set_mem_eof_return(in_, -1);  // empty is "wait for more", not end of stream
        SSL_set_bio(ssl_, in_, out_);     // frees the ones before
    }
    // Every failure returns the same error code; the detail is kept in problem_ for the log.
    error_code Failed() {
        char text[256];
        unsigned long e = ERR_get_error();
        ERR_error_string_n(e, text, sizeof text);
        problem_ = e ? text : "TLS failed";
        // The error queue belongs to the thread, not the session, and SSL_get_error looks at it.
        // An entry left behind would show up as a failure of another connection on this thread.
        ERR_clear_error();
        return boost::system::errc::make_error_code(boost::system::errc::protocol_error);
    }
    // What OpenSSL has to send, sent.
    void Flush(Done next) {
        // With nothing to send, next runs at once, inside this call. Otherwise the ciphertext
        // moves to cipherOut_, a member because async_write only refers to it. It must not be
        // refilled before that write ends, so one Flush has to finish before another starts.
        size_t pending = BIO_ctrl_pending(out_);
        if (pending == 0) return next({});
        cipherOut_.resize(pending);
        BIO_read(out_, cipherOut_.data(), static_cast<int>(pending));
        asio::async_write(tcp_, asio::buffer(cipherOut_), [next = std::move(next)](const error_code& ec, size_t) {
            next(ec);
        });
    }
    // Some of what the peer sends, fed in.
    void Fill(Done next) {
        // Reads from the socket into cipherIn_ and copies what came into the memory BIO. A read
        // brings at most kReadChunk bytes, often only part of a record, which is why the callers
        // loop.
        cipherIn_.resize(kReadChunk);  // a record may come in pieces
        tcp_.async_read_some(asio::buffer(cipherIn_), [this, next = std::move(next)](const error_code& ec, size_t n) {
            if (ec) return next(ec);
            BIO_write(in_, cipherIn_.data(), static_cast<int>(n));
            next({});
        });
    }

    beast::tcp_stream& tcp_;
    SSL* ssl_;
    // Both BIOs belong to ssl_; these pointers only give access to them.
    BIO* in_ = nullptr;
    BIO* out_ = nullptr;
    std::vector<char> cipherIn_;
    std::string cipherOut_;
    std::string problem_;
};

class Connection;

// State shared by all network threads. Each io_context is run by one thread, and contexts[0] also
// carries the acceptor, both timers and the start of a stop. Members used from other threads are
// atomic or guarded by one of the two mutexes.
struct HttpFrontend::Impl {
    Impl(const ServerOptions& o, const DataDir& d, Router& r) : options(o), dir(d), router(r) {}
    // The sockets and timers go before their contexts, the contexts (and
    // the connections their dropped handlers hold) before what those use.
    ~Impl() {
        // Clearing the contexts destroys waiting handlers and with them connections, whose
        // destructors call Unregister. The flag keeps Unregister from posting to a context that is
        // being destroyed.
        destroying = true;
        guards.clear();
        acceptor.reset();
        pending.reset();
        acceptRetry.reset();
        stopTimer.reset();
        contexts.clear();
    }

    void Accept();
    void OnAccepted(const error_code& ec);
    void Register(const std::shared_ptr<Connection>& c);
    void Unregister(Connection* c);
    void CloseIdlest(size_t count, const char* why);
    void BeginStop();
    void ReleaseContexts();

    const ServerOptions& options;
    const DataDir& dir;
    Router& router;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    // Each guard keeps its context's run() from returning while there is nothing to do. Dropping
    // them is how a stop lets the threads end.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::mutex guardMutex;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls{nullptr, SSL_CTX_free};
    std::unique_ptr<tcp::acceptor> acceptor;
    // The socket the accept in progress will fill. It is created on the context that is to serve
    // the connection, not on the acceptor's.
    std::unique_ptr<tcp::socket> pending;
    std::unique_ptr<asio::steady_timer> acceptRetry, stopTimer;
    size_t nextContext = 0;
    int port = 0;
    // Set in Bind, where a low descriptor limit can make it smaller than the configured value.
    size_t maxConnections = 0;
    // Set by the first Stop and returned by Serve, while stopping is set later, on the thread of
    // contexts[0], and is what the connections look at.
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> destroying{false};
    Clock::time_point lastAcceptLog{};

    std::mutex connectionMutex;
    // Weak references, so the map does not keep a connection alive; its pending handlers do. The
    // raw pointer is the key because Unregister runs in the destructor, when the weak pointer can
    // no longer be locked.
    std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;
};

// One client connection, on one network thread for its whole life: first
// its bytes are awaited (a silent connection costs no TLS state), then the
// PROXY line, the TLS handshake and its requests, one at a time.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The peer may be gone already; then peer_ stays empty and loopback_ false. lastActive_ starts
    // at the present, so a fresh connection does not rank as the idlest.
    Connection(HttpFrontend::Impl& server, tcp::socket socket)
        : server_(server), tcp_(std::move(socket)), wait_(tcp_.get_executor()) {
        error_code ec;
        auto peer = tcp_.socket().remote_endpoint(ec);
        if (!ec) {
            peer_ = peer.address().to_string();
            loopback_ = IsLoopback(peer_);
        }
        lastActive_ = NowTicks();
    }
    ~Connection() { server_.Unregister(this); }

    asio::any_io_executor Executor() { return tcp_.get_executor(); }
    // Read by CloseIdlest on the accepting thread. Relaxed order is enough, because no other data
    // is published through these two values.
    bool Busy() const { return busy_.load(std::memory_order_relaxed); }
    int64_t LastActive() const { return lastActive_.load(std::memory_order_relaxed); }

    // Separate from the constructor because shared_from_this needs an owning shared_ptr.
    // OnAccepted posts it to the connection's own thread.
    void Start() {
        accepted_ = Clock::now();
        WaitReadable([self = shared_from_this()] {
            if (self->server_.options.proxyProtocol) return self->ReadProxyLine();
            self->StartSession();
        });
    }

    // Must run on the connection's thread, since closed_ and the socket have no lock. Closing
    // makes pending operations finish with an error; their handlers then let go of self, and the
    // last one to do so destroys the connection. Repeated calls do nothing.
    void Close() {
        if (closed_) return;
        closed_ = true;
        error_code ec;
        wait_.cancel();
        tcp_.socket().shutdown(tcp::socket::shutdown_both, ec);
        tcp_.close();
    }
    // At a stop: a connection between requests goes at once, one with a
    // request in flight after its reply.
    void CloseIfIdle() {
        if (!busy_) Close();
    }

private:
    // Plain bytes in and out, through TLS when the server speaks it.
    template <class Handler>
    void ReadSome(asio::mutable_buffer into, Handler handler) {
        // Both paths end in reads on tcp_, so the deadline set with expires_after holds with TLS
        // as well as without.
        if (tls_) tls_->ReadSome(into, std::move(handler));
        else tcp_.async_read_some(into, std::move(handler));
    }
    template <class Handler>
    void Send(const std::string& bytes, Handler handler) {
        // The plain path only refers to bytes, so callers pass out_, which lives as long as the
        // connection. The TLS path reports a count of 0, as the handlers here ignore it.
        if (tls_) tls_->Write(bytes, [handler = std::move(handler)](const error_code& ec) mutable { handler(ec, 0); });
        else asio::async_write(tcp_, asio::buffer(bytes), std::move(handler));
    }
    const ServerOptions& Options() const { return server_.options; }

    void Note(const std::string& what) { LogLine("connection " + what); }

    // Until the first bytes: no buffer, no TLS state yet.
    template <class Next>
    void WaitReadable(Next next) {
        // A timer of its own is needed: the deadline of tcp_ covers the stream's own reads and
        // writes, not a wait on the socket beneath it.
        wait_.expires_after(milliseconds(Options().headerTimeoutMs));
        wait_.async_wait([self = shared_from_this()](const error_code& ec) {
            if (ec || self->closed_) return;
            self->Note("closed: nothing sent within " + Seconds(self->Options().headerTimeoutMs));
            self->Close();
        });
        tcp_.socket().async_wait(tcp::socket::wait_read,
                                 [self = shared_from_this(), next = std::move(next)](const error_code& ec) mutable {
                                     self->wait_.cancel();
                                     if (ec || self->closed_) return self->Close();
                                     next();
                                 });
    }

    // The balancer's PROXY line, taken from the socket alone, so the bytes
    // after it (a TLS handshake) stay for the layer that reads them.
    void ReadProxyLine() {
        char line[kProxyLineMax + 1];
        error_code ec;
        // Peeking leaves the bytes in the socket, so an incomplete line can be looked at again
        // from its start and nothing past the line is taken.
        size_t n = tcp_.socket().receive(asio::buffer(line, kProxyLineMax), tcp::socket::message_peek, ec);
        if (ec || n == 0) return Close();
        std::string_view seen(line, n);
        // Compares only as much of the prefix as has come: with three bytes, "PRO" matches and the
        // wait goes on, while "GET" is refused at once.
        if (seen.substr(0, 6) != std::string_view("PROXY ").substr(0, std::min<size_t>(6, n)))
            return Refuse(400, "no PROXY line");
        size_t end = seen.find("\r\n");
        if (end == std::string_view::npos) {
            // As many bytes as the longest valid line and still no CRLF: more input cannot make it
            // valid.
            if (n >= kProxyLineMax) return Refuse(400, "malformed PROXY line");
            if (Clock::now() - accepted_ > milliseconds(Options().headerTimeoutMs)) {
                Note("closed: PROXY line not whole within " + Seconds(Options().headerTimeoutMs));
                return Close();
            }
            // Only part of the line so far: look again shortly (waiting for
            // readable would return at once on the bytes already there).
            wait_.expires_after(milliseconds(10));
            wait_.async_wait([self = shared_from_this()](const error_code& e) {
                if (!e && !self->closed_) self->ReadProxyLine();
            });
            return;
        }
        // Now takes exactly the line and its CRLF: with the CR at offset 40, 42 bytes. They land
        // on the same bytes in line, so seen still reads correctly.
        tcp_.socket().receive(asio::buffer(line, end + 2), 0, ec);
        auto client = ec ? std::nullopt : ProxyClient(seen.substr(0, end));
        if (!client) return Refuse(400, "malformed PROXY line");
        if (!client->empty()) {
            // From here on the address is the client's, not the balancer's. loopback_ must follow
            // it, or a balancer on this host would make all its clients look local.
            peer_ = *client;
            loopback_ = IsLoopback(peer_);
        }
        StartSession();
    }

    void StartSession() {
        if (!server_.tls) return ReadRequest(true);
        tls_ = std::make_unique<TlsSession>(server_.tls.get(), tcp_);
        // One deadline for the whole handshake; the rounds of Flush and Fill do not renew it.
        tcp_.expires_after(milliseconds(Options().headerTimeoutMs));
        tls_->Handshake([self = shared_from_this()](const error_code& ec) {
            if (ec) {
                // If closed_ is already set, the handshake failed because this side closed the
                // connection, so there is nothing to report.
                if (!self->closed_)
                    self->Note("closed: TLS handshake failed (" +
                               (self->tls_->Problem().empty() ? ec.message() : self->tls_->Problem()) + ")");
                return self->Close();
            }
            self->ReadRequest(true);
        });
    }

    // Starts on the next request, with a new parser because a Beast parser reads a single message.
    // Called after the connection is set up and again after each reply that keeps it open.
    void ReadRequest(bool first) {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(kLargeBodyLimit);  // the most any route takes; its own once the header names it
        headerStarted_ = false;
        // The last read may have brought the start of the next request as well. It must be parsed
        // before reading, since the client may send nothing more until it is answered.
        if (buffer_.size() > 0) {
            StartHeaderClock();
            return ParseHeader();
        }
        buffer_.shrink_to_fit();  // an idle connection holds no buffer
        if (tls_) tls_->Idle();
        tcp_.expires_after(milliseconds(first ? Options().headerTimeoutMs : Options().idleTimeoutMs));
        ReadSome(kReadChunk, &Connection::OnHeaderBytes);
    }

    // Replaces the idle deadline when the first byte of a request is there. Later header reads do
    // not renew it, so the time limit is for the whole header, however many pieces it comes in.
    void StartHeaderClock() {
        headerStarted_ = true;
        tcp_.expires_after(milliseconds(Options().headerTimeoutMs));
    }

    void ReadSome(size_t want, void (Connection::*handler)(const error_code&, size_t)) {
        // With 63 KB buffered, 1 KB of room is left and the read shrinks to that. The inner min
        // keeps the unsigned subtraction from wrapping.
        size_t room = kMaxBuffered - std::min(kMaxBuffered, buffer_.size());
        if (room == 0) return Refuse(400, "a line too long");
        ReadSome(buffer_.prepare(std::min(want, room)), [self = shared_from_this(), handler](const error_code& ec, size_t n) {
            ((*self).*handler)(ec, n);
        });
    }

    // Logs timeouts only; a client that hangs up is closed without a line. So is a kept-alive
    // connection that runs out its idle time: no header has started and served_ is above zero.
    void Ended(const error_code& ec, const char* phase) {
        if (!closed_ && ec == beast::error::timeout) {
            if (headerStarted_ || std::string_view(phase) == "body")
                Note(std::string("closed: request ") + phase + " not whole within " +
                     Seconds(std::string_view(phase) == "body" ? Options().bodyTimeoutMs : Options().headerTimeoutMs));
            else if (served_ == 0)
                Note("closed: nothing sent within " + Seconds(Options().headerTimeoutMs));
        }
        Close();
    }

    void OnHeaderBytes(const error_code& ec, size_t n) {
        if (ec) return Ended(ec, "header");
        buffer_.commit(n);
        if (!headerStarted_) StartHeaderClock();
        ParseHeader();
    }

    // Offers the buffered bytes to the parser and drops those it used. The rest stay in buffer_
    // and are offered again together with the next read.
    void ParseHeader() {
        error_code ec;
        size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        if (ec == http::error::need_more) return ReadSome(kReadChunk, &Connection::OnHeaderBytes);
        if (ec == http::error::header_limit) return Refuse(431, "header over " + std::to_string(kHeaderLimit) + " bytes");
        // Reached when the declared length already exceeds the largest limit, before OnHeader can
        // ask for the route's own.
        if (ec == http::error::body_limit) return Refuse(413, "body over " + std::to_string(kLargeBodyLimit) + " bytes");
        if (ec) return Refuse(400, "malformed request (" + ec.message() + ")");
        if (!parser_->is_header_done()) return ReadSome(kReadChunk, &Connection::OnHeaderBytes);
        OnHeader();
    }

    // Checks what the parser lets through but this server does not take, then sets the limits for
    // the body. Any refusal here comes before the router is asked to handle the request.
    void OnHeader() {
        auto& req = parser_->get();
        if (req.version() != 10 && req.version() != 11) return Refuse(400, "HTTP version");
        // Only a target that starts with a slash passes; a full URL or the lone asterisk of
        // OPTIONS gets 400.
        if (req.target().empty() || req.target()[0] != '/') return Refuse(400, "request target");
        // The parser takes a repeated Content-Length of the same value; two
        // parties reading one message differently is how requests hide.
        if (req.count(http::field::content_length) > 1 ||
            req[http::field::content_length].find(',') != beast::string_view::npos)
            return Refuse(400, "duplicate Content-Length");
        if (req.count(http::field::transfer_encoding) > 1 ||
            (req.count(http::field::transfer_encoding) == 1 &&
             !beast::iequals(req[http::field::transfer_encoding], "chunked")))
            return Refuse(400, "transfer coding other than chunked");
        size_t limit = server_.router.BodyLimit(Sv(req.method_string()), Sv(req.target()));
        parser_->body_limit(limit);
        // A declared length is judged before the body is read. A chunked body has none, so there
        // the parser's limit strikes while ParseBody runs.
        if (parser_->content_length() && *parser_->content_length() > limit)
            return Refuse(413, "body over " + std::to_string(limit) + " bytes");
        // Lets one put take as many body parts as are buffered. It is set only now so that the
        // parser stopped after the header and the route's limit came first.
        parser_->eager(true);
        tcp_.expires_after(milliseconds(Options().bodyTimeoutMs));
        // The client waits for this before sending its body; if the message is already complete
        // there is nothing to invite. ParseBody starts only after the line is written, so a reply
        // cannot overlap it.
        if (!parser_->is_done() && beast::iequals(req[http::field::expect], "100-continue")) {
            out_ = "HTTP/1.1 100 Continue\r\n\r\n";
            Send(out_, [self = shared_from_this()](const error_code& ec, size_t) {
                if (ec) return self->Close();
                self->ParseBody();
            });
            return;
        }
        ParseBody();
    }

    void ParseBody() {
        // A request without a body is done already and goes straight to Dispatch. Bytes past the
        // end of the message stay in buffer_ for the next ReadRequest.
        while (!parser_->is_done() && buffer_.size() > 0) {
            error_code ec;
            size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more) break;
            if (ec == http::error::body_limit) return Refuse(413, "body over " + std::to_string(BodyLimit()) + " bytes");
            if (ec) return Refuse(400, "malformed body (" + ec.message() + ")");
        }
        if (parser_->is_done()) return Dispatch();
        ReadSome(kBodyChunk, &Connection::OnBodyBytes);
    }
    size_t BodyLimit() {
        auto& req = parser_->get();
        return server_.router.BodyLimit(Sv(req.method_string()), Sv(req.target()));
    }

    void OnBodyBytes(const error_code& ec, size_t n) {
        if (ec) return Ended(ec, "body");
        buffer_.commit(n);
        ParseBody();
    }

    void Dispatch() {
        // From here CloseIdlest and CloseIfIdle pass this connection over until its reply is out.
        busy_ = true;
        ++served_;
        auto& req = parser_->get();
        HttpRequest r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        r.body = std::move(req.body());
        if (auto it = req.find("deviceudid"); it != req.end()) r.deviceUdid = std::string(it->value());
        if (auto it = req.find("gamePackage"); it != req.end()) r.gamePackage = std::string(it->value());
        r.host = std::string(req[http::field::host]);
        r.peer = peer_;
        r.loopback = loopback_;
        // These three must be taken before the parser goes, because req is a reference into it.
        // Write needs them once the reply arrives.
        keepAlive_ = req.keep_alive();
        http10_ = req.version() == 10;
        head_ = req.method() == http::verb::head;
        parser_.reset();
        // The callback holds self, so the connection outlives the router's work. Whichever thread
        // calls it, the post brings Write back to the connection's own. No read or write is
        // pending meanwhile, so a client that leaves is noticed only when the reply is sent.
        server_.router.Handle(std::move(r), [self = shared_from_this()](HttpReply reply) {
            asio::post(self->Executor(), [self, reply = std::move(reply)]() mutable { self->Write(reply); });
        });
    }

    void Write(const HttpReply& reply) {
        // The connection may have been closed while the router worked, for example at the end of
        // the stop's grace period.
        if (closed_) return;
        // served_ already counts this request: with maxRequests at 100, the hundredth reply says
        // close.
        bool keep = keepAlive_ && served_ < Options().maxRequests && !server_.stopping;
        out_ = ResponseText(reply, keep, http10_, head_);
        // A new deadline, because the one set for the body may have passed while the router
        // worked.
        tcp_.expires_after(kWriteTimeout);
        Send(out_, [self = shared_from_this(), keep](const error_code& ec, size_t) {
            if (ec) return self->Close();
            // A large reply's memory is given back; a small buffer is kept for the next reply.
            if (self->out_.capacity() > kReadChunk) std::string().swap(self->out_);
            if (!keep) return self->Linger();
            self->busy_ = false;
            self->lastActive_ = NowTicks();
            // A stop may have begun after keep was decided. Its CloseIfIdle found the connection
            // busy and left it, so it has to close itself here.
            if (self->server_.stopping) return self->Close();
            self->ReadRequest(false);
        });
    }

    // Answers and closes: what the client sent cannot be read as requests.
    void Refuse(int status, const std::string& why) {
        Note("refused (" + std::to_string(status) + "): " + why);
        if (closed_) return;
        // Keeps a stop or CloseIdlest from cutting the answer short. It is not reset, since the
        // connection ends after this. Before StartSession there is no tls_, so a bad PROXY line is
        // answered in plain text.
        busy_ = true;
        HttpReply r;
        r.status = status;
        r.contentType = "text/plain";
        r.body = why;
        out_ = ResponseText(r, false, false, false);
        tcp_.expires_after(kWriteTimeout);
        Send(out_, [self = shared_from_this()](const error_code& ec, size_t) {
            if (ec) return self->Close();
            self->Linger();
        });
    }

    void Linger() {
        error_code ec;
        // Tells the client that the reply is complete while still receiving. The deadline below is
        // for the whole drain, not for each read.
        tcp_.socket().shutdown(tcp::socket::shutdown_send, ec);
        tcp_.expires_after(kLinger);
        lingered_ = 0;
        Drain();
    }
    // Reads from the socket directly, even under TLS, as the bytes are thrown away. Clearing the
    // buffer first keeps it from growing. 64 full reads of 4 KB make exactly kLingerBytes, which
    // is not yet over; the next one closes.
    void Drain() {
        buffer_.clear();
        tcp_.async_read_some(buffer_.prepare(kReadChunk), [self = shared_from_this()](const error_code& ec, size_t n) {
            self->lingered_ += n;
            if (ec || self->lingered_ > kLingerBytes) return self->Close();
            self->Drain();
        });
    }

    HttpFrontend::Impl& server_;
    // Must stay declared before tls_ and wait_: the session refers to this stream and the timer
    // takes its executor.
    beast::tcp_stream tcp_;
    std::unique_ptr<TlsSession> tls_;
    asio::steady_timer wait_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    // The bytes being sent. It must not change until the handler of the current Send has run.
    std::string out_;
    std::string peer_;
    bool loopback_ = false;
    Clock::time_point accepted_{};
    int served_ = 0;
    size_t lingered_ = 0;
    bool headerStarted_ = false;
    bool closed_ = false;
    bool keepAlive_ = false, http10_ = false, head_ = false;
    // Atomic because the accepting thread reads it; closed_ and the other plain flags are used on
    // the connection's thread alone.
    std::atomic<bool> busy_{false};
    std::atomic<int64_t> lastActive_{0};
};

void HttpFrontend::Impl::Accept() {
    if (stopping) return;
    // Deals connections out in turn: with three contexts they go to 0, 1, 2, 0 and so on. The
    // accept handler itself runs on contexts[0].
    pending = std::make_unique<tcp::socket>(*contexts[nextContext++ % contexts.size()]);
    acceptor->async_accept(*pending, [this](const error_code& ec) { OnAccepted(ec); });
}

void HttpFrontend::Impl::OnAccepted(const error_code& ec) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
        // Out of descriptors or memory: make room and try again shortly.
        if (Clock::now() - lastAcceptLog > std::chrono::seconds(1)) {
            // Retries come every 50 ms, but the log gets at most about one line a second.
            lastAcceptLog = Clock::now();
            LogLine("connection not accepted: " + ec.message());
        }
        CloseIdlest(std::max<size_t>(1, maxConnections / 16), "out of descriptors");
        // The closes are only posted, so their descriptors come free a little later; the pause
        // also avoids a busy loop.
        acceptRetry->expires_after(milliseconds(50));
        acceptRetry->async_wait([this](const error_code& e) {
            if (!e) Accept();
        });
        return;
    }
    error_code ignored;
    pending->set_option(tcp::no_delay(true), ignored);
    size_t open;
    {
        std::lock_guard lock(connectionMutex);
        open = connections.size();
    }
    // Closes a sixteenth at a time, 62 of 1000, so that not every accept at the cap has to search.
    // The new connection is taken in any case, and the count can stand above the cap for a while.
    if (open >= maxConnections) CloseIdlest(std::max<size_t>(1, maxConnections / 16), "at the cap");
    auto c = std::make_shared<Connection>(*this, std::move(*pending));
    // Cannot be done in the constructor, where no shared_ptr to the connection exists yet.
    Register(c);
    asio::post(c->Executor(), [c] { c->Start(); });
    Accept();
}

void HttpFrontend::Impl::Register(const std::shared_ptr<Connection>& c) {
    std::lock_guard lock(connectionMutex);
    connections.emplace(c.get(), c);
}

void HttpFrontend::Impl::Unregister(Connection* c) {
    bool last;
    {
        std::lock_guard lock(connectionMutex);
        connections.erase(c);
        last = connections.empty();
    }
    // During a stop the last connection to go lets the threads end. This is called after the lock
    // is released.
    if (last && stopping && !destroying) ReleaseContexts();
}

void HttpFrontend::Impl::CloseIdlest(size_t count, const char* why) {
    std::vector<std::shared_ptr<Connection>> idle;
    {
        std::lock_guard lock(connectionMutex);
        for (auto& [raw, weak] : connections)
            if (auto c = weak.lock(); c && !c->Busy()) idle.push_back(std::move(c));
    }
    // Busy connections are not candidates, so there may be fewer than asked for, or none, and then
    // nothing is closed or logged.
    count = std::min(count, idle.size());
    // Only the count oldest need to be in order; the rest are left unsorted.
    std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(count), idle.end(),
                      [](const auto& a, const auto& b) { return a->LastActive() < b->LastActive(); });
    for (size_t i = 0; i < count; ++i) asio::post(idle[i]->Executor(), [c = idle[i]] { c->Close(); });
    if (count > 0)
        LogLine("connection closed " + std::to_string(count) + " idlest (" + why + ": " +
                std::to_string(maxConnections) + " open connections at most)");
}

void HttpFrontend::Impl::BeginStop() {
    // Set before anything is posted, so a connection that finishes its reply after CloseIfIdle
    // passed it over sees the flag in Write.
    stopping = true;
    error_code ec;
    acceptor->close(ec);
    acceptRetry->cancel();
    // Declared outside the locked block so that these references are dropped after the mutex is
    // free: the last one to go runs the destructor, which locks it again in Unregister.
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(connectionMutex);
        for (auto& [raw, weak] : connections)
            if (auto c = weak.lock()) open.push_back(std::move(c));
    }
    for (auto& c : open) asio::post(c->Executor(), [c] { c->CloseIfIdle(); });
    stopTimer->expires_after(kStopGrace);
    stopTimer->async_wait([this](const error_code& e) {
        if (e) return;
        std::lock_guard lock(connectionMutex);
        for (auto& [raw, weak] : connections)
            if (auto c = weak.lock()) asio::post(c->Executor(), [c] { c->Close(); });
        // Those still held by work in flight are left to it.
        asio::post(*contexts[0], [this] { ReleaseContexts(); });
    });
    // With no connection there will be no Unregister to release the contexts, so it happens here.
    if (open.empty()) ReleaseContexts();
}

// May be called by BeginStop, its timer and Unregister, on different threads; a second call finds
// no guards left. Each run() returns once its remaining handlers are done. The timer is cancelled
// so that it does not hold contexts[0] for the rest of the grace period, and by a post because it
// belongs to that thread.
void HttpFrontend::Impl::ReleaseContexts() {
    std::lock_guard lock(guardMutex);
    for (auto& g : guards) g.reset();
    guards.clear();
    if (stopTimer) asio::post(*contexts[0], [this] { stopTimer->cancel(); });
}

HttpFrontend::HttpFrontend(const ServerOptions& options, const DataDir& dir, Router& router)
    : impl_(std::make_unique<Impl>(options, dir, router)) {}

HttpFrontend::~HttpFrontend() = default;

// Zero until Bind has succeeded.
int HttpFrontend::Port() const { return impl_->port; }

std::string HttpFrontend::BaseUrl() const {
    const auto& o = impl_->options;
    // A colon in the address means IPv6, which a URL needs in brackets.
    std::string host = o.bind.find(':') != std::string::npos ? "[" + o.bind + "]" : o.bind;
    return std::string(o.http ? "http" : "https") + "://" + host + ":" + std::to_string(impl_->port);
}

// Prepares everything Serve needs: TLS, the connection cap, the contexts and the listening socket.
// On failure it returns false with the reason in error, and Serve must not be called.
bool HttpFrontend::Bind(std::string& error) {
    Impl& s = *impl_;
    const auto& o = s.options;
    if (!o.http) {
        auto files = CertificateAuthority::FilesIn(s.dir.Root());
        s.tls.reset(SSL_CTX_new(TLS_server_method()));
        SSL_CTX* ctx = s.tls.get();
        if (!ctx) {
            error = "TLS: no context";
            return false;
        }
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        // Without renegotiation SSL_write has no handshake to wait for, so TlsSession::Write can
        // treat any result of zero or less as a failure.
        SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
        // An idle connection gives its record buffers back.
        SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
        if (SSL_CTX_use_certificate_chain_file(ctx, files.serverCert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, files.serverKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(ctx) != 1) {
            error = "cannot load " + files.serverCert.string() + " with " + files.serverKey.string();
            return false;
        }
    }

    // Every open connection is a descriptor: take what the system allows.
    rlimit files{};
    // Raises the soft limit to the hard one and reads it back, so the figures below rest on what
    // took effect. If the first call fails, the limit stays 0 and the cap becomes 64.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    s.maxConnections = static_cast<size_t>(o.maxConnections);
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < s.maxConnections + 128) {
        // Leaves 128 descriptors for everything other than connections: a limit of 1024 with 4000
        // configured gives 896. At 256 or below the cap is a flat 64.
        s.maxConnections = files.rlim_cur > 256 ? static_cast<size_t>(files.rlim_cur) - 128 : 64;
        Say("open connections at most " + std::to_string(s.maxConnections) + " (descriptor limit " +
            std::to_string(files.rlim_cur) + ")");
    }

    int threads = o.ioThreads;
    if (threads <= 0) {
        // Counts the processors this process may run on, not those of the machine, and uses one to
        // four threads: 16 processors give 4. A positive ioThreads is taken as it is.
        cpu_set_t set;
        threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
        threads = std::clamp(threads, 1, 4);
    }
    // The hint says that one thread runs each context. Handlers of a connection therefore do not
    // overlap and need no strand, while other threads may still post to it.
    for (int i = 0; i < threads; ++i) s.contexts.push_back(std::make_unique<asio::io_context>(1));

    error_code ec;
    auto address = asio::ip::make_address(o.bind, ec);
    s.acceptor = std::make_unique<tcp::acceptor>(*s.contexts[0]);
    tcp::endpoint endpoint(address, static_cast<unsigned short>(o.port));
    // Each step runs only if those before it succeeded, so ec still holds the first error when it
    // is reported.
    if (!ec) s.acceptor->open(endpoint.protocol(), ec);
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    if (!ec) s.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) s.acceptor->bind(endpoint, ec);
    if (!ec) s.acceptor->listen(1024, ec);
    if (ec) {
        error = "cannot listen on " + o.bind + ":" + std::to_string(o.port) + ": " + ec.message();
        return false;
    }
    // The port actually bound, which differs from the option when that is 0 and the system picks
    // one.
    s.port = s.acceptor->local_endpoint().port();
    s.acceptRetry = std::make_unique<asio::steady_timer>(*s.contexts[0]);
    s.stopTimer = std::make_unique<asio::steady_timer>(*s.contexts[0]);
    for (auto& c : s.contexts) s.guards.push_back(asio::make_work_guard(*c));
    return true;
}

// Blocks until the contexts run out of work. The calling thread runs contexts[0] and each other
// context gets a thread, all joined before the return, so no handler runs afterwards. Returns true
// when Stop was asked for.
bool HttpFrontend::Serve() {
    Impl& s = *impl_;
    asio::post(*s.contexts[0], [&s] { s.Accept(); });
    std::vector<std::thread> threads;
    for (size_t i = 1; i < s.contexts.size(); ++i) threads.emplace_back([&s, i] { s.contexts[i]->run(); });
    s.contexts[0]->run();
    for (auto& t : threads) t.join();
    return s.stopRequested;
}

void HttpFrontend::Stop() {
    Impl& s = *impl_;
    // Does nothing before Bind has made the contexts, and only the first call goes on. The work is
    // posted because the acceptor and timers belong to the thread of contexts[0].
    if (s.contexts.empty() || s.stopRequested.exchange(true)) return;
    asio::post(*s.contexts[0], [&s] { s.BeginStop(); });
}

}  // namespace morvelith::server
