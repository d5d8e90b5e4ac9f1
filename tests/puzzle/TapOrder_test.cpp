// End to end: the puzzle holds under any order of taps. Each row plays a
// script of taps through the real game loop with some taps at a busy
// moment (a move on its way, the end-of-level countdown, the intro, a
// window opening or closing, right after leaving) and the same game with
// those taps at quiet moments, or without them. The stored outcome (level,
// score, coins, props in the preference store) and the level events of the
// log must be the same: a busy tap counts as a quiet one would, or does
// nothing.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::PlayerPrefs;
using engine::input::KeyCode;
using engine::input::TestInput;

// Paths are looked up when a step runs, not when the scripts are built, so an object that appears
// only after an earlier step can still be named here.
const char* const kPlay = "Canvas/StartPanel/play";
const char* const kShuffle = "Canvas/PropPanel/frame/props/random";
const char* const kSelectColor = "Canvas/PropPanel/frame/props/selectColor";
const char* const kPopOne = "Canvas/PropPanel/frame/props/popOne";
const char* const kSettings = "Canvas/PropPanel/frame/top/setting";
const char* const kToTitle = "Window/SettingWindow/Content/toMain";
const char* const kContinue = "Window/ContinueWindow/Content/continue";
const char* const kNewGame = "Window/ContinueWindow/Content/newGame";
const char* const kShop = "Window/GainPropWindow/Content/shop";
const char* const kVideo = "Window/GainPropWindow/Content/ad";

// One record serves all kinds, and `kind` decides which fields RunStep reads. The factories below
// fill it by position (Key passes "", 0 and two empty functions to reach `key`), so moving a field
// means changing them too.
struct Step {
    enum Kind { Click, Tap, Move, TapTile, PlayOut, Wait, Until, Answered, Key, Do } kind;
    // An object path for Click and Tap. For Until, Answered and Do it is only a label, shown in
    // the trace when the step fails.
    std::string path{};
    // For Wait this is the whole wait; for Tap it is the pause between finding the object ready
    // and clicking it.
    float seconds = 0;
    std::function<bool(GameManager*)> until{};
    std::function<void(GameManager*)> action{};
    KeyCode key = KeyCode::None;
};

// At once, whatever shows or takes clicks at that moment: the busy tap.
Step Click(const char* path) { return {Step::Click, path}; }
// Once it shows, takes clicks and nothing covers it, and `pause` more
// seconds (a window grows).
Step Tap(const char* path, float pause = 0.7f) { return {Step::Tap, path, pause}; }
// The best group, once the board is idle.
Step Move() { return {Step::Move}; }
// The best group's tile (any tile when no group is left), at once.
Step TapTile() { return {Step::TapTile}; }
// The best group each time the board is idle, until no group is left.
Step PlayOut() { return {Step::PlayOut}; }
Step Wait(float seconds) { return {Step::Wait, "", seconds}; }
Step Until(const char* what, std::function<bool(GameManager*)> done) { return {Step::Until, what, 0, std::move(done)}; }
// The condition receives the manager when the step runs. Scripts are built before a scene exists,
// so a condition must not capture a GameManager itself.
Step Quiet() {
    return Until("quiet", [](GameManager* g) { return g->IsQuiet(); });
}
// Until `done`, waiting in real time too: a server answer is on its way.
Step Answered(const char* what, std::function<bool(GameManager*)> done) {
    return {Step::Answered, what, 0, std::move(done)};
}
Step Key(KeyCode k) { return {Step::Key, "", 0, {}, {}, k}; }
Step Do(const char* what, std::function<void(GameManager*)> action) { return {Step::Do, what, 0, {}, std::move(action)}; }

using Script = std::vector<Step>;
// The left script is taken by value and extended, so a shared constant such as kFourMoves stays
// unchanged when rows append to it.
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Level 1 has a fixed layout: these four best moves leave no group and
// reach the target (score 13640 before the bonus).
const Script kFourMoves = {Move(), Move(), Move(), Move()};
// A stored run at level 30 (target 95000), taken up from the title and
// played until no group is left: lost, with lone tiles on the board.
const char* const kContinueAt30 = "Window/ContinueWindow/Content/continue";
// Used as a row's `before`, so the title finds a stored run and offers ContinueWindow. The start
// score of 1 is easy to recognise: after a lost level the store must hold 1 again, whatever the
// moves earned.
void StoredRunAt30() {
    PlayerPrefs::SetInt("isFirstTime", 1);
    PlayerPrefs::SetInt("level", 30);
    PlayerPrefs::SetInt("score", 1);
    PlayerPrefs::SetInt("giftLevel", 100);
}

