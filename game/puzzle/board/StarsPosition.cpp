#include "game/puzzle/board/StarsPosition.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace {

bool IsCell(int p) { return p >= 0 && p < StarsBoard::kColumns * 16 && (p & 15) < StarsBoard::kRows; }

StarsBoard Union(const StarsPosition::Boards& boards) {
    StarsBoard full;
    for (const StarsBoard& b : boards) full.Or(b);
    return full;
}

// Packed form of one colour: all cells in one 128-bit mask, row-major with
// a stride of 11 (bit = row * 11 + lane). Lanes are the columns that are not
// empty on the whole board, in order, so the column skip of the group search
// becomes plain adjacency; lane 10 stays zero and stops the horizontal
// shifts from wrapping into the next row. Row-major order makes "lowest bit
// first" the scan order of the move listing and the sorted order of a group.
using Mask = unsigned __int128;
constexpr int kStride = 11;
constexpr int kCellBits = kStride * StarsBoard::kRows;

constexpr Mask MakeSpreadMul() {
    Mask k = 0;
    for (int i = 0; i < StarsBoard::kRows; ++i) k |= Mask(1) << (10 * i);
    return k;
}
constexpr Mask MakeSpreadKeep() {
    Mask k = 0;
    for (int r = 0; r < StarsBoard::kRows; ++r) k |= Mask(1) << (kStride * r);
    return k;
}
constexpr Mask kSpreadMul = MakeSpreadMul();
constexpr Mask kSpreadKeep = MakeSpreadKeep();

// Moves bit r of a column word (rows 0..9) to bit 11 r. The shifted copies
// w << 10k never overlap (10k + r is unique), so the product has no carries
// and copy k = r lands exactly on 11 r.
Mask SpreadColumn(int word) { return (Mask(uint32_t(word) & 0x3FFu) * kSpreadMul) & kSpreadKeep; }

struct BitCell {
    uint8_t row;
    uint8_t lane;
};
constexpr std::array<BitCell, kCellBits> MakeBitCells() {
    std::array<BitCell, kCellBits> t{};
    for (int b = 0; b < kCellBits; ++b) t[b] = {uint8_t(b / kStride), uint8_t(b % kStride)};
    return t;
}
constexpr auto kBitCells = MakeBitCells();

struct Lanes {
    int count = 0;
    int colOfLane[StarsBoard::kColumns];
    int laneOfCol[StarsBoard::kColumns];
};

// A column counts as occupied when its word is non-zero, padding rows
// included, exactly as the column skip of the plain search sees it.
Lanes MakeLanes(const StarsPosition::Boards& boards) {
    Lanes l;
    for (int c = 0; c < StarsBoard::kColumns; ++c) {
        int u = 0;
        for (const StarsBoard& b : boards) u |= b.m_Array[c];
        l.laneOfCol[c] = l.count;
        if (u != 0) l.colOfLane[l.count++] = c;
    }
    return l;
}

Mask Pack(const StarsBoard& board, const Lanes& lanes) {
    Mask m = 0;
    for (int k = 0; k < lanes.count; ++k) m |= SpreadColumn(board.m_Array[lanes.colOfLane[k]]) << k;
    return m;
}

Mask Neighbours(Mask g) { return (g << 1) | (g >> 1) | (g << kStride) | (g >> kStride); }

Mask Flood(Mask seed, Mask within) {
    Mask g = seed;
    for (;;) {
        const Mask n = (g | Neighbours(g)) & within;
        if (n == g) return g;
        g = n;
    }
}

int Emit(Mask g, const Lanes& lanes, int* out) {
    int n = 0;
    auto emitWord = [&](uint64_t w, int base) {
        while (w != 0) {
            const BitCell cell = kBitCells[base + std::countr_zero(w)];
            out[n++] = lanes.colOfLane[cell.lane] * 16 + cell.row;
            w &= w - 1;
        }
    };
    emitWord(uint64_t(g), 0);
    emitWord(uint64_t(g >> 64), 64);
    return n;
}

}  // namespace

