/*
 * Loops a 0.8 s scale pulse for as long as the component is enabled.
 */
#include "game/puzzle/board/Hint.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

ENGINE_REGISTER_COMPONENT(Hint);

// Off until a tile is hinted.
void Hint::Awake() { set_enabled(false); }

void Hint::OnEnable() {
    engine::Transform* t = transform();
    sequence_ = engine::DOTween::Sequence()
                    .Append(engine::DOScale(t, 0.8f, 0.4f))
                    .Append(engine::DOScale(t, 1.0f, 0.4f))
                    .SetLoops(-1)
                    .SetLink(this);
}

void Hint::OnDisable() {
    sequence_.Kill();
    // Killing the loop can leave the tile partly shrunk, so full size is set here.
    transform()->localScale = {1, 1, 1};
}
