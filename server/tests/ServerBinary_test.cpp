// The real morvelith-server program over loopback: its folder, TLS, log,
// debug endpoints and command line, a bounded load test, and two processes
// on one PostgreSQL database.
#include <httplib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/Money.h"
#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using testing::ServerProcess;
using testing::TempDir;

namespace fs = std::filesystem;

// Reads the bytes untranslated. A file that cannot be opened gives an empty string, which the CA
// test uses to check that a removed file has not been made again.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps the nine permission bits alone, so the result compares directly with an octal literal. The
// structure starts zeroed, so a failed stat gives 0, which none of the expected modes equals.
mode_t Mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// The device travels in a header, apart from the JSON body. Requests with userID 0 are told apart
// by it, which is how several clients can act as one player.
httplib::Headers Device(const std::string& device) { return {{"deviceudid", device}, {"gamePackage", "com.test"}}; }

// One request; the body parsed, or null for a notice or a failure.
template <typename C>
json Post(C& c, const std::string& path, const json& body, const std::string& device = "dev-A") {
    auto r = c.Post(path.c_str(), Device(device), body.dump(), "application/json");
    // rfind with position 0 matches at the start of the text alone, so it is a prefix test. A
    // notice comes with status 200 like a real answer, so the status by itself cannot tell them
    // apart.
    if (!r || r->status != 200 || r->body.rfind("TIPS", 0) == 0) return nullptr;
    // Parsing without exceptions turns a malformed body into a discarded value, which is not an
    // object. Callers therefore test is_object() to catch a notice, a failure and broken JSON
    // alike.
    return json::parse(r->body, nullptr, false);
}

// Amounts arrive as decimal numbers and are compared as whole hundredths. Rounding matters: 1.15 *
// 100 is slightly below 115 in binary floating point, and truncation would give 114.
int64_t Minor(const json& v) { return std::llround(v.get<double>() * 100); }

// The lines of a server log that are neither notes nor requests answered
// "200 ok".
std::string Unusual(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    // The size is checked before each line is read, so the text stops growing once it has reached
    // 4000 characters. That keeps the failure message of a load test with thousands of requests
    // readable.
    while (std::getline(in, line) && out.size() < 4000)
        if (line.find(" 200 ok") == std::string::npos && line.rfind("morvelith-server:", 0) != 0) out += line + "\n";
    return out;
}

// The limits out of the way: these tests race and repeat claims as fast as
// they can.
void OpenLimits(json& rules) {
    // Zero seconds remove the waits, and null stands in place of a daily amount. The function has
    // the shape of the rules callback, so it can be handed to ServerProcess directly or called
    // from a larger one.
    rules["limits"] = {{"passCooldownSeconds", 0}, {"minLevelSeconds", 0}, {"dailyMoney", nullptr}, {"dailyGold", nullptr}};
}