// True while the level is still open but nothing moves. It does not look at the groups left, so it
// means the countdown only after a script's last move or PlayOut. `starsShow` is tested before it
// is dereferenced.
bool Counting(GameManager* g) { return g->isPlaying && !g->isGameOver && g->IsQuiet() && g->starsShow && !g->starsShow->ended; }
// The stage after Counting: both isGameOver and the board's `ended` are set, so the result of the
// level is already decided.
bool Clearing(GameManager* g) { return g->isPlaying && g->isGameOver && g->starsShow && g->starsShow->ended; }

// What two games are compared by. It is filled from the preference store and the log rather than
// from the live manager, so a value that was changed but never stored shows up as a difference.
struct Outcome {
    int level = 0, score = 0, coins = 0;
    // Same index order as Row::propsUsed and the key list in Read; the three must change together.
    std::array<int, 4> props{};
    std::vector<std::string> events;  // "LevelStart 1", "LevelEnd 1", ...

    // Defaulted, so a new field joins the comparison by itself. The events compare as an ordered
    // list: an extra, missing or swapped event fails the row.
    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Outcome& r) {
        o << "level " << r.level << ", score " << r.score << ", coins " << r.coins << ", props";
        for (int p : r.props) o << ' ' << p;
        o << ", events";
        for (auto& e : r.events) o << " [" << e << ']';
        return o;
    }
};

// The rows use designated initialisers, which must follow the declaration order, so a new member
// has to be placed where the rows can name it in sequence.
struct Row {
    const char* name;
    Script busy, quiet;
    // Both games get the same tail. Rows whose quiet script stops at the last move need a long one
    // (12), because the countdown, the bonus and the step to level 2 all happen within it.
    float tail = 3;  // seconds run after each script
    // Props the busy script used beyond the quiet one (shuffle, colour, pop one, double).
    std::array<int, 4> propsUsed{};
    // The busy game left the level earlier or later than the quiet one, so
    // its level starts differ; the level ends must still agree.
    bool sameStarts = true;
    // Called in both games, after the fixture is set up and before LoadMain, so the scene already
    // starts from these values.
    std::function<void()> before{};  // preference store before the scene loads
    // Called before the two outcomes are compared, while the busy game's scene is still loaded, so
    // it can inspect live objects as well as the stored outcome.
    std::function<void(GameManager*, const Outcome&)> check{};  // on the busy game, after it ran
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The ad network of the rows that need videos.
std::shared_ptr<testsupport::FakeAdAdapter> fakeAds;
// The game server of the rows that buy: every purchase goes through.
std::unique_ptr<testsupport::FakeGameServer> fakeServer;

// The overseas manager started on a fresh fake server, logged in with gold.
Script OnTheShopServer() {
    // Goes in front of a script, since the login has to be through before the shop is used. The
    // server is created inside the step, so each game makes its own and the request count in the
    // busy game leaves out the quiet game's purchase.
    return {Do("the overseas manager starts",
               [](GameManager*) {
                   // The assignment destroys the server of the previous game only now, after the
                   // new one exists, so the old one outlives the teardown of the world that used
                   // it.
                   fakeServer = std::make_unique<testsupport::FakeGameServer>();
                   // The same 3000 that the buying row stores in coinCount.
                   fakeServer->AnswerAlways("/login/v2", R"({"id":1,"currentGold":3000})");
                   fakeServer->AnswerAlways("/b/shop", R"({"currentGold":1000,"result":true})");
                   Abroad2Manager::Instance()->StartServer({fakeServer->Url()});
               }),
            Answered("logged in", [](GameManager*) { return Abroad2Manager::Instance()->isLoginSuccess; })};
}
// Also true when the window never opened, so it may only follow a step that proves it did, such as
// Tap(kShop), which needs the window's button.
bool ShopClosed(GameManager*) { return !UIManager::Instance()->IsShowing(WindowType::GainPropWindow); }

class TapOrderTest : public testsupport::PuzzleTest, public ::testing::WithParamInterface<Row> {
protected:
    // Plays one script from a new fixture to the stored outcome. After a fatal failure it returns
    // an empty Outcome, so the caller has to check HasFatalFailure before using the result.
    Outcome Run(const Script& script) {
        // A world of its own for each game.
        TearDown();
        // GoogleTest has already called SetUp before the test body, and will call TearDown after
        // it. Tearing down first and then setting up keeps the calls paired over both games.
        SetUp();
        if (GetParam().before) GetParam().before();
        LoadMain();
        for (const Step& s : script) {
            // Names the step in any failure raised while it runs. The trace ends with the loop
            // body, so a later step does not carry it.
            SCOPED_TRACE(s.kind == Step::Until || s.kind == Step::Answered || s.kind == Step::Do ? s.path
                                                                                                 : "step " + s.path);
            RunStep(s);
            // A failed ASSERT in RunStep only returns from RunStep. Without this check the
            // remaining steps would run on a game in the wrong state and bury the first failure.
            if (HasFatalFailure()) return {};
        }
        // A condition that is never true turns RunUntil into a plain wait of the given time; its
        // false result is expected and ignored.
        RunUntil([] { return false; }, GetParam().tail);
        return Read();
    }

