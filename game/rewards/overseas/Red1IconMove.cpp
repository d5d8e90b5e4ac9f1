/*
 * Fills a strip's images with badges and moves them each frame. Start calls Show with the
 * country's list; Show rebuilds the lists of children and images, and Step, driven by Update,
 * shifts the children.
 */
#include "game/rewards/overseas/Red1IconMove.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/overseas/Red1AbroadPayImg.h"

ENGINE_REGISTER_COMPONENT(Red1IconMove, moveSpeed);

void Red1IconMove::Start() { Show(Red1AbroadPayImg::Instance()->GetNeedShowImgList()); }

void Red1IconMove::Show(std::vector<engine::ui::SpritePtr> logos) {
    needChangeList = std::move(logos);
    maxMoveDistance = transform()->rectSize().x;
    transformList.clear();
    iconList.clear();
    // transformList takes every child, iconList just those with an Image, so a child without one
    // still drifts.
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        transformList.push_back(child);
        if (auto* image = child->gameObject()->GetComponent<engine::ui::Image>()) iconList.push_back(image);
    }
    for (size_t k = 0; k < iconList.size(); ++k) {
        engine::ui::Image* image = iconList[k].get();
        abroad2::SetActive(image->gameObject(), !needChangeList.empty());
        if (needChangeList.empty()) continue;
        // Four images and two badges give 0, 1, 0, 1.
        image->sprite = needChangeList[k % needChangeList.size()];
        image->preserveAspect = true;
        image->SetNativeSize();
    }
}

void Red1IconMove::Update() { Step(engine::Time::deltaTime); }

void Red1IconMove::Step(float dt) {
    if (!isStartMove || needChangeList.empty()) return;
    for (auto& t : transformList) {
        if (!t) continue;
        t->anchoredPosition.x += moveSpeed * dt;
        // Set to 0 with the overshoot dropped: at width 1000, 1010 becomes 0 and not 10.
        if (t->anchoredPosition.x > maxMoveDistance) t->anchoredPosition.x = 0;
    }
}
