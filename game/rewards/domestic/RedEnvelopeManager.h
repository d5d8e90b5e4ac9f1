// The domestic red-envelope manager, in its smallest form: the regular
// family of the server protocol. Once started it pumps the regular replies
// and logs in (at most one login per 4 s, sent again after a failure);
// every other regular request logs in first while the player has no id.
// The overlay, the envelope flow and the withdrawal form come with the
// domestic reward layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frame/SingletonComponent.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"

namespace vesk {

class RedEnvelopeManager : public VeskGames::Singleton::SingletonComponent<RedEnvelopeManager> {
public:
    static constexpr const char* VERSION = "2.0.0";

    bool isInit = false;
    std::string url;       // the server address drawn at start
    bool debugOn = false;  // the reward configuration's debug switch
    int playerId = 0;      // 0 until the first login reply
    bool isLoginSuccess = false;
    GCLogin GcLogin;
    int64_t lastSendLoginTime = INT64_MIN;  // wall clock, milliseconds

    // Starts the regular protocol with one of `serverUrls`, drawn uniformly,
    // and sends the login.
    void Init(const std::vector<std::string>& serverUrls);

    bool isConnectServer() const { return playerId != 0; }
    void SendLoginMsg();
    static std::string GetFakerPackName();
    void DebugLog(const std::string& text) const;

    // The regular family's callbacks (messagesEventDic).
    void AddMessageEvent(const std::string& receiveType, CGBase::Callback callback);
    void RemoveMessageEvent(const std::string& msgType);

    void Update() override;

protected:
    void AwakeValidly() override;

private:
    void LoginHandle(GCBase* reply);
};

}  // namespace vesk
