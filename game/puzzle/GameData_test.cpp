/*
 * Pins the level formulas at the points where they change, then the life of the saved-runs file.
 * The formula tests are plain calls with no engine behind them. The file tests share a fixture
 * that removes the file first, write good or damaged bytes straight to its path, and check what
 * ReadRecords returns, what it leaves on disk and whether a later save still works.
 */
#include "game/puzzle/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/EngineTest.h"

// Both sides of each change of formula are covered: level 6 gives 2000 * 6 - 1000 = 11000 and
// level 7 gives 3000 * 7 - 7000 = 14000; level 18 gives 47000 and level 19 gives 4000 * 19 - 25000
// = 51000.
TEST(GameDataTest, TargetScoreAtTheBandEdges) {
    struct {
        int level, target;
    } cases[] = {{1, 1000}, {2, 3000}, {6, 11000}, {7, 14000}, {18, 47000}, {19, 51000}, {20, 55000}};
    for (auto c : cases) EXPECT_EQ(GameData::getTargetScore(c.level), c.target) << "level " << c.level;
}

// A target that would not fit stays at the largest one that does.
TEST(GameDataTest, TargetScoreSaturatesInsteadOfOverflowing) {
    // Level 536877 is the last that fits: 4000 * 536877 - 25000 = 2147483000, and one level more
    // would need 2147487000, above 2147483647. The larger levels show that the product is formed
    // in 64 bits before it is clamped.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct {
        int level, target;
    } cases[] = {{536877, 2147483000}, {536878, kMax}, {GameData::kMaxLevel, kMax}, {2000000000, kMax}, {kMax, kMax}};
    for (auto c : cases) EXPECT_EQ(GameData::getTargetScore(c.level), c.target) << "level " << c.level;
}

TEST(GameDataTest, BonusForZeroToTenRemainingTiles) {
    const int expected[] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0};
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(GameData::getRewardScore(n), expected[n]) << n << " left";
    // Far past the cut-off the formula alone would be negative, 2000 - 20 * 37 * 37 = -25380, so
    // this checks the limit of ten and not just the curve, which reaches 0 at ten by itself.
    EXPECT_EQ(GameData::getRewardScore(37), 0);
}

TEST(GameDataTest, ColourCountsByLevelBand) {
    struct {
        int level, colors;
    } cases[] = {{4, 4}, {10, 4}, {11, 5}, {200, 5}, {201, 6}, {999, 6}};
    for (auto c : cases) EXPECT_EQ(GameData::getColorCount(c.level), c.colors) << "level " << c.level;
}

TEST(GameDataTest, FixedLayoutsHoldTheStatedColourCounts) {
    // Counts per colour 0..5 as the layouts are designed.
    const int expected[3][6] = {{30, 0, 12, 30, 28, 0}, {16, 24, 0, 24, 36, 0}, {20, 30, 20, 0, 30, 0}};
    for (int lv = 1; lv <= 3; ++lv) {
        const LevelLayout* layout = GameData::GetPosId(lv);
        ASSERT_NE(layout, nullptr);
        // One slot per colour value 0 to 5; each row of expected adds up to the 100 cells of a
        // board.
        int counts[6] = {};
        for (auto& column : *layout)
            for (int c : column) counts[c]++;
        for (int c = 0; c < 6; ++c) EXPECT_EQ(counts[c], expected[lv - 1][c]) << "level " << lv << " colour " << c;
    }
    // [column][row]: level 1's top row reads 4 4 0 0 3 3 3 2 2 2 and its left
    // column reads 4 4 0 0 3 3 3 2 2 2 from the top.
    const LevelLayout& l1 = *GameData::GetPosId(1);
    EXPECT_EQ(l1[2][0], 0);
    EXPECT_EQ(l1[9][0], 2);
    EXPECT_EQ(l1[0][7], 2);
    // Level 1's top row and left column read alike, so its cells above would pass with the indexes
    // swapped. Level 3 tells them apart: [9][0] is 1, but [0][9] is 4.
    const LevelLayout& l3 = *GameData::GetPosId(3);
    EXPECT_EQ(l3[9][0], 1);
    EXPECT_EQ(l3[1][9], 0);
    EXPECT_EQ(GameData::GetPosId(0), nullptr);
    EXPECT_EQ(GameData::GetPosId(4), nullptr);
}

