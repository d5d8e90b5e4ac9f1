/*
 * Sends requests and turns each outcome into a queued reply or a failure. SendMessage starts
 * RequestRoutine on the host component; the routine waits for the HTTP client, checks the
 * response, and passes a good body to the buffer, from which the pump of that mode later takes it.
 * Other endings go through Fail, except an empty answer to a request without a reply class, which
 * just ends. Host, server links, handlers and queue are static state shared by both modes, and an
 * engine reset empties them.
 */
#include "game/net/NetworkManager.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/net/Http.h"
#include "game/frame/GameUtils.h"
#include "game/frame/KivoMainThreadDispatcher.h"
#include "game/net/CGBase.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/ReplyRegistry.h"

namespace vesk {

std::shared_ptr<MessageBuffer> NetworkManager::messsageBuffer = std::make_shared<MessageBuffer>();
std::vector<std::function<void(const CGBase&)>> NetworkManager::errorHandlerAction;

namespace {

// May be empty, before Init or after a reset, so Host() tests it and falls back to the dispatcher.
engine::Ref<engine::Component> host;
std::array<ServerLink, 2> servers;

// Slot 0 is the regular server; any other mode uses slot 1.
ServerLink& Link(SendMode mode) { return servers[mode == SendMode::Regular ? 0 : 1]; }

// A reset forgets the host, the servers, the handlers and every pending
// reply; the queue itself stays the one queue.
const bool resetHook = engine::Engine::AddResetHook([] {
    host = nullptr;
    servers = {};
    NetworkManager::errorHandlerAction.clear();
    NetworkManager::messsageBuffer->Clear();
    // The pumps are static and outlive a reset, so callbacks left here could still be called with
    // captures whose objects are gone.
    MessagePump::Regular().messagesEventDic.clear();
    MessagePump::B().messagesEventDic.clear();
});

// Whole seconds, as the request's time-out is given in them; never none.
int TimeoutMs(int timeout) { return std::max(1, timeout / 1000) * 1000; }

}  // namespace

void NetworkManager::Init(engine::Component* component) {
    host = component;
    // Called only to make sure the dispatcher exists; the result is not needed.
    VeskGames::Thread::KivoMainThreadDispatcher::Instance();
}

engine::Component* NetworkManager::Host() {
    if (host) return host.get();
    // Requests sent before any cash manager started still run (and fail
    // for want of an address) on the dispatcher.
    return VeskGames::Thread::KivoMainThreadDispatcher::Instance();
}

void NetworkManager::SetServer(SendMode mode, ServerLink link) { Link(mode) = std::move(link); }

const ServerLink& NetworkManager::Server(SendMode mode) { return Link(mode); }

std::string NetworkManager::ServerUrl(SendMode mode) {
    const ServerLink& link = Link(mode);
    // The address is a function asked anew on each call, so a change reaches the next request
    // without another SetServer.
    return link.url ? link.url() : std::string();
}

void NetworkManager::SendMessage(std::shared_ptr<const CGBase> cgBase, std::string serverURL, std::string type,
                                 std::string jsonContent, int timeout, SendMode mode) {
    engine::Component* runner = Host();
    if (!runner) {
        engine::Log::Error(engine::Concat("Network Send==== ", type, ": no component to run the request on"));
        return;
    }
    runner->StartCoroutine(RequestRoutine(std::move(cgBase), std::move(serverURL), std::move(type),
                                          std::move(jsonContent), timeout, mode));
}

// The parameters are taken by value because the routine goes on after SendMessage has returned;
// references would dangle after the first co_await.
engine::Routine NetworkManager::RequestRoutine(std::shared_ptr<const CGBase> request, std::string url, std::string type,
                                               std::string body, int timeout, SendMode mode) {
    engine::Log::Info("Network Send====" + type);
    if (url.empty()) {
        // The caller chains its error action after sending: fail later.
        co_await engine::NextFrame{};
        Fail(*request, type, "no server address yet");
        co_return;
    }
    engine::net::Request http = engine::net::Request::Post(std::move(url), std::move(body));
    http.Header("gamePackage", FakerPackName::Get());
    http.Header("deviceudid", VeskGames::Utils::GameUtils::GetUDID());
    // Rounded down to whole seconds but at least one: 5000 stays 5000, 1500 becomes 1000, and 400
    // or 0 becomes 1000 as well.
    http.Timeout(TimeoutMs(timeout));

    engine::net::Response response;
    // A thrown HttpError carries a response, which is unpacked here so that the checks below
    // handle thrown and returned failures alike.
    try {
        response = co_await engine::net::Http::Fetch(std::move(http));
    } catch (const engine::net::HttpError& e) {
        response = e.response();
    }
    if (!response.ok()) {
        Fail(*request, type, response.error);
        co_return;
    }
    if (response.status < 200 || response.status > 299) {
        // A redirect is not followed, and not a reply either.
        Fail(*request, type, engine::Concat("HTTP status ", response.status));
        co_return;
    }
    // Must come before DecodeMsg, which refuses an empty body and would make a failure of an
    // answer that is fine for a request without a reply class.
    if (response.body.empty()) {
        // Only a request that expects a reply misses one.
        if (ReplyRegistry::GetClassByName(type)) Fail(*request, type, "empty reply");
        co_return;
    }
    // From here on the pump finishes the request. The request travels with the reply so that its
    // error action can still run if the body is a notice or does not parse.
    if (!messsageBuffer->DecodeMsg(response.body, type, mode, request)) Fail(*request, type, "reply not queued");
}

void NetworkManager::Fail(const CGBase& request, const std::string& type, const std::string& error) {
    engine::Log::Error(engine::Concat("Network Error ", type, " ", request.path, ": ", error));
    // Copied: a handler may add another.
    const auto handlers = errorHandlerAction;
    // Each handler has its own try, so one that throws stops neither the handlers after it nor the
    // request's error action.
    for (const auto& handler : handlers) {
        try {
            if (handler) handler(request);
        } catch (const std::exception& e) {
            engine::Log::Exception(engine::Concat("error handler of ", type, " threw: ", e.what()));
        }
    }
    try {
        request.InvokeErrorAction();
    } catch (const std::exception& e) {
        engine::Log::Exception(engine::Concat("error action of ", type, " threw: ", e.what()));
    }
}

bool NetworkManager::HasBufferedMessage() { return messsageBuffer->HasBufferedMessage(); }

bool NetworkManager::HasBufferedMessage(SendMode mode) { return messsageBuffer->HasBufferedMessage(mode); }

std::optional<Message> NetworkManager::GetBufferedMessage() { return messsageBuffer->GetBufferedMessage(); }

std::optional<Message> NetworkManager::GetBufferedMessage(SendMode mode) {
    return messsageBuffer->GetBufferedMessage(mode);
}

}  // namespace vesk