    // Returns void because the ASSERT macros need it. Failures reach Run through HasFatalFailure.
    void RunStep(const Step& s) {
        GameManager* g = game();
        switch (s.kind) {
            case Step::Click: {
                engine::GameObject* go = engine::GameObject::Find(s.path);
                // Only the object's existence is required. Whether it is shown, enabled or covered
                // is left open, as that is the situation a busy click is meant to try.
                ASSERT_TRUE(go) << s.path;
                // The result is ignored on purpose: a click that nothing accepts is a valid busy
                // tap. Tap, in contrast, asserts it.
                TestInput::Click(go);
                break;
            }
            case Step::Tap: {
                // Declared outside the condition so that the object found by the last successful
                // poll is the one clicked below.
                engine::GameObject* go = nullptr;
                ASSERT_TRUE(RunUntil(
                    [&] {
                        // Looked up again on each poll, because a window's button may not exist
                        // yet when the step begins.
                        go = engine::GameObject::Find(s.path);
                        if (!go || !go->activeInHierarchy()) return false;
                        // An object without a Button passes this test; only a Button that is not
                        // interactable holds the step back.
                        auto* b = go->GetComponent<engine::ui::Button>();
                        if (b && !b->IsInteractable()) return false;
                        // Asks what a pointer at this spot would really hit. A child such as the
                        // button's label counts as the button, while something lying over it gives
                        // a hit outside `go` and the wait goes on.
                        engine::GameObject* hit = TestInput::HitAt(go);
                        return hit && hit->transform()->IsChildOf(go->transform());
                    },
                    20))
                    << s.path << " never took clicks";
                RunUntil([] { return false; }, s.seconds);
                ASSERT_TRUE(TestInput::Click(go)) << s.path;
                break;
            }
            case Step::Move:
                // On a timeout the ASSERT leaves RunStep, so the fall through to the tap happens
                // only with an idle board.
                ASSERT_TRUE(RunUntil([g] { return g->IsBoardIdle(); }, 20)) << "the board never became idle";
                [[fallthrough]];
            case Step::TapTile: {
                StarsShow* board = g->starsShow.get();
                ASSERT_TRUE(board);
                // A negative result means that no group is left. TapTile then takes the first tile
                // of the first column, which is how the recolour row taps a lone tile after
                // PlayOut. If that column is empty as well, `p` stays negative and the step fails.
                int p = PuzzleBot::ChooseMove(board->catPosition);
                if (p < 0 && !board->cat[0].empty()) p = board->cat[0][0]->posId;
                ASSERT_GE(p, 0) << "no tile to tap";
                // The tile only supplies a screen position. The click goes to that point, so
                // anything lying over the tile can receive it instead.
                TestInput::ClickAt(TestInput::ScreenCenterOf(board->TileAt(p)->gameObject()));
                break;
            }
            case Step::PlayOut:
                for (;;) {
                    ASSERT_TRUE(RunUntil([g] { return g->IsBoardIdle(); }, 20)) << "the board never became idle";
                    // Chosen afresh each round, since the previous move changed the board. A
                    // negative result is the normal way out of the loop.
                    const int p = PuzzleBot::ChooseMove(g->starsShow->catPosition);
                    if (p < 0) break;
                    TestInput::ClickAt(TestInput::ScreenCenterOf(g->starsShow->TileAt(p)->gameObject()));
                    // Waits for the move to begin before the loop asks for an idle board again.
                    // Otherwise the board could still count as idle from before the tap, and the
                    // same group would be tapped twice.
                    ASSERT_TRUE(RunUntil([g] { return g->isMove; }, 2)) << "the tap made no move";
                }
                break;
            case Step::Wait: RunUntil([] { return false; }, s.seconds); break;
            case Step::Until: ASSERT_TRUE(RunUntil([&] { return s.until(g); }, 30)) << "never " << s.path; break;
            case Step::Answered:
                // Steps frames of 0.02 through FramesUntil instead of RunUntil, with a limit of
                // 10, because the answer comes from the server and not from game time.
                ASSERT_TRUE(FramesUntil([&] { return s.until(g); }, 10, 0.02f)) << "never " << s.path;
                break;
            case Step::Key:
                TestInput::PressKey(s.key);
                // One frame lets the game see the key before the next step. Two Key steps in a row
                // therefore land in successive frames, whereas Click runs no frame of its own.
                Frames(1, 0.02f);
                break;
            // Runs at once, with no frame before or after. An EXPECT inside the action marks the
            // test as failed but lets the script go on.
            case Step::Do: s.action(g); break;
        }
    }