TEST(GameDataTest, ProgressLengthIsClampedToTheBar) {
    // With a span of 564 - 64 = 500: a ratio of 0 leaves the minimum 64, a half gives 250 + 64 =
    // 314, and 5 / 2 is cut to 1, which gives the full 564.
    EXPECT_FLOAT_EQ(GameData::getProgressLen(0, 1, 564, 64), 64);
    EXPECT_FLOAT_EQ(GameData::getProgressLen(1, 2, 564, 64), 314);
    EXPECT_FLOAT_EQ(GameData::getProgressLen(5, 2, 564, 64), 564);
}

// Only the main file is removed before a test; copies set aside earlier stay, so tests that look
// at ".bad" names clear those themselves.
class GameDataRecordsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::remove(GameData::RecordsPath());
    }
    // Binary mode keeps line ends and zero bytes as they are, which the byte-for-byte comparisons
    // need. A file that cannot be opened gives "".
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string FileText() {
        std::ifstream in(GameData::RecordsPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(GameDataRecordsTest, MissingFileIsCreatedEmptyOnFirstRead) {
    RecordsData read = GameData::ReadRecords();
    EXPECT_TRUE(read.list.empty());
    ASSERT_TRUE(std::filesystem::exists(GameData::RecordsPath()));
    EXPECT_FALSE(std::filesystem::exists(GameData::RecordsPath() + ".bad")) << "a missing file is not damage";
    auto j = nlohmann::json::parse(FileText());
    EXPECT_EQ(j, nlohmann::json::parse(R"({"_list": []})"));
}

TEST_F(GameDataRecordsTest, RunsRoundTripInOrderAndForeignKeysAreIgnored) {
    // The runs are added with rank 0, and the file is expected to hold ranks 1 and 2, so the ranks
    // come from Add and not from the caller.
    RecordsData data;
    data.Add({3, 500, 0});
    data.Add({2, 200, 0});
    GameData::WriteRecords(&data);
    auto j = nlohmann::json::parse(FileText());
    EXPECT_EQ(j, nlohmann::json::parse(
                     R"({"_list":[{"level":3,"score":500,"rank":1},{"level":2,"score":200,"rank":2}]})"));
    EXPECT_NE(FileText().find('\n'), std::string::npos) << "written with indentation";
    EXPECT_EQ(GameData::ReadRecords().list, data.list);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read below.
    std::ofstream(GameData::RecordsPath())
        << R"({"other": 1, "_list": [{"level": 9, "score": 90, "rank": 1, "note": "x"}]})";
    RecordsData read = GameData::ReadRecords();
    ASSERT_EQ(read.list.size(), 1u);
    EXPECT_EQ(read.list[0], (RecordData{9, 90, 1}));
}

// Takes each kind of damage through the whole recovery: the first read sets the file aside and
// rewrites it with the runs it could keep, the second read finds that new file, and a save then
// replaces it without touching the copy.
TEST_F(GameDataRecordsTest, UnreadableFileIsSetAsideWholeBeforeAnythingIsWritten) {
    const std::string path = GameData::RecordsPath();
    const std::vector<RecordData> none;
    struct Case {
        const char* name;
        // A std::string because the binary case starts with a zero byte; it is built with an
        // explicit length of 5, as a plain C string would end at once.
        std::string bytes;
        std::vector<RecordData> kept;  // the runs that could still be read
    } cases[] = {
        {"not JSON", "{ \"_list\": [ {\"level\": 3, \"score\"", none},
        {"empty file", "", none},
        {"binary", std::string("\x00\xff\xfe{\n", 5), none},
        {"an array, not an object", R"([{"level": 1, "score": 10, "rank": 1}])", none},
        {"_list of the wrong type", R"({"_list": {"level": 1}})", none},
        {"one run not an object", R"({"_list": [{"level": 4, "score": 40, "rank": 1}, 7]})", {{4, 40, 1}}},
        // A run that cannot be read whole is dropped, not kept as junk.
        {"a score that is text", R"({"_list": [{"level": 4, "score": "40", "rank": 1}]})", none},
        {"a level beyond int", R"({"_list": [{"level": 99999999999, "score": 40, "rank": 1}]})", none},
        {"junk between runs",
         R"({"_list": [{"level": 6, "score": 60, "rank": 1}, {"level": "x", "score": -5, "rank": 2},
                       {"level": 5, "score": 50, "rank": 3}]})",
         {{6, 60, 1}, {5, 50, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the copy gets the plain ".bad" name each
        // time.
        for (const char* stale : {"", ".bad", ".bad.1"}) std::filesystem::remove(path + stale);
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The log may already hold this message from earlier cases, so the count is compared with
        // its value before the read. The comma after ".bad" keeps ".bad.1" from matching.
        const int setAsideBefore = CountLogged("; kept as " + path + ".bad,");

        EXPECT_EQ(GameData::ReadRecords().list, c.kept);
        EXPECT_EQ(ReadBytes(path + ".bad"), c.bytes) << "the copy aside is not the file";
        // Also settles the empty-file case, where a missing copy and a correct one both read as
        // "".
        EXPECT_EQ(CountLogged("; kept as " + path + ".bad,"), setAsideBefore + 1);
        // The file is usable again and saving works.
        EXPECT_EQ(GameData::ReadRecords().list, c.kept);
        RecordsData more;
        more.list = c.kept;
        more.Add({9, 900, 0});
        GameData::WriteRecords(&more);
        EXPECT_EQ(GameData::ReadRecords().list, more.list);
        // Proves that the later reads found a good file: another failed read would have needed a
        // second name for its copy.
        EXPECT_FALSE(std::filesystem::exists(path + ".bad.1"));
        EXPECT_EQ(ReadBytes(path + ".bad"), c.bytes);
    }
}

// Damages the file twice with a good save in between; the second copy must take the next free name
// and leave the first as it was.
TEST_F(GameDataRecordsTest, EachCorruptionKeepsItsOwnCopy) {
    const std::string path = GameData::RecordsPath();
    for (const char* stale : {".bad", ".bad.1", ".bad.2"}) std::filesystem::remove(path + stale);
    RecordsData runs;
    runs.Add({5, 500, 0});
    GameData::WriteRecords(&runs);
    std::ofstream(path, std::ios::binary) << "first damage";
    EXPECT_TRUE(GameData::ReadRecords().list.empty());
    GameData::WriteRecords(&runs);
    std::ofstream(path, std::ios::binary) << "second damage";
    EXPECT_TRUE(GameData::ReadRecords().list.empty());
    EXPECT_EQ(ReadBytes(path + ".bad"), "first damage");
    EXPECT_EQ(ReadBytes(path + ".bad.1"), "second damage");
    EXPECT_FALSE(std::filesystem::exists(path + ".bad.2"));

    // A folder in the file's place cannot be read either; it is moved aside too.
    std::filesystem::remove(path);
    // The file is replaced by a folder with something in it, so the check on ".bad.2/inside" shows
    // that the move takes the contents along. The save that follows needs the path to be free
    // again.
    std::filesystem::create_directory(path);
    std::ofstream(path + "/inside") << "x";
    EXPECT_TRUE(GameData::ReadRecords().list.empty());
    EXPECT_EQ(ReadBytes(path + ".bad.2/inside"), "x");
    GameData::WriteRecords(&runs);
    EXPECT_EQ(GameData::ReadRecords().list, runs.list);
}
