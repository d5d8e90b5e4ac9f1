// The reply queue: first in, first out, guarded by its own lock (replies are
// only queued and taken on the main thread today, but nothing relies on it).
// Each pump takes the oldest reply of its own mode, so a manager never takes
// and drops a reply that belongs to the other.
#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "game/net/Message.h"

namespace vesk {

class MessageBuffer {
public:
    bool HasBufferedMessage();
    bool HasBufferedMessage(SendMode mode);
    // The oldest reply (of `mode`), or none.
    std::optional<Message> GetBufferedMessage();
    std::optional<Message> GetBufferedMessage(SendMode mode);

    // Queues a reply; false (nothing queued) for an empty body. Never throws.
    bool DecodeMsg(std::string_view receiveBytes, const std::string& type, SendMode mode,
                   std::shared_ptr<const CGBase> request);
    void Clear();

private:
    std::mutex lock_;
    std::deque<Message> messageQueue;
};

}  // namespace vesk
