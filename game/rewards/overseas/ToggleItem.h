// One pay type of the pay-type order window: its id, country and name (on
// a neutral badge), whether it can be chosen, which inputs it asks for,
// and the dialling code shown before phone numbers.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/net/messages/b/PayTypeModel.h"

class ToggleItem : public engine::Component {
public:
    int id = 0;
    int language = 0;  // countryId
    std::string name;  // payPlatform
    engine::Ref<engine::ui::Toggle> obj;
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::Text> label;
    bool isOpen = false;
    bool showName = false, showPhone = false, showAccount = false, showAccountType = false, showBankBranch = false,
         showDigit = false, showDocumentId = false;
    std::string phoneCode;

    void Init(const PayTypeModel& model);
};
