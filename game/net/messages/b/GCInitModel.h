// The catalogue: only the pages asked for are present, and an absent page
// stays absent (distinct from an empty one), so whoever applies the reply
// replaces only the pages it carries. The last one is kept in `gcInitModel`.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/messages/b/BCashModel.h"
#include "game/net/messages/b/BTurntableModel.h"
#include "game/net/messages/b/BubbleModel.h"
#include "game/net/messages/b/CountryModel.h"
#include "game/net/messages/b/LoopModel.h"
#include "game/net/messages/b/PayTypeModel.h"
#include "game/net/messages/b/PhoneModel.h"

class GCInitModel : public vesk::GCBase {
    VESK_REPLY("GCInitModel")

public:
    int operateType = 0;
    int surplusTurntableNum = 0;
    int userId = 0;
    std::optional<std::vector<BCashModel>> cashPage;
    std::optional<std::vector<BubbleModel>> bubblePage;
    std::optional<std::vector<BTurntableModel>> turntablePage;
    std::optional<PhoneModel> BPhoneTemplate;
    std::optional<std::vector<LoopModel>> BCashLoopTemplate;
    std::optional<std::vector<CountryModel>> countryPage;
    std::optional<std::vector<PayTypeModel>> payTypePage;

    static inline std::shared_ptr<GCInitModel> gcInitModel;

    ENGINE_JSON_FIELDS(GCInitModel, operateType, surplusTurntableNum, userId, cashPage, bubblePage, turntablePage,
                       BPhoneTemplate, BCashLoopTemplate, countryPage, payTypePage)
};