TEST(ServerBinary, FirstStartMakesItsFolderAndServesHttpsWithItsOwnCa) {
    TempDir tmp;
    fs::path dir = tmp.Path() / "data";
    // Declared outside the block so that it outlives the first server and can be compared after
    // the restart.
    std::string ca;
    {
        ServerProcess server({}, dir);
        EXPECT_EQ(server.BaseUrl(), "https://127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(Mode(dir), 0700u);
        for (const char* key : {"ca-key.pem", "server-key.pem"}) EXPECT_EQ(Mode(dir / key), 0600u) << key;
        for (const char* file : {"ca.pem", "server.pem", "GameConfig.json", "server-config.json", "morvelith.sqlite"})
            EXPECT_TRUE(fs::exists(dir / file)) << file;
        // Started without a rules callback, the server must write the shipped rules byte for byte.
        EXPECT_EQ(Read(dir / "server-config.json"), Read(MORVELITH_SERVER_DEFAULT_RULES));
        ca = Read(server.CaFile());

        httplib::SSLClient trusted("127.0.0.1", server.Port());

        trusted.set_tcp_nodelay(true);  // headers and body leave in two writes
        // The client is given the CA file the server reports, so a successful request proves that
        // the server's certificate chains to it.
        trusted.set_ca_cert_path(server.CaFile().c_str());
        trusted.enable_server_certificate_verification(true);
        // userID 0 leaves the player to be found by device. The folder is new, so this first
        // device becomes player 1.
        json login = Post(trusted, "/login/v2", {{"userID", 0}});
        ASSERT_TRUE(login.is_object()) << server.Log();
        EXPECT_EQ(login["id"], 1);
        // Verification also compares the host name with the certificate, so connecting by name
        // tests a different entry than connecting by address did.
        httplib::SSLClient byName("localhost", server.Port());
        byName.set_tcp_nodelay(true);  // headers and body leave in two writes  // the certificate names localhost too
        byName.set_ca_cert_path(server.CaFile().c_str());
        byName.enable_server_certificate_verification(true);
        EXPECT_TRUE(Post(byName, "//b/game/pass", {{"userID", 1}}).is_object());

        // With a CA path that does not exist this client has nothing to verify the server against.
        // The handshake fails and the result holds no response at all, so there is no status to
        // look at.
        httplib::SSLClient untrusted("127.0.0.1", server.Port());

        untrusted.set_tcp_nodelay(true);  // headers and body leave in two writes
        untrusted.set_ca_cert_path("/nonexistent");
        untrusted.enable_server_certificate_verification(true);
        EXPECT_FALSE(untrusted.Post("/login/v2", Device("dev-A"), "{}", "application/json"));

        // The configuration document points the game at this very server.
        for (const char* lang : {"en", "cn"}) {
            auto r = trusted.Get(("/config/" + std::string(lang) + "/GameConfig.json?v=1.0.0&t=1700000000000").c_str());
            ASSERT_TRUE(r);
            ASSERT_EQ(r->status, 200);
            json doc = json::parse(r->body);
            // json::array makes the one-element list explicit; the document must hold a list with
            // this server's URL and not a bare string.
            EXPECT_EQ(doc["configs"][0]["redPacketConfig"]["redPacketServerUrl"], json::array({server.BaseUrl()}));
            EXPECT_EQ(doc["configs"][0]["redPacketConfig"]["isOpenRedEnvelope"], true);
        }
        EXPECT_EQ(trusted.Get("/config/de/GameConfig.json")->status, 404);
        // The login path exists for POST, and a GET of it is answered like an unknown path.
        EXPECT_EQ(trusted.Get("/login/v2")->status, 404);
        EXPECT_EQ(trusted.Post("/nope", Device("dev-A"), "{}", "application/json")->status, 404);
        // The exit code is taken first, because the closing line is in the log only once the
        // server has ended.
        EXPECT_EQ(server.Stop(), 0);
        EXPECT_NE(server.Log().find("stopped"), std::string::npos);
    }
    // A restart keeps the CA the game trusts and the players.
    ServerProcess again({"--http"}, dir);
    // The second run speaks plain HTTP, yet the CA on disk must still be the one made by the
    // first.
    EXPECT_EQ(Read(dir / "ca.pem"), ca);
    httplib::Client c(again.BaseUrl());
    c.set_tcp_nodelay(true);  // headers and body leave in two writes
    // The same device asks with userID 0 and must find player 1 again. An id of 2 would mean that
    // the players were lost or the device registered twice.
    EXPECT_EQ(Post(c, "/login/v2", {{"userID", 0}})["id"], 1);
    // Adding one makes a zero balance pass: 0 + 1 is greater than 0, while -1 + 1 is not.
    EXPECT_GT(Minor(Post(c, "/login/v2", {{"userID", 1}})["sumCash"]) + 1, 0);
}

TEST(ServerBinary, TheLogHasOneLinePerRequestWithoutDeviceIdsOrReferrers) {
    // The starting 100.00 covers exactly one withdrawal of 100, which makes the refusal of a
    // second, different one certain.
    ServerProcess server({"--http"}, [](json& rules) { rules["newPlayer"]["cash"] = "100.00"; });
    httplib::Client c(server.BaseUrl());
    c.set_tcp_nodelay(true);  // headers and body leave in two writes
    const std::string device = "secret-device-7f3a9c";
    // The device id goes out twice, in the header and in the body, so the log check covers both
    // ways in.
    ASSERT_TRUE(Post(c, "/login/v2", {{"userID", 0}, {"deviceudid", device}, {"InstallReferrer", "utm=secret-ref"}},
                     device)
                    .is_object());
    Post(c, "//b/turntable", {{"userID", 1}}, device);
    // Sent without the Post helper because the reply does not matter here, just the log line it
    // leaves.
    c.Post("/", Device(device), R"({"userID":1,"InstallReferrer":"utm=secret-ref"})", "application/json");
    json form = {{"userID", 1}, {"cashNum", 100}, {"aliPayAccount", "secret-account"}, {"phoneNumber", "13912345678"},
                 {"realName", "secret-name"}};
    EXPECT_EQ(Post(c, "/cash/trigger/v2", form, device)["isCash"], true);
    EXPECT_EQ(Post(c, "/cash/trigger/v2", form, device)["isCash"], true) << "sent again: the same withdrawal";
    // Another account makes this a new withdrawal instead of a repeat of the first. The balance is
    // already spent, so it has to be refused.
    form["aliPayAccount"] = "secret-other";
    EXPECT_EQ(Post(c, "/cash/trigger/v2", form, device)["isCash"], false);
    // The server is ended before its log is read, so no request line can still be outstanding when
    // the searches run.
    server.Stop();
    std::string log = server.Log();
    for (const char* secret : {"secret-device", "secret-ref", "secret-account", "secret-other", "secret-name", "13912345678"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << ": " << log;
    // The device is logged as eight hexadecimal digits, which lets requests of one device be
    // matched without showing its id. The player is 1 although the login was sent with userID 0:
    // the line carries the player that was found.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(POST /cash/trigger/v2 player=1 device=[0-9a-f]{8} 200 ok, withdrawal 100 \d+us)")))
        << log;
    std::smatch m;
    EXPECT_TRUE(std::regex_search(log, m, std::regex(R"(POST /login/v2 player=1 device=[0-9a-f]{8} 200 ok \d+us)")))
        << log;
    EXPECT_TRUE(std::regex_search(log, m, std::regex(R"(POST //b/turntable player=1 device=[0-9a-f]{8} 200 ok \d+us)")))
        << log;
    // Only the length of the referrer may appear: "utm=" is 4 characters and "secret-ref" 10,
    // which makes the 14 bytes.
    EXPECT_TRUE(std::regex_search(log, m, std::regex(R"(POST / player=1 device=[0-9a-f]{8} 200 ok, referrer 14 bytes \d+us)")))
        << log;
}

// The client sets no content type (libcurl then says form data): the body is
// the JSON object whatever the header claims.
TEST(ServerBinary, TheBodyIsReadWhateverTheContentType) {
    ServerProcess server({"--http"});
    httplib::Client c(server.BaseUrl());
    c.set_tcp_nodelay(true);
    // The list includes a form type, under which a server might otherwise take the body for form
    // fields, and an empty type.
    for (const char* type : {"application/x-www-form-urlencoded", "text/plain", "application/json", ""}) {
        auto r = c.Post("/login/v2", Device("dev-A"), R"({"userID":0,"device":"android"})", type);
        ASSERT_TRUE(r) << type;
        EXPECT_EQ(r->status, 200) << type;
        // All four rounds come from one device, so each must reach the same player 1. A body that
        // was not read as JSON would not give this answer.
        EXPECT_EQ(json::parse(r->body, nullptr, false)["id"], 1) << type << ": " << r->body;
    }
}

TEST(ServerBinary, DebugEndpointsExistOnlyWithDebug) {
    {
        // Without the flag the debug paths must look like any unknown path, hence 404 and not a
        // refusal that would reveal them.
        ServerProcess plain({"--http"});
        httplib::Client c(plain.BaseUrl());
        c.set_tcp_nodelay(true);  // headers and body leave in two writes
        EXPECT_EQ(c.Post("/debug/clock", R"({"advanceSeconds":10})", "application/json")->status, 404);
        EXPECT_EQ(c.Post("/debug/fault", R"({"path":"/login/v2","kind":"status500"})", "application/json")->status, 404);
        EXPECT_EQ(c.Post("/debug/turntable", R"({"areas":[1]})", "application/json")->status, 404);
        EXPECT_EQ(c.Post("/debug/order", Device("dev-A"), R"({"userID":0,"cashId":0,"step":2})", "application/json")->status,
                  404);
    }
    ServerProcess server({"--http", "--debug"});
    httplib::Client c(server.BaseUrl());
    c.set_tcp_nodelay(true);  // headers and body leave in two writes
    // updateTime is in milliseconds while the clock is advanced in seconds, hence the factor of
    // 1000 in the checks below.
    int64_t t0 = Post(c, "/login/v2", {{"userID", 0}})["updateTime"];
    auto clock = c.Post("/debug/clock", R"({"advanceSeconds":86400})", "application/json");
    ASSERT_EQ(clock->status, 200);
    int64_t t1 = Post(c, "/login/v2", {{"userID", 1}})["updateTime"];
    EXPECT_GE(t1 - t0, 86400 * 1000);
    // One day is 86400000 ms. The minute of slack allows for real time passing between the two
    // logins, yet still catches a clock that was advanced twice.
    EXPECT_LT(t1 - t0, 86400 * 1000 + 60 * 1000);
    EXPECT_EQ(c.Post("/debug/clock", R"({"advanceSeconds":-5})", "application/json")->status, 400);
    // In order: an unknown kind, a kind that is not a string, a delay that is not a number, a
    // missing path, and JSON that is not an object.
    for (const char* bad : {R"({"path":"/login/v2","kind":"boom"})", R"({"path":"/login/v2","kind":5})",
                            R"({"path":"/login/v2","kind":"delay","delayMs":"x"})", R"({"kind":"empty"})", "[]"})
        EXPECT_EQ(c.Post("/debug/fault", bad, "application/json")->status, 400) << bad;

    // Each case arms one fault for two requests and gives the exact reply expected in its place.
    // The faults are set with either spelling of the path, and both spellings are then requested.
    struct Case {
        const char* fault;
        int status;
        std::string body;
    } cases[] = {
        {R"({"path":"/b/game/pass","kind":"status500","count":2})", 500, ""},
        {R"({"path":"//b/game/pass","kind":"empty","count":2})", 200, ""},
        {R"({"path":"/b/game/pass","kind":"malformed","count":2})", 200, "{\"sumCash\":1.5,\"currentGold\":"},
        {R"({"path":"/b/game/pass","kind":"notice","count":2,"text":"maintenance"})", 200, "TIPS:maintenance"},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(c.Post("/debug/fault", k.fault, "application/json")->status, 200) << k.fault;
        for (int i = 0; i < 2; ++i) {  // the count is honoured, on both spellings of the path
            auto r = c.Post(i ? "/b/game/pass" : "//b/game/pass", Device("dev-A"), R"({"userID":1})", "application/json");
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, k.status) << k.fault;
            EXPECT_EQ(r->body, k.body) << k.fault;
        }
        // The third request must be answered normally, which shows that the fault was used up
        // after its two and does not leak into the next case.
        EXPECT_TRUE(Post(c, "//b/game/pass", {{"userID", 1}}).is_object()) << k.fault;
    }
    ASSERT_EQ(c.Post("/debug/fault", R"({"path":"/b/game/pass","kind":"delay","delayMs":300})", "application/json")->status, 200);
    // The clock starts after the fault is armed, so the measured time belongs to the delayed
    // request alone. With no count given, this one request takes up the delay.
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Post(c, "//b/game/pass", {{"userID", 1}}).is_object());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // The next spins' areas, whoever spins, and an order put where a test
    // needs it (the phone order here: cashId 0).
    ASSERT_EQ(c.Post("/debug/turntable", R"({"areas":[4,2]})", "application/json")->body, R"({"areas":[4,2]})");
    // The areas are used up in the order given, one for each spin: first 4, then 2.
    EXPECT_EQ(Post(c, "//b/turntable", {{"userID", 1}})["areaId"], 4);
    EXPECT_EQ(Post(c, "//b/turntable", {{"userID", 1}})["areaId"], 2);
    // An area out of range, a string where a list belongs, and a missing list are each refused
    // with 400.
    for (const char* bad : {R"({"areas":[7]})", R"({"areas":"1"})", "{}"})
        EXPECT_EQ(c.Post("/debug/turntable", bad, "application/json")->status, 400) << bad;
    json order = Post(c, "/debug/order", {{"userID", 1}, {"cashId", 0}, {"step", 2}, {"ad", 1}, {"countdownSeconds", 60}});
    // The start time cannot be known beforehand, so st is copied from the reply while the other
    // fields are fixed. The requested step comes back as id and the countdown as surplus.
    EXPECT_EQ(order["order"], json::parse(R"({"cashId":0,"id":2,"ad":1,"st":)" + order["order"]["st"].dump() +
                                          R"(,"surplus":60,"type":1})"));
    // The game's own route must show the very order the debug route made, including its st, so the
    // two work on the same stored state.
    EXPECT_EQ(Post(c, "//b/cash", {{"userID", 1}, {"operateType", 5}, {"cashId", 2}})["order"], order["order"]);
    // The refusal is a notice, so the raw body is compared; the Post helper would turn it into
    // null and lose the text.
    EXPECT_EQ(c.Post("/debug/order", Device("dev-A"), R"({"userID":1,"cashId":1,"step":5})", "application/json")->body,
              "TIPS:invalid step");

    // A reply lost after the claim was paid: asking again pays nothing more.
    int64_t offer = Minor(Post(c, "//b/game/pass", {{"userID", 1}})["unclaimedRed"]);
    // With the phase "after", the claim is carried out first and just its reply is replaced by the
    // 500.
    c.Post("/debug/fault", R"({"path":"/b/receive/reward","kind":"status500","phase":"after"})", "application/json");
    json claim = {{"userID", 1}, {"id", 0}, {"operateType", 1}};
    EXPECT_EQ(c.Post("//b/receive/reward", Device("dev-A"), claim.dump(), "application/json")->status, 500);
    // The same claim again shows what the first one did. sumCash equals the offer, so it was paid
    // once, and bonusNum is 0, so this call added nothing. A double payment would show twice the
    // offer.
    json retry = Post(c, "//b/receive/reward", claim);
    EXPECT_EQ(Minor(retry["sumCash"]), offer);
    EXPECT_EQ(Minor(retry["bonusNum"]), 0);
}

TEST(ServerBinary, RefusesAnAddressBeyondLoopbackAndABrokenRulesFile) {
    TempDir tmp;
    std::string dir = (tmp.Path() / "d").string();
    std::string err;
    // The list covers both wildcard addresses, an address of a private network and a host name.
    // Each must end with exit code 2 and a message that says why.
    for (const char* bind : {"0.0.0.0", "::", "192.168.1.10", "example.com"}) {
        EXPECT_EQ(ServerProcess::RunToEnd({"--data-dir", dir, "--bind", bind}, &err), 2) << bind;
        EXPECT_NE(err.find("loopback"), std::string::npos) << err;
    }
    // Port 0 is acceptable by itself; the run is refused because the data folder is not given.
    EXPECT_EQ(ServerProcess::RunToEnd({"--port", "0"}, &err), 2);
    EXPECT_NE(err.find("--data-dir"), std::string::npos);
    // The first entry spells out its type because the element type of the list is deduced from it;
    // bare braces give nothing to deduce from. The loop takes a copy since the body adds to it.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--public-url", "ftp://balancer"},
                                         {"--public-url", "https://a/path?x"}, {"--db-pool", "0"},
                                         {"--header-timeout", "0"}, {"--max-connections", "many"}}) {
        // Two arguments go in front, so the option under test moves to index 2: {"--data-dir",
        // dir, "--db-pool", "0"} has "--db-pool" at bad[2]. The message must name that option.
        bad.insert(bad.begin(), {"--data-dir", dir});
        EXPECT_EQ(ServerProcess::RunToEnd(bad, &err), 2) << bad[2];
        EXPECT_NE(err.find(bad[2]), std::string::npos) << err;
    }

    fs::path broken = tmp.Path() / "rules.json";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the server reads it. It is valid JSON, so the refusal comes from the missing content and not
    // from parsing.
    std::ofstream(broken) << R"({"seed": 1})";
    EXPECT_EQ(ServerProcess::RunToEnd({"--data-dir", dir, "--port", "0", "--default-server-config", broken.string()},
                                      &err),
              2);
    // The message speaks of server-config.json although the file passed in is called rules.json.
    EXPECT_NE(err.find("server-config.json: countries: missing"), std::string::npos) << err;

    // The first server stays alive and holds its port while the second tries it. The second gets a
    // folder of its own, so the port is the one thing they compete for. This failure ends with 1,
    // unlike the 2 of bad arguments and rules.
    ServerProcess first({"--http"});
    EXPECT_EQ(ServerProcess::RunToEnd({"--data-dir", (tmp.Path() / "e").string(), "--http", "--port",
                                       std::to_string(first.Port())},
                                      &err),
              1);
    EXPECT_NE(err.find("cannot listen"), std::string::npos) << err;
}

