// The overseas reward manager, in its smallest form: the configuration
// gate starts it (loadConfig, with the reward configuration and the game's
// listener); it then starts the B family of the server protocol on one of
// the configured server addresses and pumps its replies, logs in (the
// country catalogue first, then the login, retried up to five times) and
// keeps the login reply, the balances and the context of the reward being
// claimed. Its catalogue, orders, countdowns, windows and the rest of the
// economy come with the reward layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/config/RedPacketConfig.h"
#include "game/frame/SingletonComponent.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/RewardType.h"
#include "game/rewards/RedPacketListener.h"

class Abroad2Manager : public VeskGames::Singleton::SingletonComponent<Abroad2Manager> {
public:
    // Start-up.
    bool isInit = false;
    std::string url;       // the server address drawn at start
    bool debugOn = false;  // the reward configuration's debug switch
    bool isSendLoading = false;
    int errorCount = 0;
    bool isLoginSuccess = false;
    bool isSendingCountryModelMsg = false;
    int countryModelErrorCount = 0;  // failed country catalogues; five more tries at most

    // Login and money.
    vesk::GCLogin gcLogin;
    int surplusTurntableNum = 0;
    GCGamePass gcGamePass;

    // The reward being claimed.
    RewardType currType = RewardType::Cash;
    int rewardID = 0;
    double unclaimedRewardNum = 0;
    int rewardADCount = 0;

    // Start-up from the configuration gate: keeps the configuration and the
    // listener, takes the debug switch and starts the server protocol on
    // `redPacketServerUrl` (StartServer). Once per run.
    void loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener);
    static std::shared_ptr<RedPacketListener> redPacketListener;
    std::optional<vesk::RedPacketConfig> redPacketConfig;

    // Starts the B protocol with one of `serverUrls`, drawn uniformly;
    // asks for the country catalogue, whose reply sends the login. Once.
    void StartServer(const std::vector<std::string>& serverUrls);
    void sendLogin();
    void SendInitModelMsg(int type);

    // The level-pass reward: the money claim window, which in this form
    // closes at once (`closeAction` runs).
    void receiveGamePass(const GCGamePass& reply, const std::function<void()>& closeAction);

    void refreshMoney(double sumCash) { gcLogin.SetCurrentMoney(sumCash, true, true); }
    void refreshGold(int currentGold) { gcLogin.SetCurrentGold(currentGold, true, true); }

    bool isConnectServer() const { return vesk::CGBase::UserId() != 0; }
    static std::string GetFakerPackName();
    void DebugLog(const std::string& text) const;

    // The B family's callbacks (messagesBEventDic).
    void AddMessageEvent(const std::string& type, vesk::CGBase::Callback handler);
    void RemoveMessageEvent(const std::string& type);

    void Update() override;

protected:
    void AwakeValidly() override;

private:
    void receiveLoginMsg(vesk::GCBase* reply);
    void ReceiveInitModelMsg(vesk::GCBase* reply);
};
