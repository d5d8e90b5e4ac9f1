// The random side of board generation: the shuffled sequence of the 100
// cells every generated board is filled from, the per-colour tile counts and
// the in-place shuffle the shuffle prop uses. Static state, as the boards of
// one run draw from one sequence. Draws come from the engine's seeded random
// source, so a seed reproduces a run.
#pragma once

#include <array>
#include <span>
#include <vector>

class RandomArr {
public:
    static constexpr int max = 100;

    // Refills the cell list and reshuffles the order it is handed out in;
    // the read position is kept.
    static void Instance();
    // Swaps each of the first maxLength entries with a uniformly drawn one.
    static void Randomize(std::span<int> list, int maxLength);
    // cnt counts summing to sum, each kept within [min, max] by the moves
    // (the starting split itself is not checked).
    static std::vector<int> RandElement(int sum, int cnt, int min, int maxValue);
    // The next cell of the sequence, wrapping after the 100th.
    static int GetNextRandomElement();

    static std::array<int, max> list;
    static std::array<int, max> ranIdList;
    static int nextRandomId;
};