// The CA is what every client trusts: a CA file or key that does not load
// stops the server, and nothing of it is replaced.
TEST(ServerBinary, ACaThatDoesNotLoadStopsTheServerAndIsKept) {
    TempDir tmp;
    fs::path dir = tmp.Path() / "data";
    { ServerProcess made({"--http"}, dir); }
    // Both files are kept in memory, to cut the damaged versions from and to restore the folder
    // after each case.
    const std::string ca = Read(dir / "ca.pem"), key = Read(dir / "ca-key.pem");
    // The first two cases cut a file to half its length, the last two remove it. One of the pair
    // stays intact each time, so the message has to name the right one.
    struct Case {
        const char* file;
        std::string content;  // empty: removed
        const char* says;
    } cases[] = {
        {"ca.pem", ca.substr(0, ca.size() / 2), "ca.pem does not load"},
        {"ca-key.pem", key.substr(0, key.size() / 2), "ca-key.pem does not load"},
        {"ca-key.pem", "", "ca-key.pem is missing"},
        {"ca.pem", "", "ca.pem is missing"},
    };
    for (const auto& c : cases) {
        fs::path file = dir / c.file;
        if (c.content.empty()) fs::remove(file);
        else std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        std::string err;
        // The run uses plain HTTP, where no certificate is served, and must still stop on the
        // damaged CA.
        EXPECT_EQ(ServerProcess::RunToEnd({"--data-dir", dir.string(), "--http", "--port", "0"}, &err), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("remove ca.pem and ca-key.pem to make a new CA"), std::string::npos) << err;
        // For a cut file the same half must still be there. For a removed one both sides are
        // empty, because Read gives an empty string for a file that is not there.
        EXPECT_EQ(Read(file), c.content) << "left as it was";
        // Both files are put back whichever was damaged; otherwise the next case would find two
        // faults and might report the wrong one.
        std::ofstream(dir / "ca.pem", std::ios::binary | std::ios::trunc) << ca;
        std::ofstream(dir / "ca-key.pem", std::ios::binary | std::ios::trunc) << key;
    }
    // With the original files back the server must start over HTTPS and go on using the same key,
    // so the failed runs left nothing behind that blocks it.
    ServerProcess again({}, dir);
    EXPECT_EQ(Read(dir / "ca-key.pem"), key);
}

