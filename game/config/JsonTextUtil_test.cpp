/*
 * Writes record files through JsonTextUtil, or damages them by hand, and checks what is read back,
 * which bytes lie on disk and what is logged. Each test has a file of its own and starts with the
 * app configuration already read, because the key in it decides both the bytes written and the
 * records that can be read. UseKey swaps that configuration in mid-test. The log has to be on
 * after a configuration read, as several checks look for log lines.
 */
#include "game/config/JsonTextUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "game/config/AppConfig.h"
#include "tests/support/EngineTest.h"

namespace {

using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Utils::JsonTextUtil;

// Small record type for the tests. Some of them store only eventName and still expect the record
// to decode.
struct Event {
    std::string eventName;
    int seq = 0;
    ENGINE_JSON_FIELDS(Event, eventName, seq)
};

class JsonTextUtilTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test's name in the file name keeps the tests apart.
        path = engine::Application::persistentDataPath + "/records-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        // Add appends, so a file left by an earlier run would put its records in front of this
        // test's.
        std::filesystem::remove(path);
        ReadAppConfig();
    }
    void TearDown() override {
        std::filesystem::remove(path);
        EngineTest::TearDown();
    }
    // The record files of a build with this key.
    void UseKey(const std::string& key) {
        // The key is pasted into the JSON text without escaping, so it must hold no quotes or
        // backslashes.
        WriteResource("Configs/KeyAppConfig.json", "{\"PLAYER_DATA_ENCRYPT_KEY\": \"" + key + "\"}");
        AppConfig::SetResourcePath("Configs/KeyAppConfig");
        ReadAppConfig();
    }
    // Read now, and the log (which its switch turns off without a host)
    // back on for the checks.
    static void ReadAppConfig() {
        AppConfig::Instance();
        engine::Log::SetEnabled(true);
    }
    std::string Bytes() const {
        // Binary mode on both sides keeps line feeds as they are on disk, so the contents can be
        // compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. Even an empty text creates the file.
    void Append(const std::string& text) const { std::ofstream(path, std::ios::binary | std::ios::app) << text; }
    // A missing file and a file without a readable record both give an empty list here; tests that
    // need the difference call ReadTextToArray or IsHas.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        if (auto list = JsonTextUtil::ReadTextToArray<Event>(path))
            for (auto& e : *list) out.push_back(e.eventName);
        return out;
    }

    std::string path;
};

TEST_F(JsonTextUtilTest, RecordsComeBackInOrderInTheFileFormat) {
    // The Event goes through the template overload, which serializes it; the literal below
    // converts to a string and is taken as finished JSON.
    JsonTextUtil::Add(path, Event{"A", 1});
    JsonTextUtil::Add(path, R"({"eventName":"关卡开始 ✓","seq":2})");
    EXPECT_TRUE(Logged("===========Save data success. textPath:" + path));
    auto list = JsonTextUtil::ReadTextToArray<Event>(path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].eventName, "A");
    EXPECT_EQ((*list)[1].eventName, "关卡开始 ✓") << "non-ASCII text survives";
    EXPECT_EQ((*list)[1].seq, 2);

    // Base64 of the scrambled JSON and an empty line, per record.
    const std::string key = AppConfig::Instance()->PLAYER_DATA_ENCRYPT_KEY;
    // This fixes the serialized form as well: fields in the order they are listed, without spaces.
    EXPECT_EQ(Bytes(), JsonTextUtil::EncryptNew(R"({"eventName":"A","seq":1})", key) + "\n\n" +
                           JsonTextUtil::EncryptNew(R"({"eventName":"关卡开始 ✓","seq":2})", key) + "\n\n");
    // 0x7B ^ 0x31 is 0x4A and 0x7D ^ 0x31 is 0x4C. Those 16 bits split into the indices 18, 36 and
    // 48, which are 'S', 'k' and 'w', and one '=' completes the group.
    EXPECT_EQ(JsonTextUtil::EncryptNew("{}", "1"), "Skw=") << "'{' ^ '1', '}' ^ '1'";
    EXPECT_EQ(JsonTextUtil::DecryptNew("Skw=", "1"), "{}");

    JsonTextUtil::Add(path, "");
    JsonTextUtil::Add("", "{}");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "关卡开始 ✓"})) << "empty records and paths write nothing";
}

TEST_F(JsonTextUtilTest, ScramblingTwiceGivesTheBytesBack) {
    // Lengths of 0 to 3 bytes cover each way a Base64 text can end. The binary string needs its
    // explicit length, as it starts with a zero byte that would otherwise end it.
    for (const std::string& text : {std::string(""), std::string("x"), std::string("ab"), std::string("\0\xff\x80", 3),
                                    std::string(1000, 'q'), std::string("事件参数")}) {
        // The one-character keys repeat for each byte; the ten-character key is longer than the
        // short texts and wraps around in the long ones.
        for (const char* key : {"1", "0123456789", "k"}) {
            const std::string scrambled = JsonTextUtil::EncryptNew(text, key);
            EXPECT_EQ(scrambled.size() % 4, 0u);
            EXPECT_EQ(JsonTextUtil::DecryptNew(scrambled, key), text);
        }
    }
    // "a", "Skw", "Skw=\n" and "Sk w=" fail on their length (1, 3, 5 and 5, not multiples of 4).
    // The other three have a good length but an '=' where none may stand: followed by a letter, in
    // second place, or before the last group.
    for (const char* bad : {"a", "ab=c", "Skw", "S=kw", "Sk==Skw=", "Skw=\n", "Sk w="})
        EXPECT_EQ(JsonTextUtil::DecryptNew(bad, "1"), std::nullopt) << bad;
    EXPECT_EQ(JsonTextUtil::EncryptNew("x", ""), "");
    EXPECT_EQ(JsonTextUtil::DecryptNew("Skw=", ""), std::nullopt);
}

