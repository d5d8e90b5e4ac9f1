/*
 * Holds finished replies between the request routine that queues them and the pump that takes them
 * out. DecodeMsg adds at the back, and the two GetBufferedMessage overloads move a reply out and
 * remove it under one lock, so no reply is handed out twice. The methods lock for themselves and
 * do not call one another, because one thread cannot lock a std::mutex twice.
 */
#include "game/net/MessageBuffer.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Text.h"

namespace vesk {

bool MessageBuffer::HasBufferedMessage() {
    std::lock_guard guard(lock_);
    return !messageQueue.empty();
}

bool MessageBuffer::HasBufferedMessage(SendMode mode) {
    std::lock_guard guard(lock_);
    return std::any_of(messageQueue.begin(), messageQueue.end(), [mode](const Message& m) { return m.mMode == mode; });
}

std::optional<Message> MessageBuffer::GetBufferedMessage() {
    std::lock_guard guard(lock_);
    if (messageQueue.empty()) return std::nullopt;
    Message m = std::move(messageQueue.front());
    messageQueue.pop_front();
    return m;
}

std::optional<Message> MessageBuffer::GetBufferedMessage(SendMode mode) {
    std::lock_guard guard(lock_);
    // The search starts at the front, so with B, Regular, B queued, a Regular take returns the
    // middle one and leaves both B replies in their order.
    auto it =
        std::find_if(messageQueue.begin(), messageQueue.end(), [mode](const Message& m) { return m.mMode == mode; });
    if (it == messageQueue.end()) return std::nullopt;
    Message m = std::move(*it);
    messageQueue.erase(it);
    return m;
}

bool MessageBuffer::DecodeMsg(std::string_view receiveBytes, const std::string& type, SendMode mode,
                              std::shared_ptr<const CGBase> request) {
    if (receiveBytes.empty()) return false;
    try {
        Message m;
        m.mType = type;
        m.mPayload.assign(receiveBytes);
        m.mMode = mode;
        m.mRequest = std::move(request);
        // Locked only now, so that copying the body does not hold up other users of the queue.
        std::lock_guard guard(lock_);
        messageQueue.push_back(std::move(m));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Concat("DecodeMsg ", type, ": ", e.what()));
        return false;
    }
}

void MessageBuffer::Clear() {
    std::lock_guard guard(lock_);
    messageQueue.clear();
}

}  // namespace vesk
