// One queued reply: its receive key, the raw body and which pump it belongs
// to, with the request it answers (whose error action runs when the reply
// turns out to be a notice or does not parse).
#pragma once
#include <memory>
#include <string>

#include "game/net/SendMode.h"

namespace vesk {

class CGBase;

class Message {
public:
    std::string mType;
    int mLength = 0;  // not used
    std::string mPayload;
    SendMode mMode = SendMode::B;
    std::shared_ptr<const CGBase> mRequest;

    const std::string& Type() const { return mType; }
    const std::string& Payload() const { return mPayload; }
};

}  // namespace vesk
