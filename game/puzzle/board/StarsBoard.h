// One colour of the 10 x 10 board as a bitboard: one 32-bit word per column,
// bit r of word c set when cell (c, r) holds a tile of this colour.
// A position id is column * 16 + row (row 0 at the top); rows 10..15 of a
// column are never occupied in play.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Result of a group search: entries [0, count) hold the positions sorted by
// row (top first), entry 100 the colour, entry 101 the count. Entries past
// the count are left as they were.
using GroupResult = std::array<int, 102>;
inline constexpr int kGroupColorIndex = 100;
inline constexpr int kGroupCountIndex = 101;

class StarsBoard {
public:
    // Orders positions by row only.
    struct PointComparer {
        int Compare(int p1, int p2) const { return (p1 & 15) - (p2 & 15); }
        bool operator()(int p1, int p2) const { return Compare(p1, p2) < 0; }
    };

    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;

    StarsBoard() = default;
    StarsBoard(const StarsBoard&) = default;
    StarsBoard& operator=(const StarsBoard&) = default;

    bool GetValue(int p) const;
    void SetTrue(int p);
    void SetFalse(int p);

    bool IsEmptyColumn(int index) const;
    int GetColumn(int index) const;
    void SetColumn(int index, int value);

    void SetAll(bool value);
    StarsBoard& Or(const StarsBoard& value);

    // Removes the cell at p with gravity: the rows above it move down one,
    // row 0 becomes empty. On a board that has no bit at p it still drops
    // this colour's tiles above p, which is how a removal in one colour
    // makes the other colours fall.
    void Pop(int p);
    // Inverse of Pop: rows 1..r move up one, the old row 0 is lost, row r
    // takes val.
    void Push(int p, bool val);

    // Group of this colour containing p. mTable is the visited set and is
    // changed; FullBoard (the union of all colours) decides which column is
    // the horizontal neighbour when empty columns lie in between.
    void FillPath(StarsBoard& mTable, const StarsBoard& FullBoard, int p, GroupResult& retval,
                  int& retcnt) const;
    int SumStar(StarsBoard& mTable, const StarsBoard& FullBoard, int p) const;

    int GetTrueCount() const;

    std::string ToString() const;
    std::string toString() const;
    static std::string Int2BitString(int p);
    // Throws std::invalid_argument for a string longer than 32 characters
    // or holding a character that is not a digit.
    static int BitString2Int(const std::string& s);

    bool operator==(const StarsBoard& other) const = default;

    std::array<int, kColumns> m_Array{};
    static constexpr PointComparer pc{};
};
