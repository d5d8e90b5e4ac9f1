// Templates and scenes through the JSON mapping: the input is a template
// ("prefab") or, when its first byte is odd, a scene, loaded by name as the
// game loads its own (Resources), built into objects with their registered
// components and fields (references, nested templates, overrides) and run
// for a few frames, the way a shipped template is.
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"

MORVELITH_FUZZ_TARGET(templates) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    const bool scene = in.Byte() & 1;
    if (scene) {
        fuzz::WriteResource("FuzzInput.scene", in.Rest());
        engine::SceneManager::LoadScene("FuzzInput");
    } else {
        fuzz::WriteResource("Prefabs/FuzzInput.prefab", in.Rest());
        if (engine::TemplatePtr t = engine::Resources::LoadTemplate("Prefabs/FuzzInput")) engine::Instantiate(t);
    }
    fuzz::Frames(3);
    return 0;
}
