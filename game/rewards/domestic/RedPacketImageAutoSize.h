// An image of the red-envelope overlay sized to cover its canvas, keeping
// the sprite's aspect (ImageAutoSize: under a scaler that does not match
// the width alone it waits for the end of the first frame; a canvas or
// sprite with no size leaves it as it is).
#pragma once
#include "game/frame/ImageAutoSize.h"

class RedPacketImageAutoSize : public ImageAutoSize {};
