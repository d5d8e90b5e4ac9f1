#include "game/puzzle/board/StarsBoard.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <stdexcept>

#include "engine/Text.h"

namespace {

constexpr int kPositions = StarsBoard::kColumns * 16;

bool InWordRange(int p) { return p >= 0 && p < kPositions; }

// A cell a tile can occupy: rows 10..15 of the column words are padding.
bool IsCell(int p) { return InWordRange(p) && (p & 15) < StarsBoard::kRows; }

// Depth-first walk with an explicit stack. Every position looked at ends up
// in mTable, the group and the rejected cells around it alike, so a caller
// scanning the board can skip whatever an earlier search has seen.
template <bool kCollect>
int Search(const StarsBoard& colour, StarsBoard& mTable, const StarsBoard& full, int p, int* out) {
    if (!InWordRange(p)) return 0;
    // Only cells of the group push, at most four each.
    int stack[4 * StarsBoard::kColumns * StarsBoard::kRows + 1];
    int top = 0;
    int len = 0;
    stack[top++] = p;
    auto pushUnvisited = [&](int n) {
        if (!mTable.GetValue(n)) stack[top++] = n;
    };
    while (top > 0) {
        const int q = stack[--top];
        if (mTable.GetValue(q)) continue;
        // Only rows 0..9 count as cells, so a board with padding bits set
        // (SetAll(true)) cannot grow a group past the 100 result slots.
        if (!IsCell(q) || !colour.GetValue(q)) {
            mTable.SetTrue(q);
            continue;
        }
        const int row = q & 15;
        const int col = q >> 4;
        if (row > 0) pushUnvisited(q - 1);
        if (row <= 9) pushUnvisited(q + 1);
        if (col >= 1) {
            int n = q - 16;
            for (int c = col - 1; c >= 0; --c) {
                if (!full.IsEmptyColumn(c)) {
                    n = c * 16 + row;
                    break;
                }
            }
            pushUnvisited(n);
        }
        if (q <= 143) {
            int n = q + 16;
            for (int c = col + 1; c < StarsBoard::kColumns; ++c) {
                if (!full.IsEmptyColumn(c)) {
                    n = c * 16 + row;
                    break;
                }
            }
            pushUnvisited(n);
        }
        if constexpr (kCollect) out[len] = q;
        ++len;
        mTable.SetTrue(q);
    }
    if constexpr (kCollect) {
        // Rows ascend as the comparer demands; equal rows go left to right
        // so that every way of finding a group gives the same array.
        std::sort(out, out + len, [](int a, int b) {
            const int byRow = StarsBoard::pc.Compare(a, b);
            return byRow != 0 ? byRow < 0 : a < b;
        });
    }
    return len;
}

}  // namespace

bool StarsBoard::GetValue(int p) const {
    assert(InWordRange(p));
    return (m_Array[p >> 4] >> (p & 15)) & 1;
}

void StarsBoard::SetTrue(int p) {
    assert(InWordRange(p));
    m_Array[p >> 4] |= 1 << (p & 15);
}

void StarsBoard::SetFalse(int p) {
    assert(InWordRange(p));
    m_Array[p >> 4] &= ~(1 << (p & 15));
}

bool StarsBoard::IsEmptyColumn(int index) const {
    assert(index >= 0 && index < kColumns);
    return m_Array[index] == 0;
}

int StarsBoard::GetColumn(int index) const {
    assert(index >= 0 && index < kColumns);
    return m_Array[index];
}

void StarsBoard::SetColumn(int index, int value) {
    assert(index >= 0 && index < kColumns);
    m_Array[index] = value;
}

void StarsBoard::SetAll(bool value) { m_Array.fill(value ? -1 : 0); }

StarsBoard& StarsBoard::Or(const StarsBoard& value) {
    for (int i = 0; i < kColumns; ++i) m_Array[i] |= value.m_Array[i];
    return *this;
}

void StarsBoard::Pop(int p) {
    assert(InWordRange(p));
    const int r = p & 15;
    const int a = m_Array[p >> 4];
    const int m = ((a >> r) & 1) ? (-1 << r) : (-2 << r);
    m_Array[p >> 4] = (a & (-2 << r)) | ((a & ~m) << 1);
}

void StarsBoard::Push(int p, bool val) {
    assert(InWordRange(p));
    const int r = p & 15;
    const uint32_t a = static_cast<uint32_t>(m_Array[p >> 4]);
    const uint32_t below = a & (~1u << r);
    const uint32_t shiftedUp = (a >> 1) & ((1u << r) - 1u);
    m_Array[p >> 4] = static_cast<int>(below | shiftedUp | (uint32_t(val) << r));
}

void StarsBoard::FillPath(StarsBoard& mTable, const StarsBoard& FullBoard, int p, GroupResult& retval,
                          int& retcnt) const {
    retcnt = Search<true>(*this, mTable, FullBoard, p, retval.data());
}

int StarsBoard::SumStar(StarsBoard& mTable, const StarsBoard& FullBoard, int p) const {
    return Search<false>(*this, mTable, FullBoard, p, nullptr);
}

int StarsBoard::GetTrueCount() const {
    int count = 0;
    for (int w : m_Array) count += std::popcount(static_cast<uint32_t>(w));
    return count;
}

std::string StarsBoard::ToString() const {
    std::string s;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) s += GetValue(col * 16 + row) ? "True" : "False";
        s += "\r\n";
    }
    return s;
}

std::string StarsBoard::toString() const {
    std::string s;
    for (int w : m_Array) {
        s += ' ';
        s += engine::ToString(w);
    }
    return s;
}

std::string StarsBoard::Int2BitString(int p) {
    std::string s(32, '0');
    const uint32_t u = static_cast<uint32_t>(p);
    for (int i = 0; i < 32; ++i) {
        if ((u >> (31 - i)) & 1u) s[i] = '1';
    }
    return s;
}

int StarsBoard::BitString2Int(const std::string& s) {
    // Length in characters, not bytes (UTF-8 continuation bytes do not count).
    const auto chars = std::count_if(s.begin(), s.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (chars > 32) throw std::invalid_argument("二进制串长度超过32");
    uint32_t value = 0;
    const int n = static_cast<int>(s.size());
    for (int j = 0; j < n; ++j) {
        const char c = s[j];
        if (c < '0' || c > '9') throw std::invalid_argument(engine::Concat("not a binary digit in \"", s, "\""));
        // Left-padded to 32, character j sits at index 32 - n + j, i.e. bit n - 1 - j.
        if (c == '1') value |= 1u << (n - 1 - j);
    }
    return static_cast<int>(value);
}
