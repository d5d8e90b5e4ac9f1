/*
 * Overwrites vertex colours in place, six per glyph, so whatever colour or alpha they had before
 * is lost.
 */
#include "game/puzzle/effects/TextColor.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TextColor, colorTop, colorBottom);

void TextColor::ModifyMesh(std::span<engine::Color> vertexColors) const {
    // An incomplete last group stays untouched: 13 colours give two painted glyphs and one
    // leftover.
    for (size_t glyph = 0; glyph + 6 <= vertexColors.size(); glyph += 6) {
        auto v = vertexColors.subspan(glyph, 6);
        v[0] = v[1] = v[5] = colorTop;
        v[2] = v[3] = v[4] = colorBottom;
    }
}
