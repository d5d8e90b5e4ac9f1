/*
 * Copies a pay type from the server's model into the item and dresses its badge. Init turns the
 * model's text flags into bools, picks the picture by id, sets the label and fades a type that is
 * closed.
 */
#include "game/rewards/overseas/ToggleItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(ToggleItem, obj, bg, label);

void ToggleItem::Init(const PayTypeModel& model) {
    id = model.id;
    language = model.countryId;
    name = model.payPlatform;
    // Flags arrive as text, and just "1" counts as on; an empty or other value is off.
    isOpen = model.on == "1";
    showName = model.payeeName == "1";
    showPhone = model.payeePhone == "1";
    showAccount = model.account == "1";
    showAccountType = model.payeeAccountType == "1";
    showBankBranch = model.payeeBankBranch == "1";
    showDigit = model.checkDigit == "1";
    showDocumentId = model.payeeDocumentId == "1";
    phoneCode = "+" + model.phoneAreaCode;
    const auto& bgs = Abroad2Manager::Instance()->toggleBgs;
    if (bg && !bgs.empty()) {
        // Ids count from 1: with 5 pictures, id 5 takes bgs[4], while 0 and 6 fall back to the
        // first.
        if (id < 1 || size_t(id) > bgs.size()) {
            engine::Log::Warning(engine::Concat("ToggleItem: no picture for pay type ", id, "; the first one"));
            bg->sprite = bgs.front();
        } else {
            bg->sprite = bgs[size_t(id - 1)];
        }
    }
    abroad2::SetText(label.get(), name);  // plain text: a name from the server is shown as typed
    // One that cannot be chosen looks so.
    if (bg && !isOpen) bg->color.a = 0.45f;
    if (label && !isOpen) label->color.a = 0.45f;
}
