#include "game/frame/TipsManager.h"

#include <cstddef>

#include "engine/ComponentRegistry.h"
#include "engine/tween/DOTween.h"

ENGINE_REGISTER_COMPONENT(TipsManager, tipsFather, tips);

namespace {

// Characters, not bytes: notices are mostly Chinese.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void TipsManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void TipsManager::ShowTips(const std::string& s) {
    if (tipIsPlaying) return;
    if (!tipsFather || !tips) return;
    tipIsPlaying = true;

    tipsFather->color.a = 0;
    tips->color.a = 0;
    tips->text = s;

    // Each extra line of width doubles the height; with any font size under
    // 900 that means 100 when the text fits and 200 when it does not.
    float h = 100;
    float f = static_cast<float>(tips->fontSize);
    const float w = tipsFather->transform()->rectSize().x;
    const float n = static_cast<float>(CharCount(s));
    while (n > 0 && w < f * n) {
        f -= 900;
        h *= 2;
    }
    engine::Transform* bg = tipsFather->transform();
    bg->SetSizeWithCurrentAnchors(true, 900);
    bg->SetSizeWithCurrentAnchors(false, h);

    tipsFather->gameObject()->SetActive(true);
    engine::DOFade(tipsFather.get(), 0.8f, 0.3f);
    engine::DOFade(tips.get(), 1.0f, 0.3f);
    // The fade-out starts from whatever opacity the background has after 1 s.
    engine::DOTween::Sequence()
        .AppendInterval(1.0f)
        .AppendCallback([self = engine::Ref<TipsManager>(this)] {
            if (!self || !self->tipsFather) return;
            engine::DOFade(self->tipsFather.get(), 0.0f, 0.3f).OnComplete([self] {
                if (self) self->Finish();
            });
        })
        .SetLink(this);
}

void TipsManager::Finish() {
    if (tips) tips->color.a = 0;
    if (tipsFather) tipsFather->gameObject()->SetActive(false);
    tipIsPlaying = false;
}