// A folder others may enter is tightened; the certificate names the
// loopback address the server listens on.
TEST(ServerBinary, TheFolderIsTightenedAndTheCertificateNamesTheBoundAddress) {
    TempDir tmp;
    fs::path dir = tmp.Path() / "data";
    fs::create_directories(dir);
    // The mode is set explicitly because the one given at creation depends on the umask of the
    // test run.
    fs::permissions(dir, fs::perms(0755), fs::perm_options::replace);
    ServerProcess server({"--bind", "127.0.0.2"}, dir);
    EXPECT_EQ(Mode(dir), 0700u);
    // The log must give the old and the new mode in octal, so that the owner of the folder can see
    // what was changed.
    EXPECT_NE(server.Log().find("tightened " + dir.string() + " from 0755 to 0700"), std::string::npos) << server.Log();
    EXPECT_EQ(server.BaseUrl(), "https://127.0.0.2:" + std::to_string(server.Port()));
    httplib::SSLClient c("127.0.0.2", server.Port());
    c.set_ca_cert_path(server.CaFile().c_str());
    c.enable_server_certificate_verification(true);
    EXPECT_TRUE(Post(c, "/login/v2", {{"userID", 0}}).is_object()) << server.Log();
}

// Many clients of a few players at once: nothing fails, no payment is lost
// or doubled, and the balances add up to what the replies paid.
class ServerLoadTest : public ::testing::TestWithParam<std::string> {
protected:
    // Under sqlite db_ stays null and the server uses the file in its own folder. Under postgresql
    // the requirement is tested before a database is created.
    void SetUp() override {
        if (GetParam() != "postgresql") return;
        MORVELITH_REQUIRE_POSTGRES();
        db_ = std::make_unique<testing::TestDatabase>();
    }
    // The server's arguments, on this test's engine.
    std::vector<std::string> Args(std::vector<std::string> args) const {
        // Without a database the arguments pass through unchanged, so one test body serves both
        // engines.
        if (db_) args.insert(args.end(), {"--db", db_->Url()});
        return args;
    }
    // Owned by the fixture, so it outlives the server that a test body holds as a local and that
    // is connected to it. Null under sqlite.
    std::unique_ptr<testing::TestDatabase> db_;
};

