// The saved-runs window: the saved runs best first, or a hint when there is
// none. The list scrolls by dragging inside `viewport` or by the mouse
// wheel (a row a notch); a row is shown only while it lies wholly inside the
// viewport (the UI has no clipping), so rows never spill over the window's
// frame, and a scroll bar beside it shows where the visible rows lie when
// there are more. With the window on top, Up and Down move a selection over
// the runs (scrolling it into view) and Enter resumes the selected run.
//
// There are only as many rows as the viewport can show at once (plus one
// for the row half scrolled in); scrolling hands them the runs that come
// into view. Showing a list costs the same for ten runs as for a hundred
// thousand. Rows are kept between showings and reused.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/input/EventHandlers.h"
#include "game/frame/UIWindowBase.h"
#include "game/puzzle/RecordsData.h"

class RecordOption;

class RecordsWindow : public UIWindowBase,
                      public engine::input::IDragHandler,
                      public engine::input::IEndDragHandler,
                      public engine::input::IScrollHandler {
public:
    engine::Ref<engine::Transform> view;      // the list container
    engine::Ref<engine::GameObject> hint;     // shown only when there is no saved run
    engine::Ref<engine::GameObject> header;   // the column titles, shown only above runs
    engine::TemplatePtr itemPrefab;           // the row, loaded when the window is created
    RecordsData rdata;
    std::vector<engine::Ref<RecordOption>> items;
    engine::Ref<engine::Transform> viewport;  // the visible band of the list (parent of `view`)
    engine::Ref<engine::GameObject> scrollBar;  // its track, shown only when rows are hidden
    engine::Ref<engine::Transform> thumb;       // the part of the track the visible rows take

    void OnInit(WindowType _WindowType) override;
    // Reads the saved runs and shows them.
    void InitView(std::shared_ptr<UIEventData> _data) override;
    // Shows `runs` (already read), from the top.
    void ShowRuns(RecordsData runs);
    // Index in rdata.list of the run the first row shows.
    int firstShown() const { return first_; }

    // How far the list is scrolled up, in canvas units (0: the best run on top).
    float scroll() const { return scroll_; }
    void OnDrag(engine::input::PointerEventData& e) override;
    // Settles on a whole row at the top, so no gap shows where a row was hidden.
    void OnEndDrag(engine::input::PointerEventData& e) override;
    void OnScroll(engine::input::PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    // Index in rdata.list of the run Up and Down chose, or -1.
    int selected() const { return selected_; }
    // Enter: the selected run's resume button, else the base's close.
    engine::ui::Button* DefaultButton() override;

private:
    void ApplyScroll();
    // Scrolled by whole rows, as the end of a drag settles.
    void SnapToRow();
    // The row showing run `index`, or null while it is out of the pool.
    RecordOption* RowOf(int index) const;
    // Distance from one row's top to the next one's.
    float RowPitch() const;

    float scroll_ = 0;
    float viewTop_ = 0;  // the view's anchored y with nothing scrolled
    float spacing_ = 0;  // between rows, from the view's layout group
    int first_ = 0;
    int selected_ = -1;
    engine::Ref<engine::GameObject> selection_;  // the glow behind the selected row
};
