// A two-colour text effect: the top vertices of every glyph take colorTop,
// the bottom ones colorBottom. Glyphs come as six triangle vertices; 0, 1
// and 5 are the top ones.
#pragma once

#include <span>

#include "engine/Component.h"
#include "engine/Math.h"

class TextColor : public engine::Component {
public:
    engine::Color colorTop = engine::Color::white();
    engine::Color colorBottom{0, 0, 1, 1};

    // Colours the vertex colours of a glyph mesh in place.
    void ModifyMesh(std::span<engine::Color> vertexColors) const;
};