TEST_P(ServerLoadTest, ConcurrentClientsOfSharedPlayersKeepBalancesExact) {
    const std::vector<std::string> args = Args({"--http", "--threads", "16"});
#if defined(__SANITIZE_ADDRESS__)
    // Fewer clients and requests under the address sanitizer, which slows the run down. Keep
    // kRequests a multiple of 5 and kClients a multiple of kPlayers: the five actions then occur
    // equally often, and each player gets the same number of clients, 10 here or 4 under the
    // sanitizer.
    constexpr int kClients = 40, kRequests = 25;
#else
    constexpr int kClients = 100, kRequests = 50;
#endif
    constexpr int kPlayers = 10;
    // The shipped rules, with gold enough at the start for purchases to
    // race the gifts.
    constexpr int64_t kStartGold = 100'000;
    json shipped = json::parse(Read(MORVELITH_SERVER_DEFAULT_RULES));
    const int64_t kShopPrice = shipped["shop"][0]["price"].get<int64_t>();
    // Pins the assumption that the first shop entry is the one the clients buy. If the shipped
    // rules were reordered, the price used in the balance check would belong to another item.
    ASSERT_EQ(shipped["shop"][0]["shopId"], 1);
    ServerProcess server(args, [&](json& rules) {
        OpenLimits(rules);
        rules["newPlayer"]["gold"] = kStartGold;
    });

    // What the replies of one player claim was paid: cash in hundredths, gold in whole pieces, and
    // the number of purchases and gifts. The balances are checked against these sums afterwards.
    struct Paid {
        int64_t cash = 0, gold = 0, purchases = 0, gifts = 0;
    };
    std::mutex mutex;
    std::map<int, Paid> paid;
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k)
        clients.emplace_back([&, k] {
            int player = k % kPlayers;
            // The device depends on the player and not on the client, so all clients with the same
            // k % 10 compete for one player.
            std::string device = "load-" + std::to_string(player);
            httplib::Client c(server.BaseUrl());
            c.set_tcp_nodelay(true);  // headers and body leave in two writes
            c.set_keep_alive(true);
            c.set_read_timeout(30);
            // Each client sums up on its own and takes the lock once at the end. Locking after
            // each reply would slow the clients into taking turns and weaken the race.
            Paid mine;
            for (int i = 0; i < kRequests; ++i) {
                json r;
                switch (i % 5) {
                    case 0: r = Post(c, "//b/game/pass", {{"userID", 0}}, device); break;
                    case 1:
                        r = Post(c, "//b/receive/reward", {{"userID", 0}, {"id", 0}, {"operateType", 1}}, device);
                        // A claim that another client won is still answered with an object, and
                        // its bonusNum of 0 adds nothing here.
                        if (r.is_object()) mine.cash += Minor(r["bonusNum"]);
                        break;
                    case 2:
                        // The level follows from the step: i = 2 gives 1, i = 7 gives 2, i = 47
                        // gives 10. All clients of a player ask for the same levels in the same
                        // order, so each gift is contested.
                        r = Post(c, "//b/receive/reward", {{"userID", 0}, {"id", i / 5 + 1}, {"operateType", 2}}, device);
                        if (r.is_object() && r["bonusNum"].get<double>() > 0) {
                            mine.gold += r["bonusNum"].get<int64_t>();
                            mine.gifts += 1;
                        }
                        break;
                    case 3:
                        r = Post(c, "//b/shop", {{"userID", 0}, {"shopId", 1}}, device);
                        // A refused purchase is a proper answer and not a failure; gold may run
                        // short while gifts are still coming in. Only accepted ones are counted.
                        if (r.is_object() && r["result"] == true) mine.purchases += 1;
                        break;
                    default: r = Post(c, "/login/v2", {{"userID", 0}}, device); break;
                }
                // Null from the helper and a reply that did not parse both count here. Assertions
                // are left to the main thread, after the join.
                if (!r.is_object()) ++failures;
            }
            std::lock_guard lock(mutex);
            // The subscript adds the player on first use, which changes the map itself, so the
            // lock must be held even though players differ.
            Paid& total = paid[player];
            total.cash += mine.cash;
            total.gold += mine.gold;
            total.purchases += mine.purchases;
            total.gifts += mine.gifts;
        });
    // All clients must have ended before the totals are read below without the lock.
    for (auto& t : clients) t.join();
    ASSERT_EQ(failures, 0) << Unusual(server.Log());

    httplib::Client c(server.BaseUrl());

    c.set_tcp_nodelay(true);  // headers and body leave in two writes
    for (int player = 0; player < kPlayers; ++player) {
        json login = Post(c, "/login/v2", {{"userID", 0}}, "load-" + std::to_string(player));
        const Paid& p = paid[player];
        EXPECT_EQ(Minor(login["sumCash"]), p.cash) << player;
        // A lost update would leave the gold off by one gift or one price. The sum is exact
        // because gifts and prices are whole numbers.
        EXPECT_EQ(login["currentGold"].get<int64_t>(), kStartGold + p.gold - p.purchases * kShopPrice) << player;
        EXPECT_GT(p.purchases, 0) << player;
        // With 50 requests each client asks for 10 levels, with 25 for 5. Ten clients ask for each
        // level, yet the gift may be counted once for all of them.
        EXPECT_EQ(p.gifts, kRequests / 5) << player;  // one gift per passed level, never two
        EXPECT_GT(p.cash, 0);
    }
    EXPECT_EQ(server.Stop(), 0);
}

