// One-line notices of the puzzle's screens: the toast with the text of a
// key of the game's text table ("shipinshibai", "goldLimit", ...).
#pragma once

// Dropped, as every toast is, while another one shows.
void ShowPuzzleTip(const char* key);