int StarsPosition::GetBlackByPoint(int p, GroupResult& retval) const {
    if (!IsCell(p)) return 0;
    int color = 0;
    while (color < kColors && !starsBoard[color].GetValue(p)) ++color;
    if (color == kColors) return 0;

    const Lanes lanes = MakeLanes(starsBoard);
    const Mask own = Pack(starsBoard[color], lanes);
    const Mask seed = Mask(1) << ((p & 15) * kStride + lanes.laneOfCol[p >> 4]);
    const int count = Emit(Flood(seed, own), lanes, retval.data());
    retval[kGroupColorIndex] = color;
    retval[kGroupCountIndex] = count;
    return count;
}

void StarsPosition::DoPop(const GroupResult& group) {
    const int count = group[kGroupCountIndex];
    assert(count >= 0 && count <= StarsBoard::kColumns * StarsBoard::kRows);
    for (StarsBoard& b : starsBoard) {
        for (int i = 0; i < count; ++i) b.Pop(group[i]);
    }
}

void StarsPosition::DoPopOne(int p) {
    for (StarsBoard& b : starsBoard) b.Pop(p);
}

std::array<int, 11> StarsPosition::DoMoveToLeft() {
    const StarsBoard full = Union(starsBoard);
    Boards moved{};
    std::array<int, 11> map{};
    int k = 0;
    for (int col = 0; col < StarsBoard::kColumns; ++col) {
        if (full.IsEmptyColumn(col)) continue;
        for (int c = 0; c < kColors; ++c) moved[c].SetColumn(k, starsBoard[c].GetColumn(col));
        map[k++] = col;
    }
    map[10] = k;
    starsBoard = moved;
    return map;
}

int StarsPosition::NextGenerateMove(std::span<GroupResult> retval) const {
    const Lanes lanes = MakeLanes(starsBoard);
    int count = 0;
    for (int color = 0; color < kColors; ++color) {
        const Mask own = Pack(starsBoard[color], lanes);
        // Cells with a same-coloured neighbour: exactly the cells of groups
        // of two or more, so lone tiles cost nothing.
        Mask paired = own & Neighbours(own);
        while (paired != 0) {
            if (count == int(retval.size())) return count;
            const Mask group = Flood(paired & -paired, paired);
            GroupResult& out = retval[count++];
            const int n = Emit(group, lanes, out.data());
            out[kGroupColorIndex] = color;
            out[kGroupCountIndex] = n;
            paired &= ~group;
        }
    }
    return count;
}

namespace detail {

int GetBlackByPointPlain(const StarsPosition::Boards& boards, int p, GroupResult& retval) {
    if (!IsCell(p)) return 0;
    const StarsBoard full = Union(boards);
    for (int color = 0; color < StarsPosition::kColors; ++color) {
        if (!boards[color].GetValue(p)) continue;
        StarsBoard visited;
        int count = 0;
        boards[color].FillPath(visited, full, p, retval, count);
        retval[kGroupColorIndex] = color;
        retval[kGroupCountIndex] = count;
        return count;
    }
    return 0;
}

int NextGenerateMovePlain(const StarsPosition::Boards& boards, std::span<GroupResult> retval) {
    const StarsBoard full = Union(boards);
    int count = 0;
    for (int color = 0; color < StarsPosition::kColors; ++color) {
        StarsBoard visited;
        for (int row = 0; row < StarsBoard::kRows; ++row) {
            for (int col = 0; col < StarsBoard::kColumns; ++col) {
                const int p = col * 16 + row;
                if (visited.GetValue(p)) continue;
                GroupResult found;
                int n = 0;
                boards[color].FillPath(visited, full, p, found, n);
                if (n <= 1) continue;
                if (count == int(retval.size())) return count;
                GroupResult& out = retval[count++];
                std::copy_n(found.begin(), n, out.begin());
                out[kGroupColorIndex] = color;
                out[kGroupCountIndex] = n;
            }
        }
    }
    return count;
}

}  // namespace detail