// One due envelope and the balances of a few players, opened and withdrawn
// from by many clients at the same moment, round after round: each envelope
// is paid once, each withdrawal accepted is deducted once, and no balance
// goes below what it covers.
TEST_P(ServerLoadTest, ConcurrentOpensAndWithdrawalsPayAndDeductEachOnce) {
    std::unique_ptr<testing::TestDatabase> db;
    std::vector<std::string> args = {"--http", "--debug", "--threads", "16"};
    if (GetParam() == "postgresql") {
        MORVELITH_REQUIRE_POSTGRES();
        db = std::make_unique<testing::TestDatabase>();
        args.insert(args.end(), {"--db", db->Url()});
    }
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kClientsPerPlayer = 4;
#else
    constexpr int kClientsPerPlayer = 8;
#endif
    // Three claims by 32 threads in each of four rounds, or 16 threads under the sanitizer. There
    // must be more attempts for each player than the balance covers, or the refusals would not be
    // tested.
    constexpr int kPlayers = 4, kRounds = 4, kThreads = kPlayers * kClientsPerPlayer;
    // Five money withdrawals of 100 and three of a million gold each, and
    // envelopes of far less than another 100 in all.
    constexpr int64_t kStartCash = 50'000, kStartGold = 3'000'000, kGoldPrice = 1'000'000;
    ServerProcess server(args, [&](json& rules) {
        OpenLimits(rules);
        rules["newPlayer"]["cash"] = "500.00";
        rules["newPlayer"]["gold"] = kStartGold;
        // The interval equals the 60 seconds the clock is advanced after each round, so exactly
        // one new envelope is due in the next.
        rules["domestic"]["envelopeSeconds"] = 60;
    });
    auto device = [](int player) { return "home-" + std::to_string(player); };
    {
        httplib::Client setup(server.BaseUrl());
        // The players are created before the race, so the rounds compete for envelopes and
        // balances and not for the first login.
        for (int player = 0; player < kPlayers; ++player) ASSERT_TRUE(Post(setup, "/login/v2", {{"userID", 0}}, device(player)).is_object());
    }
    struct Seen {
        int64_t envelopes = 0, paid = 0;
        // Withdrawals are collected by uuid, so a reply that repeats an earlier withdrawal would
        // not be counted a second time.
        std::set<std::string> withdrawals, goldWithdrawals;
    };
    std::mutex mutex;
    std::map<int, Seen> seen;
    std::atomic<int> failures{0};
    for (int round = 0; round < kRounds; ++round) {
        std::map<int, int64_t> opened;
        // No thread sends before all have arrived, so the requests hit the server together instead
        // of in the order the threads were started.
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                const int player = t % kPlayers;
                // The account differs for each thread and round. With a shared one the server
                // would take later requests for repeats of the first and accept them without a new
                // deduction.
                const std::string account = "acct-" + std::to_string(t) + "-" + std::to_string(round);
                httplib::Client c(server.BaseUrl());
                c.set_tcp_nodelay(true);
                c.set_read_timeout(30);
                // A notice is an answer too (nothing due); only a failure counts.
                auto send = [&](const char* path, const json& body) {
                    // Sent directly and not through the Post helper, which gives null for a notice
                    // and a failure alike; here the two must be told apart.
                    auto r = c.Post(path, Device(device(player)), body.dump(), "application/json");
                    if (!r || r->status != 200) {
                        ++failures;
                        return json();
                    }
                    return r->body.rfind("TIPS", 0) == 0 ? json() : json::parse(r->body, nullptr, false);
                };
                start.arrive_and_wait();
                json open = send("/cash/v2", {{"userID", 0}});
                json cash = send("/cash/trigger/v2", {{"userID", 0}, {"cashNum", 100}, {"aliPayAccount", account},
                                                      {"phoneNumber", "13800138000"}, {"realName", "Load"}});
                json gold = send("/gold/cash", {{"userID", 0}, {"cashId", 1}, {"account", account},
                                                {"phoneNumber", "00000000"}, {"realName", "Load"}});
                std::lock_guard lock(mutex);
                Seen& mine = seen[player];
                // A notice came back as a null value and is passed over, so what is counted here
                // is an envelope that was really opened.
                if (open.is_object()) {
                    ++opened[player];
                    mine.paid += Minor(open["redMoney"]);
                }
                if (cash.is_object() && cash["isCash"] == true) mine.withdrawals.insert(cash["uuid"].get<std::string>());
                if (gold.is_object() && gold["result"] == true) mine.goldWithdrawals.insert(gold["uuid"].get<std::string>());
            });
        for (auto& t : threads) t.join();
        ASSERT_EQ(failures, 0) << Unusual(server.Log());
        for (int player = 0; player < kPlayers; ++player) {
            // A player for whom no envelope was opened gets a 0 from the subscript and fails here,
            // just as a doubled payment would with 2.
            EXPECT_EQ(opened[player], 1) << "round " << round << ", player " << player;
            seen[player].envelopes += opened[player];
        }
        httplib::Client clock(server.BaseUrl());
        // The clock moves after all threads of the round have been joined, so no late request can
        // open the envelope of the next round.
        ASSERT_EQ(clock.Post("/debug/clock", R"({"advanceSeconds":60})", "application/json")->status, 200);
    }
    httplib::Client c(server.BaseUrl());
    for (int player = 0; player < kPlayers; ++player) {
        const Seen& s = seen[player];
        json login = Post(c, "/login/v2", {{"userID", 0}}, device(player));
        EXPECT_EQ(s.envelopes, kRounds);
        // 50000 hundredths cover five withdrawals of 10000, and 3000000 gold cover three of
        // 1000000. Fewer would mean a wrong refusal, more an overdrawn balance.
        EXPECT_EQ(s.withdrawals.size(), 5u) << player;
        EXPECT_EQ(s.goldWithdrawals.size(), 3u) << player;
        // 100 * 100 is one withdrawal in hundredths. With five accepted the starting 50000 is used
        // up, and the balance left is what the envelopes paid.
        EXPECT_EQ(Minor(login["sumCash"]), kStartCash + s.paid - 100 * 100 * static_cast<int64_t>(s.withdrawals.size()));
        EXPECT_EQ(login["currentGold"].get<int64_t>(), kStartGold - kGoldPrice * static_cast<int64_t>(s.goldWithdrawals.size()));
    }
    EXPECT_EQ(server.Stop(), 0);
}

