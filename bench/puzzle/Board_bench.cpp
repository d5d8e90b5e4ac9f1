// Group lookup and move listing on full random boards, packed form against
// the plain stack walk kept as the baseline.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "game/puzzle/board/StarsPosition.h"

namespace {

// Fills all 100 cells of each board, giving each cell exactly one colour. The fixed seed makes the
// packed and plain runs see identical boards, so their times compare directly. colors must not
// exceed the number of entries in starsBoard.
std::vector<StarsPosition> RandomBoards(int count, int colors, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<StarsPosition> boards(count);
    for (StarsPosition& pos : boards) {
        for (int col = 0; col < 10; ++col) {
            // Columns are 16 apart though only 10 rows are used: column 3, row 4 is bit 52.
            for (int row = 0; row < 10; ++row) pos.starsBoard[rng() % colors].SetTrue(col * 16 + row);
        }
    }
    return boards;
}

// Cycles through boards and cells so no single group shape dominates.
template <class Lookup>
void RunGetBlackByPoint(benchmark::State& state, int colors, Lookup lookup) {
    const auto boards = RandomBoards(64, colors, 1);
    GroupResult out{};
    int b = 0, cell = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            // Unpacks the counter into the same column * 16 + row index: cell 37 is column 7, row
            // 3, so p = 115. Neighbouring counts step across columns.
            const int p = (cell % 10) * 16 + cell / 10;
            benchmark::DoNotOptimize(lookup(boards[b], p, out));
            // DoNotOptimize above covers only the returned value; this is for the group written
            // into out.
            benchmark::ClobberMemory();
            // A board is left after its 100 cells, so the pattern repeats every 6,400 look-ups.
            if (++cell == 100) {
                cell = 0;
                b = (b + 1) % int(boards.size());
            }
        }
    });
}

// Packed and Plain share one signature so that the same loop can time either.
int Packed(const StarsPosition& pos, int p, GroupResult& out) { return pos.GetBlackByPoint(p, out); }
int Plain(const StarsPosition& pos, int p, GroupResult& out) {
    return detail::GetBlackByPointPlain(pos.starsBoard, p, out);
}

void BM_GetBlackByPoint_FullBoard(benchmark::State& state) { RunGetBlackByPoint(state, 5, Packed); }
BENCHMARK(BM_GetBlackByPoint_FullBoard);

void BM_GetBlackByPoint_FullBoard_Plain(benchmark::State& state) { RunGetBlackByPoint(state, 5, Plain); }
BENCHMARK(BM_GetBlackByPoint_FullBoard_Plain);

// Three colours: larger groups, more flood steps.
void BM_GetBlackByPoint_FullBoard3(benchmark::State& state) { RunGetBlackByPoint(state, 3, Packed); }
BENCHMARK(BM_GetBlackByPoint_FullBoard3);

void BM_GetBlackByPoint_FullBoard3_Plain(benchmark::State& state) { RunGetBlackByPoint(state, 3, Plain); }
BENCHMARK(BM_GetBlackByPoint_FullBoard3_Plain);

template <class List>
void RunNextGenerateMove(benchmark::State& state, List list) {
    const auto boards = RandomBoards(64, 5, 2);
    // Sized for the largest possible list and reused, so the buffer itself is allocated before
    // counting starts.
    std::vector<GroupResult> groups(StarsPosition::kMaxGroups);
    int b = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            benchmark::DoNotOptimize(list(boards[b], groups));
            benchmark::ClobberMemory();
            b = (b + 1) % int(boards.size());
        }
    });
}

void BM_NextGenerateMove_Random5(benchmark::State& state) {
    RunNextGenerateMove(state, [](const StarsPosition& pos, std::vector<GroupResult>& groups) {
        return pos.NextGenerateMove(groups);
    });
}
BENCHMARK(BM_NextGenerateMove_Random5);

void BM_NextGenerateMove_Random5_Plain(benchmark::State& state) {
    // Gets the same boards as the packed run, since the seed is fixed inside RunNextGenerateMove.
    RunNextGenerateMove(state, [](const StarsPosition& pos, std::vector<GroupResult>& groups) {
        return detail::NextGenerateMovePlain(pos.starsBoard, groups);
    });
}
BENCHMARK(BM_NextGenerateMove_Random5_Plain);

}  // namespace
