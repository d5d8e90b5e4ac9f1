/*
 * Checks the mapping between JSON and C++ values by parsing text into small record types and
 * comparing the values, the returned bool and the logged lines with what is expected. The fixture
 * listens to the engine log and buffers its warnings and errors, which the tests drain with Take
 * after the reads that cause them. Most records start from non-zero defaults, so a field that is
 * wrongly reset shows up in a comparison. The types in namespace custom bring their own ReadJson
 * and WriteJson, and the last test checks that these report problems and keep old values as the
 * built-in rules do.
 */
#include "engine/json/JsonMapping.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/Log.h"

namespace {

using engine::LogType;
namespace json = engine::json;

// Travels as its number, so Blue is written as 2 and the string "Red" is refused. The underlying
// type sets the accepted range: 256 is reported as outside 0 to 255.
enum class Color : std::uint8_t { Red = 1, Blue = 2 };

struct Item {
    std::string name;
    float weight = 1.5f;
    ENGINE_JSON_FIELDS(Item, name, weight)
    bool operator==(const Item&) const = default;
};

struct AdConfig {
    std::vector<Item> items;
    ENGINE_JSON_FIELDS(AdConfig, items)
    bool operator==(const AdConfig&) const = default;
};

// One field of every kind, each with a default that a wrong read would lose.
struct Kinds {
    bool flag = true;
    std::int8_t small = -5;
    std::uint8_t ubyte = 7;
    int count = 42;
    std::uint32_t ucount = 9;
    std::int64_t big = 1;
    std::uint64_t ubig = 2;
    float ratio = 0.25f;
    double amount = 2.5;
    std::string text = "keep";
    Color color = Color::Blue;
    // Starts engaged so that a missing key, which leaves 3, can be told from an explicit null,
    // which empties it.
    std::optional<int> maybe = 3;
    // Starts with one item, so a null or an array in place of the object must leave that item
    // standing.
    AdConfig adConfig{{{"first", 2.0f}}};
    std::vector<int> list{1, 2};
    std::map<std::string, std::string> names{{"a", "b"}};
    std::map<std::string, Item> byName;
    // Warnings come out in the order of this list, not of the JSON text: the wrong-type case puts
    // adConfig before color in its text but expects the warning for color first. Reordering the
    // list means reordering the expected warnings.
    ENGINE_JSON_FIELDS(Kinds, flag, small, ubyte, count, ucount, big, ubig, ratio, amount, text, color, maybe,
                       adConfig, list, names, byName)
    bool operator==(const Kinds&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kinds.
// A failed comparison then prints JSON instead of raw bytes.
void PrintTo(const Kinds& k, std::ostream* os) { *os << json::Serialize(k); }

// Request-like chain: base fields first, then each level's own, in
// declaration order (deliberately not alphabetical).
struct CGBase {
    std::int64_t userID = 0;
    ENGINE_JSON_FIELDS(CGBase, userID)
};
struct CGLogin : CGBase {
    std::string device = "android";
    // The capital letter matters: in a key-sorted object this name would come before device and
    // userID, so the order checks would notice sorting.
    std::string Android_id;
    int language = 0;
    ENGINE_JSON_FIELDS_DERIVED(CGLogin, CGBase, device, Android_id, language)
};
struct CGGamePass : CGBase {
    // The list of own fields may be empty; such a record still writes its base's fields, here
    // {"userID":0}.
    ENGINE_JSON_FIELDS_DERIVED(CGGamePass, CGBase)
};
struct CGLoginV3 : CGLogin {
    bool retry = false;
    ENGINE_JSON_FIELDS_DERIVED(CGLoginV3, CGLogin, retry)
};
// Inherits the field list of CGBase. If that were enough to count as a record, lost would be
// dropped without a word, which the second assertion below rules out.
struct ForgotItsList : CGBase {
    int lost = 0;
};
static_assert(json::Record<CGLoginV3>);
static_assert(!json::Record<ForgotItsList>, "a derived record without its own list must not compile as one");

class Hidden {
public:
    int shown() const { return value; }

private:
    int value = 1;
    // The list stands in the private section next to a private field, so this type shows that
    // mapping needs neither to be public.
    ENGINE_JSON_FIELDS(Hidden, value)
};

struct Captured {
    LogType type;
    std::string text;
};

class JsonMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The listener captures this and the log outlives the fixture, so TearDown has to remove
        // it before the fixture is destroyed.
        listener_ = engine::Log::AddListener([this](const std::string& text, const std::string&, LogType type) {
            if (type != LogType::Log) lines_.push_back({type, text});
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::Log::SetEcho(true);
    }
    // Returns the texts of one type in the order they were logged, but empties the whole buffer,
    // other types included. A second call sees only what was logged after the first.
    std::vector<std::string> Take(LogType type) {
        std::vector<std::string> out;
        for (auto& l : lines_) {
            if (l.type == type) out.push_back(l.text);
        }
        lines_.clear();
        return out;
    }

    std::vector<Captured> lines_;
    int listener_ = 0;
};

using Lines = std::vector<std::string>;

// Runs a table of documents against fresh records. Parse is expected to return true in all of
// these cases, because a wrong field costs a warning and keeps its default while the rest of the
// record is still read.
TEST_F(JsonMappingTest, ReadsEachKindAndNamesTheFieldOfEveryWrongValue) {
    struct Case {
        const char* json;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*expect)(Kinds&);  // changes from the defaults
        Lines warnings;
    };
    // The spelling of a number decides how the library stores it. 9223372036854775808 is held as
    // an unsigned integer and is one too large for big, while 1e19 is held as a double and is
    // therefore quoted as 1e+19. A double without a fraction is fine for an integer field: -2e3
    // gives -2000, but 2.5 is refused.
    const Case cases[] = {
        {R"({})", [](Kinds&) {}, {}},
        {R"({"count":null,"text":null,"adConfig":null,"list":null,"names":null,"color":null})", [](Kinds&) {}, {}},
        {R"({"nope":1,"adConfig":{"zzz":[1],"items":[{"extra":true}]},"count":5})",
         [](Kinds& k) { k.count = 5; k.adConfig.items = {Item{}}; }, {}},
        {R"({"flag":false,"text":"x","color":1,"maybe":8,"amount":-0.5})",
         [](Kinds& k) { k.flag = false; k.text = "x"; k.color = Color::Red; k.maybe = 8; k.amount = -0.5; }, {}},
        {R"({"maybe":null})", [](Kinds& k) { k.maybe.reset(); }, {}},
        // Integral floats into integers, integers into floats.
        {R"({"count":3.0,"big":-2e3,"ratio":2,"amount":-7})",
         [](Kinds& k) { k.count = 3; k.big = -2000; k.ratio = 2.0f; k.amount = -7.0; }, {}},
        // Range limits are accepted.
        {R"({"small":-128,"ubyte":255,"big":-9223372036854775808,"ubig":18446744073709551615,"ucount":4294967295})",
         [](Kinds& k) {
             // The minimum comes from numeric_limits because 9223372036854775808 does not fit a
             // signed 64-bit literal, so it cannot be written as a negated constant.
             k.small = -128; k.ubyte = 255; k.big = std::numeric_limits<std::int64_t>::min();
             k.ubig = std::numeric_limits<std::uint64_t>::max(); k.ucount = 4294967295u;
         },
         {}},
        {R"({"flag":1,"count":"5","ratio":"x","text":5,"adConfig":[],"list":{},"names":[],"color":"Red","maybe":"x"})",
         [](Kinds&) {},
         {"Kinds.flag: expected boolean, got number", "Kinds.count: expected integer, got string",
          "Kinds.ratio: expected number, got string", "Kinds.text: expected string, got number",
          "Kinds.color: expected integer, got string", "Kinds.maybe: expected integer, got string",
          "Kinds.adConfig: expected object, got array", "Kinds.list: expected array, got object",
          "Kinds.names: expected object, got array"}},
        {R"({"count":2.5,"small":128,"ubyte":-1,"ucount":-1,"big":9223372036854775808,"ubig":-1})", [](Kinds&) {},
         {"Kinds.small: expected integer from -128 to 127, got 128",
          "Kinds.ubyte: expected integer from 0 to 255, got -1", "Kinds.count: expected integer, got 2.5",
          "Kinds.ucount: expected integer from 0 to 4294967295, got -1",
          "Kinds.big: expected integer from -9223372036854775808 to 9223372036854775807, got 9223372036854775808",
          "Kinds.ubig: expected integer from 0 to 18446744073709551615, got -1"}},
        {R"({"count":2147483648,"color":256,"ratio":1e39,"big":1e19})", [](Kinds&) {},
         {"Kinds.count: expected integer from -2147483648 to 2147483647, got 2147483648",
          "Kinds.big: expected integer from -9223372036854775808 to 9223372036854775807, got 1e+19",
          "Kinds.ratio: expected number in float range, got 1e+39",
          "Kinds.color: expected integer from 0 to 255, got 256"}},
        // Nested: the element keeps its defaults where its member is wrong.
        {R"({"adConfig":{"items":[{"name":"a"},{"name":"b","weight":"heavy"},{"weight":2}]}})",
         [](Kinds& k) { k.adConfig.items = {{"a", 1.5f}, {"b", 1.5f}, {"", 2.0f}}; },
         {"Kinds.adConfig.items[1].weight: expected number, got string"}},
        // Arrays and maps are replaced; wrong elements are skipped, indices are the document's.
        {R"({"list":[1,"two",3,null,4.5,5]})", [](Kinds& k) { k.list = {1, 3, 5}; },
         {"Kinds.list[1]: expected integer, got string", "Kinds.list[3]: expected integer, got null",
          "Kinds.list[4]: expected integer, got 4.5"}},
        {R"({"list":[],"names":{"x":"y","bad":1},"byName":{"k":{"weight":3},"j":7}})",
         [](Kinds& k) { k.list.clear(); k.names = {{"x", "y"}}; k.byName = {{"k", {"", 3.0f}}}; },
         {R"(Kinds.names["bad"]: expected string, got number)", R"(Kinds.byName["j"]: expected object, got number)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Kinds got;
        // Begins with the same defaults as got, so the comparison also covers the fields that the
        // document does not mention.
        Kinds expected;
        c.expect(expected);
        EXPECT_TRUE(json::Parse(c.json, got));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(Take(LogType::Warning), c.warnings);
        EXPECT_EQ(Take(LogType::Error), Lines{});
    }
}

TEST_F(JsonMappingTest, MalformedTextIsOneErrorAndLeavesTheRecordAlone) {
    // Two of these are less obvious: 1e500 follows the grammar but overflows a double, and the
    // byte 0xff cannot occur in UTF-8. The last text fails because comments are not part of JSON.
    for (const char* text : {"", "{", R"({"count":})", R"({"list":[1,]})", "{} trailing", R"({"count":1e500})",
                             "{\"text\":\"\xff\"}", R"({"count":1 // note
})"}) {
        SCOPED_TRACE(text);
        Kinds k;
        // Differs from the default of 42, so a record that was reset to its defaults would be
        // caught as well as one that was partly filled.
        k.count = 77;
        EXPECT_FALSE(json::Parse(text, k));
        EXPECT_EQ(k.count, 77);
        Lines errors = Take(LogType::Error);
        // An ASSERT, because the next line indexes the vector and must not run when it is empty.
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 is a prefix test. What follows the prefix is the parser's own
        // wording and is left out of the comparison.
        EXPECT_EQ(errors[0].rfind("Kinds: malformed JSON: ", 0), 0u) << errors[0];
    }
    // Well-formed, but not an object: a warning, and false.
    for (const char* text : {"[1]", "5", "null", R"("{}")"}) {
        Kinds k;
        EXPECT_FALSE(json::Parse(text, k));
        EXPECT_EQ(k, Kinds{});
        Lines warnings = Take(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("Kinds: expected object, got ", 0), 0u) << warnings[0];
    }
    // A caller's name (a resource path) starts the logged paths.
    Kinds k;
    // The number 0 does not pass for false. The result is still true, since only one field is
    // wrong.
    EXPECT_TRUE(json::Parse(R"({"flag":0})", k, "Configs/Test"));
    EXPECT_EQ(Take(LogType::Warning), Lines{"Configs/Test.flag: expected boolean, got number"});
    EXPECT_FALSE(json::Parse("{", k, "Configs/Test"));
    EXPECT_EQ(Take(LogType::Error).at(0).rfind("Configs/Test: malformed JSON: ", 0), 0u);
}

TEST_F(JsonMappingTest, WritesBaseFieldsFirstInDeclarationOrderAndReadsThemBack) {
    CGLoginV3 login;
    login.userID = 7;
    login.Android_id = "";
    login.language = 3;
    EXPECT_EQ(json::Serialize(login),
              R"({"userID":7,"device":"android","Android_id":"","language":3,"retry":false})");
    EXPECT_EQ(json::Serialize(CGGamePass{}), R"({"userID":0})");
    // A key-sorted object would begin with Android_id, so this fails if the tree loses insertion
    // order.
    EXPECT_EQ(json::ToJson(login).begin().key(), "userID");

    CGLoginV3 back;
    // The members are deliberately out of declaration order, with base and derived fields mixed.
    // The userID needs more than 32 bits, so a narrowing read would change it.
    EXPECT_TRUE(json::Parse(R"({"retry":true,"language":9,"userID":123456789012,"device":"x"})", back));
    EXPECT_EQ(back.userID, 123456789012);
    EXPECT_EQ(back.device, "x");
    EXPECT_EQ(back.language, 9);
    EXPECT_TRUE(back.retry);
    // The derived type's name starts the path, even for a base field.
    EXPECT_TRUE(json::Parse(R"({"userID":"1"})", back));
    EXPECT_EQ(Take(LogType::Warning), Lines{"CGLoginV3.userID: expected integer, got string"});

    Hidden hidden;
    EXPECT_TRUE(json::Parse(R"({"value":5})", hidden));
    EXPECT_EQ(hidden.shown(), 5);
    EXPECT_EQ(json::Serialize(hidden), R"({"value":5})");
}

struct Shape {
    // Widened to double this is about 0.100000001490116, so the expected text 0.1 appears only if
    // the writer uses the shortest digits that identify the float.
    float f = 0.1f;
    double d = 0.1;
    // The largest finite float. Its short text 3.4028235e+38, read as a double, lies slightly
    // above the exact value, so the range check on reading has to allow for rounding to float.
    float big = 3.4028235e38f;
    Color c = Color::Blue;
    std::optional<int> none;
    // Listed as b, a but written as a, b, because std::map iterates in key order.
    std::map<std::string, int> m{{"b", 2}, {"a", 1}};
    std::vector<Item> v{{"x", 0.3f}};
    std::vector<std::vector<int>> grid{{1}, {}, {2, 3}};
    // Elements of std::vector<bool> are proxies rather than bool objects, so code that binds a
    // bool& to an element would not compile for this field.
    std::vector<bool> bits{true, false};
    std::map<std::string, std::vector<Item>> groups{{"g", {{"y", 2.0f}}}};
    // The quote and the newline must be escaped, while the two-byte UTF-8 character passes through
    // unchanged.
    std::string s = "q\"\n\xc3\xa9";
    ENGINE_JSON_FIELDS(Shape, f, d, big, c, none, m, v, grid, bits, groups, s)
    bool operator==(const Shape&) const = default;
};

TEST_F(JsonMappingTest, SerializesCompactlyAndRoundTrips) {
    const Shape shape;
    const std::string text = json::Serialize(shape);
    EXPECT_EQ(text,
              "{\"f\":0.1,\"d\":0.1,\"big\":3.4028235e+38,\"c\":2,\"none\":null,\"m\":{\"a\":1,\"b\":2},"
              "\"v\":[{\"name\":\"x\",\"weight\":0.3}],\"grid\":[[1],[],[2,3]],\"bits\":[true,false],"
              "\"groups\":{\"g\":[{\"name\":\"y\",\"weight\":2.0}]},\"s\":\"q\\\"\\n\xc3\xa9\"}");

    Shape back;
    // Moves these fields away from their defaults, so equality afterwards proves they were read.
    // Setting none to 4 makes the null in the text do the emptying.
    back.f = 0, back.big = 0, back.none = 4, back.m.clear(), back.v.clear(), back.grid.clear(), back.bits.clear();
    back.groups.clear(), back.s.clear();
    EXPECT_TRUE(json::Parse(text, back));
    EXPECT_EQ(back, shape);
    Shape fromTree;
    fromTree.m.clear();
    EXPECT_TRUE(json::FromJson(json::ToJson(shape), fromTree));
    EXPECT_EQ(fromTree, shape);
    // Covers both reads above, as nothing has drained the buffer since the test began.
    EXPECT_EQ(Take(LogType::Warning), Lines{});

    // Bytes that are not UTF-8 cannot reach JSON text as they are.
    Shape bad;
    bad.s = "a\xff";
    // The tree keeps the raw byte. Only the step to text replaces it, with U+FFFD (bytes EF BF
    // BD), so such a string does not survive a round trip through text.
    EXPECT_EQ(json::ToJson(bad)["s"].get<std::string>(), "a\xff");
    EXPECT_NE(json::Serialize(bad).find("\"s\":\"a\xef\xbf\xbd\""), std::string::npos);

    // Non-record values work at the top level too.
    std::vector<int> gold;
    EXPECT_TRUE(json::Parse("[5,6]", gold));
    EXPECT_EQ(gold, (std::vector<int>{5, 6}));
    EXPECT_EQ(json::Serialize(gold), "[5,6]");
    // The given name is used as the root of the path exactly as it stands, dot included.
    EXPECT_FALSE(json::Parse(R"({"a":1})", gold, "GCLogin.goldList"));
    EXPECT_EQ(Take(LogType::Warning), Lines{"GCLogin.goldList: expected array, got object"});
}

}  // namespace

// Types with their own rules, found beside the type.
namespace custom {

enum class Mode { None, Percent };

// Takes the place of the numeric rule for enums. An unknown name leaves out untouched, and dump()
// keeps the quotes, giving: unknown mode "Sometimes".
bool ReadJson(const nlohmann::json& j, Mode& out, engine::json::JsonReader& reader) {
    if (!j.is_string()) return reader.WrongType("string", j);
    const auto& name = j.get_ref<const std::string&>();
    if (name == "NONE") out = Mode::None;
    else if (name == "Percent") out = Mode::Percent;
    else return reader.Problem("unknown mode " + j.dump());
    return true;
}
void WriteJson(nlohmann::ordered_json& j, const Mode& mode) { j = mode == Mode::None ? "NONE" : "Percent"; }

// Written as [x, y].
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
// Reads into a local point and assigns it only when both coordinates succeed, so a half-valid pair
// never reaches out.
bool ReadJson(const nlohmann::json& j, Point& out, engine::json::JsonReader& reader) {
    // The size has to be checked before j[i], since indexing a const array past its end is
    // undefined. For [9] the message reads "expected array of two, got array", because it names
    // only the JSON type.
    if (!j.is_array() || j.size() != 2) return reader.WrongType("array of two", j);
    Point p;
    bool ok = true;
    for (std::size_t i = 0; i < 2; ++i) {
        // Must stay a named variable: it keeps the [i] segment on the path until the iteration
        // ends, after Read has logged any problem.
        auto scope = reader.Index(i);
        // Read stands left of && so that the second coordinate is still read, and reported if
        // wrong, after the first has failed.
        ok = engine::json::Read(j[i], i == 0 ? p.x : p.y, reader) && ok;
    }
    if (ok) out = p;
    return ok;
}
// A braced list of two integers becomes a JSON array; the nested pair starting with a string in
// the Careless writer becomes an object instead.
void WriteJson(nlohmann::ordered_json& j, const Point& p) { j = {p.x, p.y}; }

// A careless rule that lets the library throw.
struct Careless {
    int v = 1;
};
bool ReadJson(const nlohmann::json& j, Careless& out, engine::json::JsonReader&) {
    // at() throws when the key is missing, before the assignment, so v keeps its old value. The
    // mapping is expected to turn the exception into a warning.
    out.v = j.at("v").get<int>();
    return true;
}
void WriteJson(nlohmann::ordered_json& j, const Careless& c) { j = {{"v", c.v}}; }

struct Custom {
    Mode mode = Mode::Percent;
    Point at{1, 2};
    std::vector<Point> path;
    Careless careless;
    ENGINE_JSON_FIELDS(Custom, mode, at, path, careless)
};

}  // namespace custom

namespace {

// Checks that custom rules get the same treatment as built-in ones: full paths in warnings,
// skipped bad elements, kept old values and no escaping exception.
TEST_F(JsonMappingTest, TypesWithTheirOwnRulesKeepTheContract) {
    custom::Custom c;
    EXPECT_EQ(json::Serialize(c), R"({"mode":"Percent","at":[1,2],"path":[],"careless":{"v":1}})");

    EXPECT_TRUE(json::Parse(R"({"mode":"NONE","at":[3,4],"path":[[5,6],[7,"8"],[9]],"careless":{"v":2}})", c));
    EXPECT_EQ(c.mode, custom::Mode::None);
    EXPECT_EQ(c.at, (custom::Point{3, 4}));
    // Of the three elements only [5,6] survives; [7,"8"] fails at its second coordinate and [9] on
    // its length.
    EXPECT_EQ(c.path, (std::vector<custom::Point>{{5, 6}}));
    EXPECT_EQ(c.careless.v, 2);
    EXPECT_EQ(Take(LogType::Warning), (Lines{"Custom.path[1][1]: expected integer, got string",
                                             "Custom.path[2]: expected array of two, got array"}));

    // Reads into the same object again, so the failed fields must keep None and 2 from the first
    // read rather than return to the defaults Percent and 1.
    EXPECT_TRUE(json::Parse(R"({"mode":"Sometimes","careless":{"w":3},"at":[0,0]})", c));
    EXPECT_EQ(c.mode, custom::Mode::None);
    EXPECT_EQ(c.careless.v, 2);
    EXPECT_EQ(c.at, (custom::Point{0, 0}));
    Lines warnings = Take(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], R"(Custom.mode: unknown mode "Sometimes")");
    // Compares only up to the library's exception id, as the text after it is the library's
    // wording.
    EXPECT_EQ(warnings[1].rfind("Custom.careless: [json.exception.out_of_range.403]", 0), 0u) << warnings[1];
}

}  // namespace