// The cash-out economy raced: each player's clients place two offers at
// once with the balance for one (one order, one charge), press Next on it
// at once (one step), spin at once with five spins (five spent), and claim
// the prize at once (paid once). What the replies paid and cost is what
// the balances show, never below zero.
TEST_P(ServerLoadTest, ConcurrentOrdersAndSpinsChargeOnceAndMoveOneStep) {
    const std::vector<std::string> args = Args({"--http", "--debug", "--threads", "16"});
#if defined(__SANITIZE_ADDRESS__)
    // kEach must exceed kSpins so that some spins are refused: 12 - 5 = 7, or 6 - 5 = 1 under the
    // sanitizer. It is even, so both offers get the same number of clients.
    constexpr int kPlayers = 4, kEach = 6;
#else
    constexpr int kPlayers = 8, kEach = 12;
#endif
    constexpr int kSpins = 5;
    ServerProcess server(args, [&](json& rules) {
        OpenLimits(rules);
        rules["newPlayer"]["cash"] = "5.50";
        rules["login"]["turntableSpins"] = kSpins;
    });
    json shipped = json::parse(Read(MORVELITH_SERVER_DEFAULT_RULES));
    // Indexed by cashId, with a filler at 0 since the two offers raced here are 1 and 2. The
    // prices come from the shipped rules, so a change of them carries through.
    const int64_t cost[] = {0, Money::Parse(shipped["cashOffers"][0]["cashAmount"].get<std::string>()).value(),
                            Money::Parse(shipped["cashOffers"][1]["cashAmount"].get<std::string>()).value()};
    // The test makes sense only while 5.50 cannot pay for both offers. If the shipped prices fell
    // that far, two orders would be correct, so it stops here instead.
    ASSERT_GT(cost[1] + cost[2], 550);

    struct Tally {
        // Atomic because several threads of one player add to them without a lock. The main thread
        // reads them once a phase has been joined.
        std::atomic<int> placed{0}, moved{0}, spun{0}, noSpin{0}, failures{0};
        std::atomic<int> winner{0};
        std::atomic<int64_t> cashPaid{0}, goldPaid{0};
    };
    // Built at its full size at once: atomics can be neither copied nor moved, so the vector could
    // not grow.
    std::vector<Tally> tally(kPlayers);
    auto device = [](int player) { return "race-" + std::to_string(player); };
    // Runs one phase: all threads connect their clients, wait for each other and then act
    // together. It returns after the join, so a phase sees the finished result of the one before.
    // With 8 players, t = 17 is player 1 and thread 2.
    auto raced = [&](const std::function<void(httplib::Client&, int player, int thread)>& each) {
        std::barrier start(kPlayers * kEach);
        std::vector<std::thread> threads;
        for (int t = 0; t < kPlayers * kEach; ++t)
            threads.emplace_back([&, t] {
                httplib::Client c(server.BaseUrl());
                c.set_tcp_nodelay(true);
                c.set_read_timeout(30);
                start.arrive_and_wait();
                each(c, t % kPlayers, t / kPlayers);
            });
        for (auto& t : threads) t.join();
    };
    httplib::Client setup(server.BaseUrl());
    setup.set_tcp_nodelay(true);
    for (int p = 0; p < kPlayers; ++p) ASSERT_TRUE(Post(setup, "/login/v2", {{"userID", 0}}, device(p)).is_object());

    raced([&](httplib::Client& c, int p, int t) {
        // Even threads ask for offer 1 and odd ones for offer 2, so the two orders compete for one
        // balance.
        const int cashId = 1 + t % 2;
        json r = Post(c, "//b/cash", {{"userID", 0}, {"operateType", 0}, {"cashId", cashId}, {"account", "acct"}}, device(p));
        if (!r.is_object()) ++tally[p].failures;
        else if (r["result"] == true) ++tally[p].placed, tally[p].winner = cashId;
    });
    // The placing threads have been joined, so winner holds the offer that was accepted. The order
    // is then prepared through the debug route before the next phase presses Next on it.
    for (int p = 0; p < kPlayers; ++p)
        ASSERT_TRUE(Post(setup, "/debug/order", {{"userID", 0}, {"cashId", tally[p].winner.load()}, {"ad", 0}}, device(p))
                        .is_object());
    raced([&](httplib::Client& c, int p, int) {
        // All threads of a player send the same step for the same order. The others must get a
        // proper answer whose result is not true, since null counts as a failure.
        json r = Post(c, "//b/cash", {{"userID", 0}, {"operateType", 3}, {"cashId", tally[p].winner.load()}}, device(p));
        if (!r.is_object()) ++tally[p].failures;
        else if (r["result"] == true) ++tally[p].moved;
    });
    raced([&](httplib::Client& c, int p, int) {
        // The raw reply is needed: a spin refused for want of spins is a notice, and the Post
        // helper would make it look like a failure.
        auto r = c.Post("//b/turntable", Device(device(p)), R"({"userID":0})", "application/json");
        if (r && r->body == "TIPS:no spins left") ++tally[p].noSpin;
        else if (r && r->status == 200 && r->body.rfind("TIPS", 0) != 0) ++tally[p].spun;
        else ++tally[p].failures;
    });
    raced([&](httplib::Client& c, int p, int) {
        json r = Post(c, "//b/receive/reward", {{"userID", 0}, {"id", 0}, {"operateType", 5}}, device(p));
        // The cast to void lets the lambda count the failure and leave in one statement without
        // returning a value.
        if (!r.is_object()) return void(++tally[p].failures);
        // bonusNum carries either kind of prize: whole gold, or money that must be multiplied by
        // 100 to compare with the balances.
        double bonus = r["bonusNum"].get<double>();
        // Gold and money prizes come apart by the balance that grew.
        if (bonus > 0 && r["currentGold"].get<int64_t>() > 0) tally[p].goldPaid += std::llround(bonus);
        else if (bonus > 0) tally[p].cashPaid += std::llround(bonus * 100);
    });

    for (int p = 0; p < kPlayers; ++p) {
        SCOPED_TRACE(p);
        const Tally& k = tally[p];
        ASSERT_EQ(k.failures, 0) << Unusual(server.Log());
        EXPECT_EQ(k.placed, 1);
        EXPECT_EQ(k.moved, 1);
        EXPECT_EQ(k.spun, kSpins);
        EXPECT_EQ(k.noSpin, kEach - kSpins);
        json login = Post(setup, "/login/v2", {{"userID", 0}}, device(p));
        // The 550 hundredths at the start, less the one order that was charged, plus the money
        // prize if there was one. A second charge or payment would show here.
        EXPECT_EQ(Minor(login["sumCash"]), 550 - cost[k.winner] + k.cashPaid);
        EXPECT_EQ(login["currentGold"], k.goldPaid.load());
        EXPECT_GT(k.cashPaid + k.goldPaid, 0) << "the last prize, paid once";
        EXPECT_EQ(login["surplusTurntableNum"], 0);
        // countDownList is a string that itself holds JSON, so it is parsed a second time.
        json orders = json::parse(login["countDownList"].get<std::string>());
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_EQ(orders[1]["cashId"], k.winner.load());
        // The order's id is its step. A higher value would mean that several of the simultaneous
        // presses were carried out.
        EXPECT_EQ(orders[1]["id"], 1) << "one step";
    }
    EXPECT_EQ(server.Stop(), 0);
}

