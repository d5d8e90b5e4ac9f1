/*
 * Shows a long list of runs through a small pool of reused rows. ShowRuns sizes the pool, fills it
 * from the first run and resets the scroll; drag, wheel and keys then only change scroll_ and
 * leave the rest to ApplyScroll. That method clamps the scroll, hands the rows their runs, moves
 * the view, and updates the scroll bar, row visibility and selection glow. The rows must always
 * hold the runs starting at first_, because ApplyScroll refills them only when that index changes.
 */
#include "game/puzzle/windows/RecordsWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/input/Input.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/windows/RecordOption.h"

ENGINE_REGISTER_COMPONENT_DERIVED(RecordsWindow, UIWindowBase, view, hint, viewport, header, scrollBar, thumb);

void RecordsWindow::OnInit(WindowType _WindowType) {
    itemPrefab = engine::Resources::LoadTemplate("Prefabs/UI/Window/RecordOption");
    if (viewport) {
        // Behind the rows: the first child of the band they scroll in.
        engine::GameObject* go = engine::GameObject::Create("selection", viewport.get());
        go->transform()->SetAsFirstSibling();
        auto* image = go->AddComponent<engine::ui::Image>();
        image->sprite = engine::ui::Sprite::Load("Sprites1/white");
        image->color = engine::Color(1, 0.78f, 0.2f, 0.55f);
        image->raycastTarget = false;
        go->SetActive(false);
        selection_ = go;
    }
    if (view) {
        // Taken before any scrolling: ApplyScroll rewrites this y from viewTop_, so a later
        // reading would include the scroll.
        viewTop_ = view->anchoredPosition.y;
        if (auto* group = view->gameObject()->GetComponent<engine::ui::VerticalLayoutGroup>()) spacing_ = group->spacing;
    }
    UIWindowBase::OnInit(_WindowType);
}

void RecordsWindow::InitView(std::shared_ptr<UIEventData>) { ShowRuns(GameData::ReadRecords()); }

// Measured from the first row, so it is 0 while the pool is empty. Callers treat 0 as "not known
// yet" and must not divide by it.
float RecordsWindow::RowPitch() const {
    if (items.empty() || !items[0]) return 0;
    return items[0]->transform()->rectSize().y + spacing_;
}

void RecordsWindow::ShowRuns(RecordsData runsRead) {
    rdata = std::move(runsRead);
    const auto& runs = rdata.list;
    if (hint) hint->SetActive(runs.empty());
    if (header) header->SetActive(!runs.empty());

    // Empty refs would count as pool rows and leave gaps in the list.
    std::erase_if(items, [](const engine::Ref<RecordOption>& r) { return !r; });
    // Rows for what the viewport shows at once, and one more that scrolls in.
    auto wanted = [&]() -> size_t {
        // With a band of 500 and a pitch of 110, ceil(4.55) + 1 gives 6 rows, or fewer if there
        // are fewer runs. While the pitch is unknown, one row is asked for so that it can be
        // measured.
        const float pitch = RowPitch();
        const engine::Transform* band = viewport ? viewport.get() : view.get();
        if (pitch <= 0 || !band) return std::min<size_t>(runs.size(), 1);
        const size_t fit = size_t(std::ceil(band->rectSize().y / pitch)) + 1;
        return std::min(runs.size(), fit);
    };
    size_t rows = wanted();
    while (items.size() > rows) {
        // Hidden now so the list lays out without it before the deferred destroy.
        engine::GameObject* row = items.back()->gameObject();
        row->SetActive(false);
        engine::Destroy(row);
        items.pop_back();
    }
    while (items.size() < rows) {
        engine::GameObject* go = engine::Instantiate(itemPrefab, view ? view.get() : transform());
        RecordOption* row = go ? go->GetComponent<RecordOption>() : nullptr;
        if (!row) {
            if (go) engine::Destroy(go);
            break;
        }
        // Added once, when the row is created; reused rows already have it.
        if (row->ad) row->ad->onClick.AddListener([this] { CloseWindow(); });
        items.push_back(row);
        // The first row tells how tall a row is, and so how many fit.
        if (items.size() == 1) rows = wanted();
    }
    // Goes by the pool's real size, which may be below `rows` if a row could not be made, and is
    // never above the number of runs.
    for (size_t i = 0; i < items.size(); ++i) items[i]->SetData(runs[i]);
    first_ = 0;
    scroll_ = 0;
    selected_ = -1;
    // ApplyScroll compares row positions with the viewport, so the layout has to be current first.
    if (view) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(view.get());
    ApplyScroll();
}

void RecordsWindow::OnDrag(engine::input::PointerEventData& e) {
    if (!viewport) return;
    // The drag comes in screen pixels and scroll_ is in canvas units: 60 pixels at a scale of 2
    // scroll by 30.
    const float unit = viewport->lossyScale().y;
    if (unit <= 0) return;
    scroll_ += e.delta.y / unit;
    ApplyScroll();
}

void RecordsWindow::OnEndDrag(engine::input::PointerEventData&) { SnapToRow(); }

void RecordsWindow::SnapToRow() {
    const float pitch = RowPitch();
    if (pitch <= 0) return;
    // With a pitch of 110, a scroll of 180 is 1.64 rows and settles at 220.
    scroll_ = std::round(scroll_ / pitch) * pitch;
    ApplyScroll();
}

void RecordsWindow::OnScroll(engine::input::PointerEventData& e) {
    // A notch toward the player brings the next row up.
    scroll_ -= e.scrollDelta.y * RowPitch();
    SnapToRow();
}

