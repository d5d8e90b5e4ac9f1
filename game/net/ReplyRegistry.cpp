#include "game/net/ReplyRegistry.h"

#include <array>

#include "game/net/detail/ParseReply.h"
#include "game/net/messages/GCBubble.h"
#include "game/net/messages/GCCash.h"
#include "game/net/messages/GCCashRecord.h"
#include "game/net/messages/GCCashTrigger.h"
#include "game/net/messages/GCGoldCash.h"
#include "game/net/messages/GCGoldList.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/GCLookAd.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCBPayment.h"
#include "game/net/messages/b/GCGainProp.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/net/messages/b/GCTurnTable.h"

namespace vesk {

namespace {

template <class T>
constexpr ReplyClass Entry() {
    return {T::kFullName, &detail::ParseReply<T>};
}

// Every reply class of the catalogue.
constexpr std::array kClasses = {
    Entry<GCLogin>(),       Entry<GCLookAd>(),   Entry<GCCash>(),          Entry<GCCashRecord>(),
    Entry<GCCashTrigger>(), Entry<GCGoldCash>(), Entry<GCGoldList>(),      Entry<GCBubble>(),
    Entry<GCGamePass>(),    Entry<GCGainProp>(), Entry<GCReceiveReward>(), Entry<GCMessage::B::GCTurnTable>(),
    Entry<GCBCash>(),       Entry<GCBPayment>(), Entry<GCInitModel>(),
};

}  // namespace

std::string_view ReplyClass::ShortName() const {
    // "vesk.GCLogin" has its last dot at index 4, so substr(5) gives "GCLogin"; a name without a
    // dot is returned whole.
    const size_t dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

std::span<const ReplyClass> ReplyRegistry::All() { return kClasses; }

const ReplyClass* ReplyRegistry::GetClassByName(std::string_view name) {
    for (const ReplyClass& c : kClasses)
        if (c.fullName == name) return &c;
    // A second pass, so an exact full name late in the table wins over an earlier short-name
    // match.
    for (const ReplyClass& c : kClasses)
        if (c.ShortName() == name) return &c;
    return nullptr;
}

}  // namespace vesk
