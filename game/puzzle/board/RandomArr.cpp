/*
 * Supplies the random data for filling boards. Instance prepares the cell ids and a shuffled list
 * of indexes into them, and GetNextRandomElement reads through that list with a position shared by
 * all callers. RandElement works apart from this state and splits a sum into random counts.
 */
#include "game/puzzle/board/RandomArr.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace {
std::array<int, RandomArr::max> Identity() {
    std::array<int, RandomArr::max> a{};
    for (int i = 0; i < RandomArr::max; ++i) a[i] = i;
    return a;
}
// The sequence's read position starts over; the cells stay as they are.
const bool resetHook = engine::Engine::AddResetHook([] { RandomArr::nextRandomId = -1; });
}  // namespace

std::array<int, RandomArr::max> RandomArr::list = Identity();
std::array<int, RandomArr::max> RandomArr::ranIdList = Identity();
int RandomArr::nextRandomId = -1;

void RandomArr::Instance() {
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 10; ++row) list[col * 10 + row] = col * 16 + row;
    ranIdList = Identity();
    Randomize(ranIdList, max);
}

void RandomArr::Randomize(std::span<int> values, int maxLength) {
    const int n = std::min<int>(maxLength, int(values.size()));
    for (int i = 0; i < n; ++i) std::swap(values[i], values[engine::Random::Range(0, n)]);
}

std::vector<int> RandomArr::RandElement(int sum, int cnt, int min, int maxValue) {
    if (cnt <= 0) return {};
    std::vector<int> out(cnt);
    // The last entry takes the remainder: 100 over 6 gives five times 16 and then 20.
    const int a = sum / cnt;
    for (int i = 0; i < cnt - 1; ++i) out[i] = a;
    out[cnt - 1] = sum - a * (cnt - 1);
    for (int i = 0; i < cnt; ++i) {
        const int b = engine::Random::Range(0, maxValue - min + 1);
        // Partners are entries 0..cnt-2 other than i; with fewer than three
        // entries there may be none, and redrawing would never end.
        if (cnt - 1 < 1 || (cnt - 1 == 1 && i == 0)) continue;
        int d;
        do d = engine::Random::Range(0, cnt - 1);
        while (d == i);
        const int up = out[i] + b, down = out[d] - b;
        // Both sides change or neither does, which keeps the sum. Within 12..28, two entries of 25
        // with b = 2 become 27 and 23, while b = 5 is refused because 30 is too high.
        if (up >= min && up <= maxValue && down >= min && down <= maxValue) {
            out[i] = up;
            out[d] = down;
        }
    }
    return out;
}

int RandomArr::GetNextRandomElement() {
    // Index 99 is followed by 0.
    if (nextRandomId + 1 == max) nextRandomId = -1;
    ++nextRandomId;
    return list[ranIdList[nextRandomId]];
}