// The engine's name becomes the end of the test's name, so a value added here may hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Engines, ServerLoadTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Two stateless server processes on one database, claims of one reward fired
// at both at the same moment: exactly one pays.
TEST(ServerBinary, TwoProcessesOnOnePostgresPayEachClaimOnce) {
    MORVELITH_REQUIRE_POSTGRES();
    testing::TestDatabase db;
    // The two processes have just the database in common. A lock inside one of them cannot stop
    // the other, so paying once has to be settled in the database.
    ServerProcess a({"--http", "--db", db.Url()}, OpenLimits);
    ServerProcess b({"--http", "--db", db.Url()}, OpenLimits);
    httplib::Client setup(a.BaseUrl());
    setup.set_tcp_nodelay(true);  // headers and body leave in two writes
    int64_t id = Post(setup, "/login/v2", {{"userID", 0}})["id"];

    constexpr int kThreads = 24, kRounds = 4;
    int64_t expectedCash = 0, expectedGold = 0;
    for (int round = 1; round <= kRounds; ++round) {
        // Passing a level through the first process makes the offer that both are then asked for.
        // Its amount is noted before the race, since the claim uses it up.
        int64_t offer = Minor(Post(setup, "//b/game/pass", {{"userID", id}})["unclaimedRed"]);
        std::atomic<int> cashPayments{0}, giftPayments{0}, failures{0};
        std::atomic<int64_t> giftGold{0};
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Odd threads go to the second process and even ones to the first, twelve each, so
                // the rivals for one claim sit on both sides.
                httplib::Client c((t % 2 ? b : a).BaseUrl());
                c.set_tcp_nodelay(true);  // headers and body leave in two writes
                c.set_read_timeout(30);
                start.arrive_and_wait();
                json cash = Post(c, "//b/receive/reward", {{"userID", id}, {"id", 0}, {"operateType", 1}});
                // The gift's id is the round, so each round contests a level whose gift has not
                // been claimed before.
                json gift = Post(c, "//b/receive/reward", {{"userID", id}, {"id", round}, {"operateType", 2}});
                if (!cash.is_object() || !gift.is_object()) {
                    ++failures;
                    return;
                }
                // Losing the race is a normal answer with a bonus of 0; just the claims that paid
                // are counted, and there must be one of each kind.
                if (Minor(cash["bonusNum"]) > 0) ++cashPayments;
                if (gift["bonusNum"].get<double>() > 0) {
                    ++giftPayments;
                    giftGold += gift["bonusNum"].get<int64_t>();
                }
            });
        for (auto& t : threads) t.join();
        ASSERT_EQ(failures, 0);
        EXPECT_EQ(cashPayments, 1) << "round " << round;
        EXPECT_EQ(giftPayments, 1) << "round " << round;
        expectedCash += offer;
        expectedGold += giftGold;
    }
    // The closing balances are read through the second process, while the offers were made through
    // the first, so they must come from the shared database.
    httplib::Client check(b.BaseUrl());
    check.set_tcp_nodelay(true);  // headers and body leave in two writes
    json login = Post(check, "/login/v2", {{"userID", id}});
    EXPECT_EQ(Minor(login["sumCash"]), expectedCash);
    EXPECT_EQ(login["currentGold"].get<int64_t>(), expectedGold);
}

}  // namespace
}  // namespace morvelith::server