    // Call it after the tail has run, because it sees only what has been stored and logged by
    // then.
    Outcome Read() const {
        Outcome o;
        o.level = PlayerPrefs::GetInt("level", 0);
        o.score = PlayerPrefs::GetInt("score", 0);
        o.coins = PlayerPrefs::GetInt("coinCount", 0);
        const char* props[4] = {"randomCount", "selectColorCount", "popOneCount", "coinAddCount"};
        // A count that was never stored reads as 10, the stock of a new player. A game that spends
        // one shuffle reads 9, and one that never touches the props reads 10 throughout.
        for (int i = 0; i < 4; ++i) o.props[i] = PlayerPrefs::GetInt(props[i], 10);
        // Matches the level events by their common prefix, so LevelStart and LevelEnd are both
        // collected and other tracked events are skipped.
        const std::string mark = "trackEvent:Level";
        for (const auto& line : Logs()) {
            const size_t at = line.text.find(mark);
            if (at == std::string::npos) continue;
            // Steps back over "Level" so that the event name is kept whole. With the mark at 0,
            // its length of 16 minus 5 gives 11, the position of the L.
            const size_t name = at + mark.size() - 5;  // "Level..."
            const size_t comma = line.text.find(',', name);
            // The level is the last quoted text on the line, so both quotes are searched from the
            // end. An event LevelStart whose last quoted value is "1" becomes "LevelStart 1". This
            // relies on a comma after the name and a quoted value in the line.
            const size_t quote = line.text.rfind('"');
            const size_t open = line.text.rfind('"', quote - 1);
            o.events.push_back(line.text.substr(name, comma - name) + " " +
                               line.text.substr(open + 1, quote - open - 1));
        }
        return o;
    }

