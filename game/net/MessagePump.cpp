/*
 * Takes queued replies one at a time and turns each into a toast, a callback or an error action.
 * Pump asks NetworkManager for the oldest reply of its own mode and hands it to Dispatch, which
 * checks for a notice first, then looks up the reply class, parses, and calls what is registered
 * under the key. The registered callbacks belong to one pump, so the same key can have a different
 * callback in each mode.
 */
#include "game/net/MessagePump.h"

#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/TipsManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/ReplyRegistry.h"

namespace vesk {

namespace {

void MessageError(const std::string& key, const std::string& what) {
    engine::Log::Error("捕获到消息错误,类型为:" + key);
    engine::Log::Error(what);
}

void EndWithError(const Message& m) {
    // A reply may be queued without a request, and then there is nothing to end.
    if (!m.mRequest) return;
    try {
        m.mRequest->InvokeErrorAction();
    } catch (const std::exception& e) {
        MessageError(m.Type(), e.what());
    }
}

// The notice's text: after "TIPS" and one separator character (one UTF-8
// sequence, so a full-width colon is not cut in half).
std::string NoticeText(const std::string& body) {
    size_t at = 4;
    if (at >= body.size()) return {};
    const auto lead = static_cast<unsigned char>(body[at]);
    // The lead byte gives the length of the separator: ':' is 1 byte, so the text starts at 5,
    // while a full-width colon starts with 0xEF, takes 3 bytes and puts the text at 7. A stray
    // continuation byte counts as 1.
    at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut short at the end can put `at` past the body, where substr would throw.
    return at < body.size() ? body.substr(at) : std::string();
}

}  // namespace

MessagePump& MessagePump::Regular() {
    static MessagePump pump(SendMode::Regular);
    return pump;
}

MessagePump& MessagePump::B() {
    static MessagePump pump(SendMode::B);
    return pump;
}

void MessagePump::AddMessageEvent(const std::string& receiveType, CGBase::Callback callBack) {
    messagesEventDic[receiveType] = std::move(callBack);
}

void MessagePump::RemoveMessageEvent(const std::string& msgType) {
    auto it = messagesEventDic.find(msgType);
    if (it == messagesEventDic.end()) {
        engine::Log::Error("找不到key");
        return;
    }
    // The key stays in the map, so removing it a second time finds it and logs nothing.
    it->second = nullptr;
}

bool MessagePump::Pump(bool debugOn) {
    std::optional<Message> m = NetworkManager::GetBufferedMessage(mode_);
    if (!m) return false;
    Dispatch(*m, debugOn);
    return true;
}

void MessagePump::Dispatch(const Message& m, bool debugOn) {
    const std::string& key = m.Type();
    const std::string& text = m.Payload();
    if (debugOn) {
        engine::Log::Info("收到服务器消息" + key);
        engine::Log::Info("收到服务器消息" + text);
    }
    // Tested before the parse, since a notice is plain text and would fail as JSON.
    if (text.starts_with("TIPS")) {
        const std::string notice = NoticeText(text);
        if (!notice.empty()) {
            if (TipsManager* tips = TipsManager::Instance())
                tips->ShowTips(notice);
            else
                engine::Log::Warning("server notice without a toast to show it: " + notice);
        }
        EndWithError(m);
        return;
    }
    const ReplyClass* replyClass = ReplyRegistry::GetClassByName(key);
    if (!replyClass) {
        MessageError(key, "no reply class for " + key);
        return;
    }
    std::string error;
    std::unique_ptr<GCBase> reply = replyClass->parse(text, error);
    if (!reply) {
        MessageError(key, error);
        EndWithError(m);
        return;
    }
    auto it = messagesEventDic.find(key);
    // Checked after the parse, so a malformed body ends its request even when nobody listens for
    // the key.
    if (it == messagesEventDic.end() || !it->second) return;
    const CGBase::Callback callBack = it->second;  // the callback may register another
    try {
        // The reply is only lent: it is destroyed when Dispatch returns, so a callback must copy
        // what it wants to keep.
        callBack(reply.get());
    } catch (const std::exception& e) {
        MessageError(key, e.what());
    } catch (...) {
        MessageError(key, "unknown exception");
    }
}

}  // namespace vesk
