// The transport to the game server: one HTTPS POST per request on the
// engine's HTTP client (TLS verified, plain http only to loopback, no
// redirects, replies capped at 1 MiB), headers "gamePackage" and
// "deviceudid", time-out `timeout / 1000` whole seconds, no retry. A request
// runs as a routine on the host component the cash manager gave to Init.
// What comes back is queued (MessageBuffer) for the pump of its mode, or
// ends the request at once:
// - transport failure (network, status outside 2xx, time-out, certificate,
//   too large), or a failure found before sending (no server address yet,
//   a malformed address, delivered on the next frame): log, the global
//   error handlers, then the request's error action;
// - an empty body: the same, unless the request has no reply class (it
//   expects nothing, and the empty answer is its success).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/frame/Manager.h"
#include "game/net/Message.h"
#include "game/net/MessageBuffer.h"
#include "game/net/SendMode.h"
#include "game/net/ServerLink.h"

namespace engine {
class Component;
}

namespace vesk {

class CGBase;

class NetworkManager : public Manager<NetworkManager> {
public:
    using Manager<NetworkManager>::Init;

    // Stores the component request routines run on and makes sure the
    // main-thread dispatcher exists. A second Init keeps the queue and its
    // pending replies.
    static void Init(engine::Component* host);
    // Starts one request routine. `serverURL` empty: no server address yet.
    static void SendMessage(std::shared_ptr<const CGBase> cgBase, std::string serverURL, std::string type,
                            std::string jsonContent, int timeout, SendMode mode);

    static bool HasBufferedMessage();
    static bool HasBufferedMessage(SendMode mode);
    static std::optional<Message> GetBufferedMessage();
    static std::optional<Message> GetBufferedMessage(SendMode mode);

    // The cash manager of each mode hands over its address and login.
    static void SetServer(SendMode mode, ServerLink link);
    static const ServerLink& Server(SendMode mode);
    // The server address of `mode` ("" when none).
    static std::string ServerUrl(SendMode mode);

    // The one reply queue, created once.
    static std::shared_ptr<MessageBuffer> messsageBuffer;
    // Told of every request that failed in transport or came back empty.
    static std::vector<std::function<void(const CGBase&)>> errorHandlerAction;

private:
    static engine::Routine RequestRoutine(std::shared_ptr<const CGBase> request, std::string url, std::string type,
                                          std::string body, int timeout, SendMode mode);
    static void Fail(const CGBase& request, const std::string& type, const std::string& error);
    static engine::Component* Host();
};

}  // namespace vesk