void RecordsWindow::Update() {
    using engine::input::Input;
    using engine::input::KeyCode;
    const bool up = Input::GetKeyDown(KeyCode::UpArrow), down = Input::GetKeyDown(KeyCode::DownArrow);
    const int n = int(rdata.list.size());
    // Besides ignoring keys meant for a window above, this keeps n - 1 from going negative in the
    // clamps below.
    if (!(up || down) || n == 0 || UIManager::Instance()->TopWindow() != this) return;
    // A first key at scroll 150 and pitch 110 picks run 2, as run 1 is cut off at the top. The
    // 0.01 keeps a rounding error at an exact row from skipping one.
    const float pitch = RowPitch(), band = viewport ? viewport->rectSize().y : 0;
    // The first key picks the top run in view; the next ones move from it.
    if (selected_ < 0)
        selected_ = pitch > 0 ? std::clamp(int(std::ceil(scroll_ / pitch - 0.01f)), 0, n - 1) : 0;
    else
        selected_ = std::clamp(selected_ + (down ? 1 : 0) - (up ? 1 : 0), 0, n - 1);
    // Into view: at the top when above it, at the bottom when below.
    if (pitch > 0) {
        const float top = float(selected_) * pitch, bottom = top + pitch - spacing_;
        if (top < scroll_) scroll_ = top;
        else if (bottom > scroll_ + band) scroll_ = bottom - band;
        SnapToRow();
    }
    ApplyScroll();
}

RecordOption* RecordsWindow::RowOf(int index) const {
    const int i = index - first_;
    return i >= 0 && i < int(items.size()) ? items[size_t(i)].get() : nullptr;
}

// Falls back to the base when nothing is selected, the selected run has no row in the pool, or its
// button cannot be used.
engine::ui::Button* RecordsWindow::DefaultButton() {
    if (RecordOption* row = selected_ >= 0 ? RowOf(selected_) : nullptr)
        if (row->ad && row->ad->IsInteractable()) return row->ad.get();
    return UIWindowBase::DefaultButton();
}

// The layout may move rows after a show; keep what is visible in step.
void RecordsWindow::LateUpdate() { ApplyScroll(); }

void RecordsWindow::ApplyScroll() {
    if (!view || !viewport) return;
    const float band = viewport->rectSize().y;
    const float pitch = RowPitch();
    const int n = int(rdata.list.size());
    const int pool = int(items.size());
    const float content = n > 0 && pitch > 0 ? float(n) * pitch - spacing_ : 0;
    // The inner max keeps the upper bound at 0 for a list shorter than the band, as std::clamp
    // needs ordered bounds.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, content - band));
    // The rows stay where the layout put them; the view moves by less than
    // the scroll and the rows take the runs scrolled into view.
    const int first = pitch > 0 ? std::clamp(int(scroll_ / pitch), 0, std::max(0, n - pool)) : 0;
    if (first != first_) {
        first_ = first;
        for (int i = 0; i < pool; ++i)
            if (items[i] && first + i < n) items[i]->SetData(rdata.list[size_t(first + i)]);
    }
    // At scroll 370 and pitch 110 the rows start at run 3 and the view moves by 40. Near the end
    // `first` stops at n - pool, so the view may move by more than one pitch.
    view->anchoredPosition.y = viewTop_ + scroll_ - float(first) * pitch;

    if (scrollBar) {
        // Beside the list while rows are hidden: where the shown ones lie.
        const bool more = content > band + 0.5f;
        scrollBar->SetActive(more);
        if (more && thumb) {
            const float track = scrollBar->transform()->rectSize().y;
            // The thumb's share of the track equals the band's share of the content, but at least
            // 24 so that a huge list still leaves it visible.
            const float length = std::max(track * band / content, 24.0f);
            thumb->sizeDelta.y = length;
            // Runs from 0 at the top to -(track - length) at the end. The divisor is above 0.5
            // whenever `more` holds.
            thumb->anchoredPosition.y = -(track - length) * scroll_ / (content - band);
        }
    }

    const engine::Vector2 min = viewport->rectMin();
    const float top = min.y + band, low = min.y;
    constexpr float kSlack = 0.5f;
    for (auto& row : items) {
        if (!row) continue;
        engine::Transform* t = row->transform();
        const engine::Vector3 centre = viewport->InverseTransformPoint(t->position());
        const float half = t->rectSize().y * 0.5f;
        const bool inside = centre.y + half <= top + kSlack && centre.y - half >= low - kSlack;
        // Hidden through the group and not by SetActive, since an inactive row would leave the
        // layout and shift the others.
        if (auto* group = row->gameObject()->GetComponent<engine::ui::CanvasGroup>()) {
            group->alpha = inside ? 1.0f : 0.0f;
            group->blocksRaycasts = inside;
            group->interactable = inside;
        }
    }
    // The selection glows behind its row (rows are see-through).
    RecordOption* chosen = selected_ >= 0 ? RowOf(selected_) : nullptr;
    auto* shown = chosen ? chosen->gameObject()->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    // No glow for a selected run that is scrolled out of view, though selected_ keeps it.
    const bool marked = shown && shown->alpha > 0;
    if (selection_) {
        selection_->SetActive(marked);
        if (marked) {
            const engine::Vector3 at = viewport->InverseTransformPoint(chosen->transform()->position());
            engine::Transform* t = selection_->transform();
            t->anchoredPosition = {at.x, at.y};
            t->sizeDelta = chosen->transform()->rectSize() + engine::Vector2{10, 10};
        }
    }
}
