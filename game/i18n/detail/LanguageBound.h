// Base of the localized view components: Refresh() runs whenever the
// component is enabled and at every language change while it is.
#pragma once

#include "engine/Component.h"

namespace i18n {

class LanguageBound : public engine::Component {
public:
    virtual void Refresh() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace i18n
