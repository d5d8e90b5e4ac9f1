#pragma once
// The phone prize's order, moved by "/b/cash" PhoneNext and read by
// PhoneDetail: step 0 takes the delivery address and its videos, step 1
// activates (late with videos owed: PhoneFail, which the next PhoneNext
// starts again), step 2 is the queue (each round of videos a better place,
// its end step 3), step 3's videos put it back in the queue. PhoneNext names
// the step the app shows, so a double tap cannot skip one, and is refused
// after the offer's last day.
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/routes/Orders.h"

namespace morvelith::server::phone {

struct Answer {
    std::optional<orders::OrderRow> order;
    bool result = false;  // the step moved on (Next), the order was found (Detail)
};

Answer Next(StoreSession& s, PlayerCall& c, const PlayerRecord& p, int64_t step, std::string_view addr,
            std::string_view name, std::string_view phoneNum);
Answer Detail(StoreSession& s, PlayerCall& c, const PlayerRecord& p);

}  // namespace morvelith::server::phone
