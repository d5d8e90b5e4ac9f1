// Texts of the overseas windows: the shared reward texts (RewardText.h)
// under the names the overseas code uses.
#pragma once
#include "game/rewards/RewardText.h"

namespace abroad2 {

using rewards::CharCount;
using rewards::CleanInput;
using rewards::CutChars;
using rewards::Input;
using rewards::kMaxInputChars;
using rewards::Money;
using rewards::ShowTip;
using rewards::Text;
using rewards::Whole;

}  // namespace abroad2
