#pragma once
// The game service on both store engines, without HTTP around it: the
// fixture of the protocol's tests. The shipped rules with no limit in the
// way (a test sets the ones it looks at), a fresh store per test, a clock
// the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/routes/RouteTable.h"
#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

namespace morvelith::server::testing {

inline LimitRules Unlimited() {
    LimitRules l;
    l.passCooldownMs = 0;
    l.passCooldownFromDocument = false;
    l.minLevelMs = 0;
    l.dailyMoneyBase = l.dailyGold = LimitRules::kNoCap;
    return l;
}

class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        rules_ = ServerRules::FromFile(MORVELITH_SERVER_DEFAULT_RULES);
        rules_.limits = Unlimited();
        if (GetParam() == "postgresql") {
            MORVELITH_REQUIRE_POSTGRES();
            db_ = std::make_unique<TestDatabase>();
            location_ = db_->Url();
        } else {
            location_ = (dir_.Path() / "store.sqlite").string();
        }
        store_ = Store::Open(location_);
        service_ = std::make_unique<GameService>(*store_, rules_, clock_);
    }

    // The request holds a view of `body`: it must outlive the request.
    static ServiceRequest Request(const std::string& path, std::string_view body, std::optional<std::string> device,
                                  const std::string& address = "127.0.0.1") {
        ServiceRequest r;
        r.path = path;
        r.body = body;
        r.deviceUdid = std::move(device);
        r.gamePackage = "com.morvelith.game";
        r.address = address;
        return r;
    }
    ServiceReply Raw(const std::string& path, const std::string& body, std::optional<std::string> device = "dev-A",
                     const std::string& address = "127.0.0.1") {
        ServiceRequest r = Request(path, body, std::move(device), address);
        return service_->HandlePost(r);
    }
    // A reply that is no notice, parsed.
    json Post(const std::string& path, json body, const std::string& device = "dev-A") {
        ServiceReply r = Raw(path, body.dump(), device);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_NE(r.body.rfind("TIPS", 0), 0u) << path << " " << body.dump() << " answered " << r.body;
        return json::parse(r.body, nullptr, false);
    }
    // The body of a reply: a notice as it is, JSON parsed.
    std::string Notice(const std::string& path, const json& body, const std::string& device = "dev-A") {
        return Raw(path, body.dump(), device).body;
    }
    // A route that only --debug serves (the front end checks that).
    json Debug(const std::string& path, json body, const std::string& device = "dev-A") {
        const std::string text = body.dump();  // the request holds a view of it
        ServiceRequest r = Request(path, text, device);
        ServiceReply reply = service_->Run(*FindRoute("POST", path), r);
        EXPECT_NE(reply.body.rfind("TIPS", 0), 0u) << path << " answered " << reply.body;
        return json::parse(reply.body, nullptr, false);
    }
    int64_t Login(const std::string& device = "dev-A") {
        return Post("/login/v2", {{"userID", 0}, {"device", "android"}}, device)["id"].get<int64_t>();
    }
    json Claim(int64_t id, int type, int rewardId = 0, const std::string& device = "dev-A") {
        return Post("//b/receive/reward", {{"userID", id}, {"id", rewardId}, {"operateType", type}}, device);
    }
    PlayerRecord Record(int64_t id) {
        PlayerRecord p;
        store_->Transact([&](StoreSession& s) { p = *s.FindPlayerById(id, false); });
        return p;
    }
    SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) {
        SqlRows rows;
        store_->Transact([&](StoreSession& s) { rows = s.Query(sql, params); });
        return rows;
    }
    static int64_t Minor(const json& v) { return std::llround(v.get<double>() * 100); }

    TempDir dir_;
    std::unique_ptr<TestDatabase> db_;
    std::string location_;
    ServerRules rules_;
    ServerClock clock_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<GameService> service_;
};

}  // namespace morvelith::server::testing
