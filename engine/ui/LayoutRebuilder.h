// Runs the layout of a subtree: for width, then for height, the size
// fitters and layout groups set their rects top-down, each reading the
// layout sizes of its children as they are at that moment. The engine runs
// it every frame for layouts whose inputs changed (children shown or
// hidden, sizes, texts, sprites, settings), so positions that code or
// tweens give to laid-out children last until the layout has a reason to
// run again.
#pragma once

namespace engine {
class Component;
class Transform;
}

namespace engine::ui {

class LayoutRebuilder {
public:
    // At once, whatever changed (game code calls this before reading sizes).
    static void ForceRebuildLayoutImmediate(Transform* rect);
    // Every layout root under `root` whose inputs changed since its last run.
    static void AutoRebuild(Transform* root);

    // Layout controllers announce themselves while enabled and active.
    static void InternalRegisterController(Component* c);
    static void InternalUnregisterController(Component* c);
};

}  // namespace engine::ui