// A damaged file costs the damaged lines only.
TEST_F(JsonTextUtilTest, DamagedLinesAreSkippedAndTheRestIsRead) {
    struct Case {
        const char* name;
        std::string tail;  // appended after record A
        std::vector<std::string> expected;
        int skipped;  // "does not decode" lines
    };
    const std::string key = AppConfig::Instance()->PLAYER_DATA_ENCRYPT_KEY;
    // Decodes without a seq, so it can stand for a good record behind the damage.
    const std::string b = JsonTextUtil::EncryptNew(R"({"eventName":"B"})", key);
    // The skipped count separates two kinds of loss: a last line without its line end is dropped
    // silently, while a complete line that fails to decode is logged. The line of another key is
    // valid Base64, and it is the JSON parse that rejects it.
    const Case cases[] = {
        {"a truncated last line", b.substr(0, 7), {"A"}, 0},  // a kill mid-append: left out
        {"a line of garbage", "@@not base64@@\n\n" + b + "\n\n", {"A", "B"}, 1},
        {"Base64 that is not JSON", JsonTextUtil::EncryptNew("{\"eventName\":", key) + "\n" + b + "\n", {"A", "B"}, 1},
        {"a line of another key", JsonTextUtil::EncryptNew(R"({"eventName":"C"})", "9999999999") + "\n\n", {"A"}, 1},
        {"no empty lines", b + "\n" + b + "\n", {"A", "B", "B"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, so each starts again with record A alone.
        std::filesystem::remove(path);
        JsonTextUtil::Add(path, Event{"A"});
        Append(c.tail);
        // The log keeps growing from case to case, so only the difference counts. Names has to run
        // between the two counts, since reading is what logs the skipped lines.
        const int before = CountLogged("does not decode; skipped");
        EXPECT_EQ(Names(), c.expected);
        EXPECT_EQ(CountLogged("does not decode; skipped"), before + c.skipped);
    }
    // An append after a cut line starts on a line of its own.
    std::filesystem::remove(path);
    JsonTextUtil::Add(path, Event{"A"});
    // Five characters are no multiple of 4. Were C's line joined to them, the whole line would
    // fail to decode and C would be lost.
    Append(b.substr(0, 5));
    JsonTextUtil::Add(path, Event{"C"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(JsonTextUtilTest, MissingEmptyAndSingleRecordFiles) {
    EXPECT_FALSE(JsonTextUtil::IsHas(path));
    EXPECT_EQ(JsonTextUtil::ReadTextToArray<Event>(path), std::nullopt) << "missing: null, not empty";
    EXPECT_EQ(JsonTextUtil::ReadText<Event>(path), std::nullopt);
    // Creates a file of zero length, which counts as present but holds no record.
    Append("");
    EXPECT_TRUE(JsonTextUtil::IsHas(path));
    auto empty = JsonTextUtil::ReadTextDataArray<Event>(path);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Read as a single record, the empty file gives an empty text, which is not JSON.
    EXPECT_EQ(JsonTextUtil::ReadTextData<Event>(path), std::nullopt);

    JsonTextUtil::Add(path, Event{"only", 7});
    auto one = JsonTextUtil::ReadText<Event>(path);
    ASSERT_TRUE(one) << "the trailing line feeds are not part of the record";
    EXPECT_EQ(one->seq, 7);

    const std::string other = path + ".2";
    JsonTextUtil::Add(other, Event{"x"});
    // The last path was not created; DeleteText passes over it. The second file must go here, as
    // TearDown removes only `path`.
    JsonTextUtil::DeleteText({path, other, path + ".never"});
    EXPECT_FALSE(JsonTextUtil::IsHas(path) || JsonTextUtil::IsHas(other));
}

// The key is the build's, from the app configuration; without one nothing
// is written or read.
TEST_F(JsonTextUtilTest, TheKeyComesFromTheAppConfiguration) {
    UseKey("1111111111");
    JsonTextUtil::Add(path, Event{"A"});
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    const std::string written = Bytes();
    UseKey("2222222222");
    EXPECT_TRUE(Names().empty()) << "another build's key reads nothing";
    std::filesystem::remove(path);
    // The same event again, so a difference in the bytes can come only from the key.
    JsonTextUtil::Add(path, Event{"A"});
    EXPECT_NE(Bytes(), written);

    UseKey("");
    // The file must be gone first, or its presence would say nothing about the refused write.
    std::filesystem::remove(path);
    JsonTextUtil::Add(path, Event{"A"});
    EXPECT_FALSE(JsonTextUtil::IsHas(path)) << "an empty key is refused";
    EXPECT_TRUE(Logged("JsonTextUtil: no record-file key"));
    // No configuration is read here; Add does that itself when it asks for the key. Nothing after
    // this looks at the log, so it need not be switched back on.
    AppConfig::SetResourcePath("Configs/NoAppConfigHere");
    JsonTextUtil::Add(path, Event{"A"});
    EXPECT_FALSE(JsonTextUtil::IsHas(path)) << "no app configuration, no key";
}

}  // namespace