    // Keeps order and repeats, so a level that ends twice still differs from one that ends once.
    static std::vector<std::string> Ends(const std::vector<std::string>& events) {
        std::vector<std::string> ends;
        for (auto& e : events)
            if (e.rfind("LevelEnd", 0) == 0) ends.push_back(e);
        return ends;
    }
};

// The quiet game runs first and the busy one second. That order matters: `check` reads game(),
// fakeAds and fakeServer, which then belong to the busy game.
TEST_P(TapOrderTest, BusyTapsCountAsQuietOnesOrNotAtAll) {
    const Row& row = GetParam();
    Outcome quiet = Run(row.quiet);
    ASSERT_FALSE(HasFatalFailure()) << "the quiet game";
    Outcome busy = Run(row.busy);
    ASSERT_FALSE(HasFatalFailure()) << "the busy game";
    if (row.check) row.check(game(), busy);

    // Lowers the quiet counts by what the busy script may spend in addition. In the row that
    // leaves with the colour bar open, the quiet count of 10 becomes 9 and must equal the busy
    // one.
    for (int i = 0; i < 4; ++i) quiet.props[i] -= row.propsUsed[i];
    if (!row.sameStarts) {
        // Only the level ends are compared here. Both event lists are then emptied, so the full
        // comparison below still covers level, score, coins and props.
        EXPECT_EQ(Ends(busy.events), Ends(quiet.events)) << busy << "\nquiet: " << quiet;
        busy.events = quiet.events = {};
    }
    EXPECT_EQ(busy, quiet) << "\nquiet: " << quiet;
    // The fakes are globals and outlive the fixture, so they are released here, after the last use
    // by `check`, and do not carry over to the next row.
    fakeAds.reset();
    fakeServer.reset();
}

// Built during static initialisation, in order of definition within the file. kFourMoves has to
// stay above this table, or the rows would copy a script that is still empty.
const Row kRows[] = {
    // The four moves empty the board: no prop has a tile to act on, so a
    // press in the countdown (button or key) costs nothing and the level
    // ends once with its bonus.
    {.name = "PropsOverTheEmptyBoardDuringTheEndOfLevelCountdown",
     .busy = Script{Tap(kPlay)} + kFourMoves +
             Script{Until("counting down", Counting), Wait(1.5f), Click(kShuffle), Key(KeyCode::Alpha1),
                    Key(KeyCode::Alpha3), Click(kSelectColor)},
     .quiet = Script{Tap(kPlay)} + kFourMoves,
     .tail = 12,
     .check =
         [](GameManager* g, const Outcome& o) {
             EXPECT_EQ(o.level, 2);
             // The four moves' 13640 plus a bonus of 2000 for the empty board. A bonus paid twice,
             // or not at all, would miss this number.
             EXPECT_EQ(o.score, 15640);
             EXPECT_EQ(g->level(), 2);
         }},
    // Pop-one armed just after the last move (the board is empty then): it
    // never holds the end of the level and is not spent.
    {.name = "PopOnePressedJustAfterTheLastMove",
     .busy = Script{Tap(kPlay)} + kFourMoves + Script{Wait(0.1f), Click(kPopOne)},
     .quiet = Script{Tap(kPlay)} + kFourMoves,
     .tail = 12,
     .check = [](GameManager* g, const Outcome& o) {
         EXPECT_EQ(o.level, 2) << "the level ended";
         EXPECT_EQ(o.score, 15640) << "with its bonus";
         // The prop must also be disarmed, or the first tap on the next board would still find it
         // waiting.
         EXPECT_FALSE(g->_isPopOneing);
     }},
    // Armed with tiles left but none tapped (or the colour bar left open):
    // the countdown's end gives the prop back and the level ends, lost,
    // once.
    {.name = "PopOneArmedWhenTheCountdownEnds",
     .busy = {Tap(kPlay), Tap(kContinueAt30), PlayOut(), Until("counting down", Counting), Click(kPopOne)},
     .quiet = {Tap(kPlay), Tap(kContinueAt30), PlayOut()},
     .tail = 8,
     .before = StoredRunAt30,
     .check = [](GameManager* g, const Outcome& o) {
         EXPECT_EQ(o.props[2], 10) << "not spent";
         // The moves did earn points, but a lost level stores the score it began with, the 1 from
         // StoredRunAt30.
         EXPECT_EQ(o.score, 1) << "the level-start score";
         EXPECT_TRUE(g->isBreak) << "the level ended, lost";
         EXPECT_TRUE(UIManager::Instance()->IsShowing(WindowType::ContinueWindow));
     }},
    {.name = "RecolourBarOpenWhenTheCountdownEnds",
     .busy = {Tap(kPlay), Tap(kContinueAt30), PlayOut(), Until("counting down", Counting), Click(kSelectColor),
              Wait(0.1f), TapTile()},
     .quiet = {Tap(kPlay), Tap(kContinueAt30), PlayOut()},
     .tail = 8,
     .before = StoredRunAt30,
     .check = [](GameManager* g, const Outcome& o) {
         // The full stock of 10: tapping a tile with the bar open is not enough to spend the prop
         // when the level ends before a colour is picked.
         EXPECT_EQ(o.props[1], 10) << "not spent";
         EXPECT_EQ(g->SelectColorBar(), nullptr);
         EXPECT_TRUE(g->isBreak);
     }},
    {.name = "ShuffleWhileTheMovesTilesPop",
     .busy = {Tap(kPlay), Move(), Click(kShuffle)},
     .quiet = {Tap(kPlay), Move()},
     .tail = 6,
     .check =
         [](GameManager* g, const Outcome&) {
             // A tap on n tiles scores 5 n^2, so 3920 is one group of 28: 5 * 784. A shuffle that
             // cut the move short would leave less.
             EXPECT_EQ(g->score(), 3920) << "the move completes with its full score";
             EXPECT_FALSE(g->isMove);
             EXPECT_TRUE(g->_scores.empty());
             EXPECT_TRUE(engine::FindObjectsOfType<ScoreAnimScript>().empty()) << "no flyer stays on screen";
         }},
    {.name = "ShuffleKeyWhileTheMovesTilesPop",
     .busy = {Tap(kPlay), Move(), Key(KeyCode::Alpha1)},
     .quiet = {Tap(kPlay), Move()},
     .tail = 6},
    {.name = "ShuffleDuringAShufflesFlight",
     .busy = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Click(kShuffle),
              Wait(0.1f), Click(kShuffle)},
     .quiet = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Click(kShuffle)}},
    {.name = "TileTappedDuringAShufflesFlight",
     .busy = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Click(kShuffle),
              Wait(0.2f), TapTile()},
     .quiet = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Click(kShuffle)},
     .check =
         [](GameManager* g, const Outcome&) {
             // Every tile rests on its own cell.
             for (auto& column : g->starsShow->cat)
                 for (Cat* c : column)
                     EXPECT_EQ(c->transform()->anchoredPosition, g->starsShow->CellPosition(c->posId)) << c->posId;
         }},
    {.name = "TapsKeysAndBackDuringTheIntro",
     .busy = {Tap(kPlay), Wait(0.4f), Click(kShuffle), Key(KeyCode::Alpha4), Key(KeyCode::Escape),
              Key(KeyCode::RightArrow), Key(KeyCode::Return)},
     .quiet = {Tap(kPlay)},
     .check =
         [](GameManager* g, const Outcome&) {
             EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::SettingWindow));
             // Still 1, so the Alpha4 press during the intro had no effect on the scoring.
             EXPECT_EQ(g->scoreMul, 1);
         }},
    {.name = "ColourBarOpenWhenLeaving",
     .busy = {Tap(kPlay), Move(), Quiet(), Tap(kSelectColor, 0), TapTile(), Key(KeyCode::Escape), Tap(kToTitle), Tap(kPlay),
              Until("idle", [](GameManager* g) { return g->IsBoardIdle(); })},
     .quiet = {Tap(kPlay), Move(), Tap(kSettings), Tap(kToTitle), Tap(kPlay),
               Until("idle", [](GameManager* g) { return g->IsBoardIdle(); })},
     .propsUsed = {0, 1, 0, 0},
     .sameStarts = true,
     .check =
         [](GameManager* g, const Outcome&) {
             // Looked up by its name in the scene as well as through the manager below, since a
             // cleared pointer alone would not prove that the object is gone.
             EXPECT_FALSE(engine::GameObject::Find("SelectColorBar(Clone)")) << "the bar went with its level";
             EXPECT_EQ(g->SelectColorBar(), nullptr);
             // The new board is the untouched layout of level 1.
             for (int col = 0; col < 10; ++col)
                 for (int row = 0; row < 10; ++row)
                     EXPECT_TRUE(g->starsShow->catPosition.starsBoard[(*GameData::GetPosId(1))[col][row]].GetValue(
                         col * 16 + row));
         }},
    {.name = "BuyButtonTappedTwice",
     .busy = OnTheShopServer() +
             Script{Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Tap(kShuffle, 0),
                    Tap(kShop), Click(kShop), Answered("the shop answers", ShopClosed),
                    Do("one tap, one request", [](GameManager*) { EXPECT_EQ(fakeServer->Count("/b/shop"), 1); })},
     .quiet = OnTheShopServer() + Script{Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }),
                                         Tap(kShuffle, 0), Tap(kShop), Answered("the shop answers", ShopClosed)},
     .before =
         [] {
             // With no shuffle left, pressing the prop opens GainPropWindow, where the shop button
             // is.
             PlayerPrefs::SetInt("randomCount", 0);
             PlayerPrefs::SetInt("coinCount", 3000);
         }},
    {.name = "VideoButtonTappedTwice",
     .busy = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }),
              Do("a video that closes later",
                 [](GameManager*) {
                     fakeAds = testsupport::FakeAdAdapter::Install();
                     // Keeps the video open after it starts, so the second click arrives while the
                     // first video is still pending.
                     fakeAds->closeAtOnce = false;
                 }),
              Tap(kShuffle, 0), Tap(kVideo), Click(kVideo),
              Do("the video closes",
                 [](GameManager*) {
                     // Counted before the videos are closed. The loop then closes whatever is
                     // pending, so a surplus reward would also show in the stored props.
                     EXPECT_EQ(fakeAds->rewardShows, 1) << "one tap, one video";
                     while (!fakeAds->pending.empty()) fakeAds->CloseLast();
                 })},
     .quiet = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }),
               Do("a video that closes later",
                  [](GameManager*) {
                      fakeAds = testsupport::FakeAdAdapter::Install();
                      // The quiet game closes its video late as well, so the second tap is the
                      // only difference between the two.
                      fakeAds->closeAtOnce = false;
                  }),
               Tap(kShuffle, 0), Tap(kVideo), Do("the video closes", [](GameManager*) { fakeAds->CloseLast(); })},
     .before = [] { PlayerPrefs::SetInt("randomCount", 0); }},
    // The back key closes the window on top first, then opens the settings.
    {.name = "BackKeyClosesTheGainPropWindowThenOpensTheSettings",
     .busy = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Tap(kShuffle, 0),
              Wait(0.7f), Key(KeyCode::Escape), Wait(0.3f), Key(KeyCode::Escape), Tap(kToTitle)},
     .quiet = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Key(KeyCode::Escape),
               Tap(kToTitle)},
     .before = [] { PlayerPrefs::SetInt("randomCount", 0); },
     .check =
         [](GameManager* g, const Outcome&) {
             EXPECT_FALSE(g->isPlaying);
             // Escape is pressed twice in the busy game: the first press has to close
             // GainPropWindow and the second open the settings. A window left over from the level
             // would still be on top here.
             EXPECT_EQ(UIManager::Instance()->TopWindow(), nullptr) << "no window of the level over the title";
             EXPECT_FALSE(g->isAD);
         }},
    {.name = "LeavingTwiceWithoutAMove",
     .busy = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Tap(kSettings), Tap(kToTitle),
              Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); }), Tap(kSettings), Tap(kToTitle)},
     .quiet = {Tap(kPlay), Until("idle", [](GameManager* g) { return g->IsBoardIdle(); })},
     .sameStarts = false,
     .check = [](GameManager*, const Outcome& o) { EXPECT_EQ(o.coins, 0) << "leaving pays nothing"; }},
    {.name = "LeavingWhileTheMovesTilesPop",
     .busy = {Tap(kPlay), Move(), Tap(kSettings, 0.1f), Tap(kToTitle, 0.1f)},
     .quiet = {Tap(kPlay), Move(), Quiet(), Tap(kSettings), Tap(kToTitle)},
     .check = [](GameManager*, const Outcome& o) { EXPECT_EQ(o.score, 0) << "the level-start score"; }},
    {.name = "LeavingDuringTheEndOfLevelCountdown",
     .busy = Script{Tap(kPlay)} + kFourMoves +
             Script{Until("counting down", Counting), Wait(1), Tap(kSettings, 0.1f), Tap(kToTitle, 0.1f)},
     .quiet = Script{Tap(kPlay)} + kFourMoves + Script{Quiet(), Tap(kSettings), Tap(kToTitle)},
     .tail = 6,
     .check =
         [](GameManager*, const Outcome& o) {
             // Level 1 starts from 0, so neither the 13640 of the moves nor the 2000 bonus may
             // remain, although the board was already empty.
             EXPECT_EQ(o.score, 0) << "no bonus lands on the level-start score";
             EXPECT_EQ(o.level, 1);
         }},
    {.name = "LeavingDuringTheClear",
     .busy = Script{Tap(kPlay)} + kFourMoves +
             Script{Until("counting down", Counting), Tap(kSettings, 0.1f), Until("clearing", Clearing), Wait(0.1f),
                    Click(kToTitle)},
     .quiet = Script{Tap(kPlay)} + kFourMoves +
              Script{Until("the next level", [](GameManager* g) { return g->level() == 2 && g->IsBoardIdle(); }),
                     Tap(kSettings), Tap(kToTitle)},
     .sameStarts = false,
     .before = [] { PlayerPrefs::SetInt("giftLevel", 100); },
     .check =
         [](GameManager* g, const Outcome& o) {
             // The settings open during the countdown, but the title button is clicked once
             // Clearing holds. By then the level is decided, so leaving keeps the win, unlike
             // leaving during the countdown.
             EXPECT_EQ(o.level, 2) << "the won level stays won";
             EXPECT_EQ(o.score, 15640) << "with its bonus";
             EXPECT_EQ(g->level(), 2);
             // The live manager must agree with the store, or the title would go on with a
             // different run from the one saved.
             EXPECT_EQ(g->score(), 15640);
         }},
    {.name = "LeavingDuringTheCelebrationThenPlayingAtOnce",
     .busy = Script{Tap(kPlay)} + kFourMoves +
             Script{Until("won", [](GameManager*) { return PlayerPrefs::GetInt("level", 1) == 2; }),
                    Tap(kSettings, 0.1f), Tap(kToTitle, 0.1f), Tap(kPlay, 0.1f), Tap(kContinue, 0.1f)},
     .quiet = Script{Tap(kPlay)} + kFourMoves +
              Script{Until("the next level", [](GameManager* g) { return g->level() == 2 && g->IsBoardIdle(); }),
                     Tap(kSettings), Tap(kToTitle), Tap(kPlay), Tap(kContinue)},
     .tail = 5,
     .sameStarts = false,
     .before = [] { PlayerPrefs::SetInt("giftLevel", 100); },
     .check =
         [](GameManager* g, const Outcome& o) {
             int starts = 0;
             // Each match adds 1, so a second LevelStart 2 from the unfinished celebration would
             // make 2.
             for (auto& e : o.events) starts += e == "LevelStart 2";
             EXPECT_EQ(starts, 1) << "the celebration does not start the level a second time";
             EXPECT_TRUE(g->IsBoardIdle());
             // A full board of 10 by 10: tiles dealt twice, or cleared late by the level that was
             // left, would change the count.
             EXPECT_EQ(g->starsShow->TileCount(), 100);
         }},
    {.name = "ContinueTappedTwiceWhileItsWindowCloses",
     .busy = {Tap(kPlay), Tap(kContinue), Click(kContinue)},
     .quiet = {Tap(kPlay), Tap(kContinue)},
     .before =
         [] {
             // Together with the stored level and score this makes the play button offer
             // ContinueWindow, which the script's next step needs.
             PlayerPrefs::SetInt("isFirstTime", 1);
             PlayerPrefs::SetInt("level", 3);
             PlayerPrefs::SetInt("score", 2500);
             PlayerPrefs::SetInt("giftLevel", 100);
         }},
    {.name = "NewGameTappedTwiceWhileItsWindowCloses",
     .busy = {Do("videos", [](GameManager*) { fakeAds = testsupport::FakeAdAdapter::Install(); }), Tap(kPlay),
              Tap(kNewGame), Click(kNewGame)},
     .quiet = {Do("videos", [](GameManager*) { fakeAds = testsupport::FakeAdAdapter::Install(); }), Tap(kPlay),
               Tap(kNewGame)},
     .before =
         [] {
             PlayerPrefs::SetInt("isFirstTime", 1);
             PlayerPrefs::SetInt("level", 3);
             PlayerPrefs::SetInt("score", 2500);
         },
     .check =
         [](GameManager*, const Outcome&) {
             EXPECT_EQ(fakeAds->rewardShows, 1);
             // The records are not part of Outcome, so they are checked here. A second accepted
             // tap would put the run aside again and give two entries.
             EXPECT_EQ(GameData::ReadRecords().list.size(), 1u) << "the run is put aside once";
         }},
};

// The row names become test names, so each must be unique and made only of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TapOrderTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
