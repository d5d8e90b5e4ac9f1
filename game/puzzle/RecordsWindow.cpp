/*
 * Lists the saved runs in a scrolling column and reuses its rows between shows. OnInit loads the
 * row template and notes the view's resting height, so it has to come before InitView, which fits
 * the rows to the records. Dragging changes scroll_, and ApplyScroll clamps it, moves the view and
 * hides rows that do not fit.
 */
#include "game/puzzle/RecordsWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/RecordOption.h"

ENGINE_REGISTER_COMPONENT_DERIVED(RecordsWindow, UIWindowBase, view, hint, viewport, header);

void RecordsWindow::OnInit(WindowType _WindowType) {
    itemPrefab = engine::Resources::LoadTemplate("Prefabs/UI/Window/RecordOption");
    if (view) viewTop_ = view->anchoredPosition.y;
    UIWindowBase::OnInit(_WindowType);
}

void RecordsWindow::InitView(std::shared_ptr<UIEventData>) {
    rdata = GameData::ReadRecords();
    const auto& runs = rdata.list;
    if (hint) hint->SetActive(runs.empty());
    if (header) header->SetActive(!runs.empty());

    // Rows destroyed elsewhere leave empty references; they go first, as the code below counts and
    // dereferences rows.
    std::erase_if(items, [](const engine::Ref<RecordOption>& r) { return !r; });
    while (items.size() > runs.size()) {
        // Hidden now so the list lays out without it before the deferred destroy.
        engine::GameObject* row = items.back()->gameObject();
        row->SetActive(false);
        engine::Destroy(row);
        items.pop_back();
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // Only missing rows are created, so a reused row does not get a second click listener.
        if (i == items.size()) {
            engine::GameObject* go = engine::Instantiate(itemPrefab, view ? view.get() : transform());
            RecordOption* row = go ? go->GetComponent<RecordOption>() : nullptr;
            if (!row) {
                if (go) engine::Destroy(go);
                // Stopping here keeps items[i] below from reading past the end.
                break;
            }
            if (row->ad) row->ad->onClick.AddListener([this] { CloseWindow(); });
            items.push_back(row);
        }
        items[i]->SetData(runs[i]);
    }
    scroll_ = 0;
    // ApplyScroll measures row positions, so the layout has to be current first.
    if (view) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(view.get());
    ApplyScroll();
}

void RecordsWindow::OnDrag(engine::input::PointerEventData& e) {
    if (!viewport) return;
    const float unit = viewport->lossyScale().y;
    if (unit <= 0) return;
    // Divides out the viewport's scale: at scale 2, a drag of 10 scrolls by 5.
    scroll_ += e.delta.y / unit;
    ApplyScroll();
}

void RecordsWindow::OnEndDrag(engine::input::PointerEventData&) {
    if (items.size() < 2 || !items[0] || !items[1]) return;
    const float pitch = items[0]->transform()->anchoredPosition.y - items[1]->transform()->anchoredPosition.y;
    if (pitch <= 0) return;
    // Snaps to a whole row: with a pitch of 100, 260 becomes 300, which ApplyScroll then limits to
    // the list's end.
    scroll_ = std::round(scroll_ / pitch) * pitch;
    ApplyScroll();
}

// The layout may move rows after a show; keep what is visible in step.
void RecordsWindow::LateUpdate() { ApplyScroll(); }

void RecordsWindow::ApplyScroll() {
    if (!view || !viewport) return;
    const float band = viewport->rectSize().y;
    float content = 0;
    for (auto& row : items) {
        if (!row) continue;
        const engine::Transform* t = row->transform();
        // Rows hang from the view's top edge: their lowest edge is the list's length.
        const float bottom = -(t->anchoredPosition.y - t->pivot.y * t->rectSize().y);
        content = std::max(content, bottom);
    }
    // A list 900 long in a band of 600 scrolls from 0 to 300; one shorter than the band stays at
    // 0.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, content - band));
    view->anchoredPosition.y = viewTop_ + scroll_;

    const engine::Vector2 min = viewport->rectMin();
    const float top = min.y + band, low = min.y;
    constexpr float kSlack = 0.5f;
    for (auto& row : items) {
        if (!row) continue;
        engine::Transform* t = row->transform();
        const engine::Vector3 centre = viewport->InverseTransformPoint(t->position());
        const float half = t->rectSize().y * 0.5f;
        // The whole row has to fit, with half a unit of slack for rounding.
        const bool inside = centre.y + half <= top + kSlack && centre.y - half >= low - kSlack;
        if (auto* group = row->gameObject()->GetComponent<engine::ui::CanvasGroup>()) {
            // Hidden by alpha rather than deactivated, so the row keeps its place in the layout
            // while taking no clicks.
            group->alpha = inside ? 1.0f : 0.0f;
            group->blocksRaycasts = inside;
            group->interactable = inside;
        }
    }
}
