// The board as six one-colour bitboards (index = colour 0..5) and the
// operations play is built on: group lookup, removal with gravity, closing
// empty columns and listing every group of two or more.
#pragma once

#include <array>
#include <span>

#include "game/puzzle/board/StarsBoard.h"

class StarsPosition {
public:
    static constexpr int kColors = 6;
    // A 10 x 10 board holds at most 50 groups of two or more.
    static constexpr int kMaxGroups = 50;
    using Boards = std::array<StarsBoard, kColors>;

    StarsPosition() = default;
    explicit StarsPosition(const Boards& boards) : starsBoard(boards) {}

    // Group containing p: writes the positions (rows ascending, equal rows
    // left to right), the colour and the count into retval and returns the
    // count. An empty cell, or a p that is no cell of the board, returns 0
    // and leaves retval as it was.
    int GetBlackByPoint(int p, GroupResult& retval) const;

    // Removes the group (entries 0..retval[101]-1) from every colour board,
    // top rows first so the lower rows stay valid.
    void DoPop(const GroupResult& group);
    void DoPopOne(int p);

    // Closes empty columns to the left. map[k] = old column of new column k,
    // map[10] = number of occupied columns, unused entries 0.
    std::array<int, 11> DoMoveToLeft();

    // Every group of two or more: colour by colour, each group where the
    // row-by-row scan first meets it. Writes at most retval.size() groups and
    // returns how many it wrote.
    int NextGenerateMove(std::span<GroupResult> retval) const;

    Boards starsBoard{};
};

// The searches as a plain stack walk over FillPath; the members above use
// packed masks and must give identical arrays. Kept for tests and baselines.
namespace detail {
int GetBlackByPointPlain(const StarsPosition::Boards& boards, int p, GroupResult& retval);
int NextGenerateMovePlain(const StarsPosition::Boards& boards, std::span<GroupResult> retval);
}  // namespace detail
