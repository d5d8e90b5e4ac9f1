// The last withdrawal record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"

namespace vesk {

// Holds one withdrawal as parsed by ParseReply; a member absent from the body keeps its default,
// so cashNum then reads 0.
class GCCashRecord : public GCBase {
    VESK_REPLY("vesk.GCCashRecord")

public:
    std::string uuid;
    int cashNum = 0;
    std::string createTime;

    ENGINE_JSON_FIELDS(GCCashRecord, uuid, cashNum, createTime)
};

}  // namespace vesk
