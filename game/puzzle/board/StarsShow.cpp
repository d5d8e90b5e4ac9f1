/*
 * Carries out board changes on two models that must agree: the bitboards in catPosition, which
 * decide groups, remaining moves and column closing, and the columns of tile views in cat. A cell
 * id keeps the column above its low four bits and the row in them; row 9 is the bottom, while a
 * column vector runs bottom first, so row r sits at index 9 - r. A pop changes the bitboards, then
 * shifts the views, then hands out delayed pop orders and finally looks for a remaining move.
 * Tiles, particles and flyers are drawn from pools that presenters can share.
 */
#include "game/puzzle/board/StarsShow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/tween/DOTween.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/board/GamePanel.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/board/RandomArr.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/sound/SoundMan.h"

using engine::Ref;
using engine::Transform;
using engine::Vector2;

namespace {

engine::Transform* TileParent() {
    GamePanel* panel = GamePanel::Instance();
    return panel ? panel->gameBox.get() : nullptr;
}

// The slot belongs to the shared pools, so a template loaded for one presenter serves the next as
// well. A slot that is still empty after a load is tried again on the next call.
engine::TemplatePtr& Loaded(engine::TemplatePtr& slot, const char* path) {
    if (!slot) slot = engine::Resources::LoadTemplate(path);
    return slot;
}

}  // namespace

// Ten falls between the ranges and gets -1, just as five or fewer do; eleven and above get 2.
int PraiseFor(int n) {
    if (n >= 11) return 2;
    if (n == 8 || n == 9) return 1;
    if (n == 6 || n == 7) return 0;
    return -1;
}

void StarsShow::Init(GameManager* g, Vector2 o) {
    game = g;
    offset = o;
    for (auto& column : cat) column.reserve(10);
}

// A reused tile is still inactive, as EnCatPool left it, so PushStar must activate and initialise
// it. The result can be null when nothing could be instantiated.
Cat* StarsShow::DeCatPool() {
    auto& pool = pools->Pool;
    while (!pool.empty()) {
        Ref<Cat> tile = pool.front();
        pool.pop_front();
        // An entry that tests empty is dropped for good and the next one is tried.
        if (tile) return tile.get();
    }
    engine::GameObject* go = engine::Instantiate(Loaded(pools->mode, "Prefabs/Cat"), TileParent());
    Cat* tile = go ? go->GetComponent<Cat>() : nullptr;
    if (!tile && go) {
        engine::Log::Error("Prefabs/Cat has no Cat component");
        tile = go->AddComponent<Cat>();
    }
    return tile;
}

void StarsShow::EnCatPool(Cat* tile) {
    if (!tile) return;
    pools->Pool.push_back(tile);
    tile->gameObject()->SetActive(false);
}

// A reused particle comes back inactive and parked at (-2000, -2000); the caller has to place and
// activate it.
Transform* StarsShow::DeParticlePool() {
    auto& pool = pools->parPool;
    while (!pool.empty()) {
        Ref<Transform> p = pool.front();
        pool.pop_front();
        if (p) return p.get();
    }
    engine::GameObject* go = engine::Instantiate(Loaded(pools->particle, "Prefabs/CatParticle"), TileParent());
    return go ? go->transform() : nullptr;
}

void StarsShow::EnParticlePool(Transform* p) {
    if (!p) return;
    p->anchoredPosition = {-2000, -2000};
    // Its burst is over; a pooled particle has no reason to be updated.
    p->gameObject()->SetActive(false);
    pools->parPool.push_back(p);
}

ScoreAnimScript* StarsShow::DeScoreStar() {
    auto& pool = pools->ScoreStarPool;
    while (!pool.empty()) {
        Ref<ScoreAnimScript> f = pool.front();
        pool.pop_front();
        if (f) return f.get();
    }
    // Instance is asked for only once the panel is known to exist; without it the flyer is created
    // with no parent.
    PropPanel* hud = PropPanel::IsInstantiated() ? PropPanel::Instance() : nullptr;
    engine::GameObject* go =
        engine::Instantiate(Loaded(pools->ScoreStar, "Prefabs/ScoreAnim"), hud ? hud->frame.get() : nullptr);
    if (!go) return nullptr;
    ScoreAnimScript* flyer = go->GetComponent<ScoreAnimScript>();
    return flyer ? flyer : go->AddComponent<ScoreAnimScript>();
}

void StarsShow::EnScoreStarPool(ScoreAnimScript* flyer) {
    if (!flyer) return;
    flyer->gameObject()->SetActive(false);
    pools->ScoreStarPool.push_back(flyer);
}

// A tile drops once for each tile removed beneath it, so it can arrive here several times in one
// move. Comparing cells keeps it in the list once.
void StarsShow::AddDown(Cat* tile) {
    for (Cat* c : DownList)
        if (c->posId == tile->posId) return;
    DownList.push_back(tile);
}

void StarsShow::AddLeft(Cat* tile) {
    for (Cat* c : LeftList)
        if (c->posId == tile->posId) return;
    LeftList.push_back(tile);
}

// Id 24 is column 1, row 8, so index 1, the second tile from the bottom. Rows 10 to 15 give a
// negative index and a cell above the stack lies past the end; both return null.
Cat* StarsShow::TileAt(int posId) const {
    const auto& column = cat[(posId >> 4) % 10];
    const int index = 9 - (posId & 15);
    return index >= 0 && index < int(column.size()) ? column[index] : nullptr;
}

int StarsShow::TileCount() const {
    int n = 0;
    for (const auto& column : cat)
        for (Cat* c : column) n += c ? 1 : 0;
    return n;
}

// Asks the bitboards, so the answer turns false as soon as DestroyRemainStars resets them, while
// the removed tiles may still be waiting to pop.
bool StarsShow::HasTiles() const {
    for (const StarsBoard& board : catPosition.starsBoard)
        for (int c = 0; c < 10; ++c)
            if (!board.IsEmptyColumn(c)) return true;
    return false;
}

void StarsShow::ClearColumns() {
    // Hints go first, while showStar still points at tiles of this board and before these are
    // disposed of.
    for (Cat* c : showStar) c->hideHint();
    showStar.clear();
    for (auto& column : cat) {
        for (Cat* c : column)
            if (c) c->Dispose();
        // Ten null slots let PushStar fill a column in any order. Code that needs packed columns
        // must remove the slots that stay null, as Upset does.
        column.assign(10, nullptr);
    }
}

void StarsShow::ClearBoard() {
    ClearColumns();
    for (auto& column : cat) column.clear();
}

int StarsShow::SettlePendingPops() {
    int coins = 0;
    std::vector<engine::Ref<Cat>> pending;
    // Swapping empties the member before any tile settles, so a change to popping during the loop
    // cannot disturb the iteration.
    pending.swap(popping);
    for (auto& c : pending)
        if (c) coins += c->SettlePop();
    return coins;
}

bool StarsShow::AnyTileFlying() const {
    for (const auto& column : cat)
        for (const Cat* c : column)
            if (c && c->isMove) return true;
    return false;
}

// Sets the view only; the caller sets the matching bit in the bitboards. The presenter must be
// owned by a shared_ptr, because shared_from_this is called here.
void StarsShow::PushStar(int color, int idx, bool isTweenShow, bool isRandom) {
    Cat* tile = DeCatPool();
    if (!tile) return;
    tile->gameObject()->SetActive(true);
    tile->transform()->anchoredPosition = CellPosition(idx);
    if (isRandom) tile->RandomB();
    tile->Init(color, idx, shared_from_this());
    if (isTweenShow) tile->TweenShow(offset);
    auto& column = cat[idx >> 4];
    const int index = 9 - (idx & 15);
    // Cells may arrive in any order, so a high row can stretch the column and leave nulls below it
    // until those cells are filled.
    if (int(column.size()) <= index) column.resize(index + 1, nullptr);
    column[index] = tile;
}

void StarsShow::NewStarsPosition(std::span<const int> cnts, int StarCount) {
    selectTotal = 0;
    ClearColumns();
    // Levels 1 to 3 ignore the counts and take the one-argument overload, which does its own move
    // check.
    if (game && game->level() < 4) {
        NewStarsPosition(cnts);
        return;
    }
    StarsPosition::Boards boards{};
    for (int c = 0; c < StarCount && c < StarsPosition::kColors && c < int(cnts.size()); ++c) {
        for (int k = 0; k < cnts[c]; ++k) {
            // The drawn cells must not repeat: a second tile on a cell would replace the first in
            // its column, and the cell would be set in two colours.
            const int p = RandomArr::GetNextRandomElement();
            boards[c].SetTrue(p);
            PushStar(c, p, true, false);
        }
    }
    catPosition = StarsPosition(boards);
    CheckGameOver(false, false);
}

void StarsShow::NewStarsPosition(std::span<const int>) {
    const int lv = game ? game->level() : 1;
    // A level without a layout falls back to that of level 1, which therefore has to exist. With
    // no game set, level 1 is used too.
    const LevelLayout* layout = GameData::GetPosId(lv);
    if (!layout) layout = GameData::GetPosId(1);
    StarsPosition::Boards boards{};
    for (int col = 0; col < 10; ++col) {
        for (int row = 0; row < 10; ++row) {
            const int color = (*layout)[col][row];
            const int p = col * 16 + row;
            boards[color].SetTrue(p);
            PushStar(color, p, true, false);
        }
    }
    catPosition = StarsPosition(boards);
    CheckGameOver(false, false);
}

// Cells of one column must be passed top first. Erasing row 9 before row 8 would shift the column,
// and the id of row 8 would then pick the tile that had been in row 7.
void StarsShow::RemoveWithGravity(int id, std::vector<Cat*>& popStars, std::vector<Cat*>& moveStars) {
    auto& column = cat[id >> 4];
    const int index = 9 - (id & 15);
    if (index < 0 || index >= int(column.size())) return;
    Cat* tile = column[index];
    column.erase(column.begin() + index);
    if (tile) popStars.push_back(tile);
    for (int j = index; j < int(column.size()); ++j) {
        Cat* above = column[j];
        if (!above) continue;
        above->AddMoveDown(offset);
        AddDown(above);
        above->isStopMove = true;
        // Unlike DownList, this list takes a tile again for each row it drops. The tiles stay
        // stopped until the last popped tile releases them.
        moveStars.push_back(above);
    }
}

// A lone tile gives a count of 1 and nothing changes; game must be set for anything larger.
void StarsShow::Pop(int id) {
    const int count = catPosition.GetBlackByPoint(id, mvs);
    if (count <= 1) return;
    selectTotal = count;
    // The bitboards lose the group before CheckMoveLeft, which reads them to find the columns that
    // have become empty.
    catPosition.DoPop(mvs);
    std::vector<Cat*> popStars, moveStars;
    popStars.reserve(count);
    for (int k = 0; k < count; ++k) RemoveWithGravity(mvs[k], popStars, moveStars);
    game->DestroyCatCount = int(popStars.size());
    // Has to run before DeleteOneByOne, so that the list given to the last tile also holds the
    // tiles that shift left.
    CheckMoveLeft(moveStars);
    const int mul = game->scoreMul;
    // The multiplier is good for one move; mul keeps its value for the scores handed out below.
    if (mul > 1) game->SetScoreMul(1);
    DeleteOneByOne(popStars, &moveStars, true, mul);
    if (SoundMan* s = SoundMan::Get(); s && s->shake) s->ShakePlay();
    CheckGameOver(false, false);
}

// Removes a tile of any group size for 5 points times the multiplier. Its final check also renews
// the hint, which Pop leaves to a later check.
void StarsShow::PopOne(int id) {
    if (!TileAt(id)) return;
    const int mul = game->scoreMul;
    if (mul > 1) game->SetScoreMul(1);
    catPosition.DoPopOne(id);
    std::vector<Cat*> popStars, moveStars;
    RemoveWithGravity(id, popStars, moveStars);
    game->DestroyCatCount = 1;
    CheckMoveLeft(moveStars);
    DeleteOneByOne(popStars, &moveStars, true, mul);
    CheckGameOver(false, true);
}

// Entry i of the map names the column that ends up at i, and entry 10 tells how many entries
// count. If column 0 has emptied and 1 to 3 remain, the map starts 1, 2, 3 and each column moves
// by one.
void StarsShow::CheckMoveLeft(std::vector<Cat*>& moveStars) {
    const std::array<int, 11> map = catPosition.DoMoveToLeft();
    for (int i = 0; i < map[10]; ++i) {
        const int from = map[i];
        if (from == i) continue;
        auto& target = cat[i];
        auto& source = cat[from];
        // Going left to right, the target is empty by now: it either lost its tiles or was cleared
        // as an earlier source. The loop below relies on this, as it shifts whatever the target
        // holds.
        target.insert(target.end(), source.begin(), source.end());
        for (Cat* tile : target) {
            if (!tile) continue;
            tile->AddMoveLeft(from - i, offset);
            AddLeft(tile);
            tile->isStopMove = true;
            moveStars.push_back(tile);
        }
        source.clear();
    }
}

void StarsShow::DeleteOneByOne(const std::vector<Cat*>& popStars, const std::vector<Cat*>* moveStars,
                               bool isAddScore, int scoreMul) {
    const int n = int(popStars.size());
    // Entries that are gone or have already popped leave here, so popping does not grow from move
    // to move.
    std::erase_if(popping, [](const engine::Ref<Cat>& c) { return !c || !c->popPending; });
    for (Cat* c : popStars) popping.push_back(c);
    float delay = 0;
    for (int i = 0; i < n; ++i) {
        // The first tile waits 0 and each later one 0.06 s more, because 0.07 * i exceeds the cap
        // from i = 1 on. Tile 3 pops at 0.18 s.
        delay += std::min(0.06f, 0.07f * float(i));
        const bool last = i == n - 1;
        if (!isAddScore && i == 10) {
            // The rest of an end-of-level clear goes together.
            SoundMan::PlayEffectOnce("item_metoer");
            // All of these share the delay reached at i = 10, which is 0.6 s; just the very last
            // one carries the flag that applies the bonus.
            for (int k = i; k < n; ++k)
                popStars[k]->DelayPop(delay, 0, nullptr, k == n - 1, -1, false);
            return;
        }
        // Scores run 5, 15, 25 and so on, so a group of n brings 5 * n * n: three tiles give 45,
        // or 90 with a multiplier of 2.
        const int score = isAddScore ? scoreMul * (5 + 10 * i) : 0;
        const int praise = last && isAddScore ? PraiseFor(n) : -1;
        popStars[i]->DelayPop(delay, score, last ? moveStars : nullptr, last && !isAddScore, praise, false);
    }
}

// With no move left, the first call merely asks the game for a recheck, since points may still be
// on their way. The call with isRecheck set decides the level, once; a score equal to the target
// wins.
void StarsShow::CheckGameOver(bool isRecheck, bool isCheckPop) {
    if (ended) return;
    const int moves = catPosition.NextGenerateMove(groups_);
    if (moves > 0) {
        if (isCheckPop) checkPop();
        return;
    }
    if (!isRecheck) {
        SoundMan::PlayEffectOnce("end");
        game->recheckGameOver();
        return;
    }
    ended = true;
    if (game->score() < game->targetScore) {
        // Lost: the level ends as a won one does, and offers a retry.
        game->SetIsGameOver(true);
        game->CheckGameVictoryFailure();
        return;
    }
    PlayClearEffect();
}

void StarsShow::PlayClearEffect() {
    PropPanel* hud = PropPanel::IsInstantiated() ? PropPanel::Instance() : nullptr;
    Transform* frame = hud ? hud->frame.get() : nullptr;
    engine::GameObject* effect =
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/effect_clear1"), frame);
    // Clears the board and starts the bonus before the banner is looked at, so both happen even
    // when the banner could not be created.
    DestroyRemainStars(false);
    GameManager* g = game;
    if (!effect) {
        g->SetIsGameOver(true);
        return;
    }
    Transform* t = effect->transform();
    t->anchoredPosition = {0, 0};
    // With a frame 720 wide and a banner of 280, w is 1000: the banner stops at -500, stays 1.4 s
    // and leaves to -1000.
    const float w = (frame ? frame->rectSize().x : 0) + t->rectSize().x;
    Ref<engine::GameObject> effectRef = effect;
    Ref<GameManager> gameRef = g;
    // The banner outlives its level by a moment: it marks only its own.
    const int serial = g->LevelSerial();
    engine::DOTween::Sequence()
        .Append(engine::DOAnchorPosX(t, -w / 2, 0.4f).OnStart([] {
            SoundMan::PlayEffect("达到目标分");
        }))
        .Append(engine::DOAnchorPosX(t, -w / 2, 1.4f))
        .Append(engine::DOAnchorPosX(t, -w, 0.3f))
        .SetTarget(t)
        .OnComplete([t, w, effectRef, gameRef, serial] {
            // Repeats the end position as a 0.3 s pause, so the game is marked over 2.4 s after
            // the banner starts. The callbacks hold refs and the serial instead of this presenter,
            // which a new level replaces.
            engine::DOAnchorPosX(t, -w, 0.3f).OnComplete([effectRef, gameRef, serial] {
                if (gameRef && gameRef->LevelSerial() == serial) gameRef->SetIsGameOver(true);
                // Nothing else removes the banner once it has flown out.
                if (effectRef) engine::Destroy(effectRef.get());
            });
        });
}

// Scans columns from the left, each from the bottom up, and marks the first group of two or more.
// If there is none, showStar stays empty.
void StarsShow::checkPop() {
    for (Cat* c : showStar) c->hideHint();
    showStar.clear();
    for (int col = 0; col < 10; ++col) {
        for (Cat* tile : cat[col]) {
            if (!tile) continue;
            ctemp = tile;
            // Uses scratch_ so that mvs keeps the cells of the last tapped group.
            const int count = catPosition.GetBlackByPoint(tile->posId, scratch_);
            if (count < 2) continue;
            for (int k = 0; k < count; ++k) {
                if (Cat* member = TileAt(scratch_[k])) {
                    showStar.push_back(member);
                    member->HintCat();
                }
            }
            return;
        }
    }
}

void StarsShow::DestroyRemainStars(bool isBack) {
    std::vector<Cat*> popStars;
    popStars.reserve(100);
    for (auto& column : cat) {
        for (Cat* c : column)
            if (c) popStars.push_back(c);
        column.clear();
    }
    for (Cat* c : showStar) c->hideHint();
    showStar.clear();
    // The board is empty now, in the bitboards as on screen.
    catPosition = StarsPosition();
    if (isBack) {
        // Leaving: the tiles go quietly and pay nothing. The flag that
        // applies the bonus stays off, so leaving never touches the stored
        // level-start score.
        for (int i = int(popStars.size()) - 1; i >= 0; --i) popStars[i]->DelayPop(0.2f, 0, nullptr, false, -1, true);
        return;
    }
    const int n = int(popStars.size());
    const int bonus = GameData::getRewardScore(n);
    game->BeginClear(bonus);
    PropPanel* hud = PropPanel::IsInstantiated() ? PropPanel::Instance() : nullptr;
    if (hud) {
        hud->ShowOrHideReward(false);
        hud->SetRewardScore(2000, 2000, true);
        hud->SetRemainStars(n);
        hud->SetRewardScore(bonus, 2000, false);
    }
    DeleteOneByOne(popStars, nullptr, false, 1);
    // The bonus is normally applied by the last tile to pop; with an empty board there is none, so
    // it is applied here.
    if (n == 0) {
        engine::Log::Info("可能有问题");
        if (hud) hud->SetRewardScore(bonus, -1, true);
        game->ApplyClearBonus(bonus);
    }
}

// curCor must be the tile's present colour, or the cell would stay set under its old one too.
// Colours out of range change nothing.
void StarsShow::SelectColor(int curCor, int targetCor, int id) {
    if (curCor < 0 || curCor >= StarsPosition::kColors || targetCor < 0 || targetCor >= StarsPosition::kColors) return;
    // Clearing before setting leaves the cell occupied when both colours are the same.
    catPosition.starsBoard[curCor].SetFalse(id);
    catPosition.starsBoard[targetCor].SetTrue(id);
    if (Cat* tile = TileAt(id)) tile->ChangeColor(targetCor);
    CheckGameOver(false, true);
}

// Colours and cells are copied out before ClearColumns disposes of the tiles. Just the colours are
// shuffled, so the outline of the board and the count of each colour stay the same.
void StarsShow::Upset() {
    std::vector<int> colors, positions;
    colors.reserve(100);
    positions.reserve(100);
    for (auto& column : cat) {
        for (Cat* tile : column) {
            if (!tile) continue;
            colors.push_back(tile->color);
            positions.push_back(tile->posId);
        }
    }
    ClearColumns();
    RandomArr::Randomize(colors, int(colors.size()));
    StarsPosition::Boards boards{};
    for (size_t k = 0; k < colors.size(); ++k) {
        boards[colors[k]].SetTrue(positions[k]);
        PushStar(colors[k], positions[k], false, true);
    }
    catPosition = StarsPosition(boards);
    for (auto& column : cat) {
        // Drops the slots ClearColumns left empty, going backwards so that an erase does not skip
        // an entry. If a column of three kept its seven nulls, popping the three would leave it
        // looking occupied, and CheckMoveLeft would append tiles from index 7.
        for (int i = int(column.size()) - 1; i >= 0; --i)
            if (!column[i]) column.erase(column.begin() + i);
    }
    engine::Log::Info("随机完成后");
    // The move flag is left alone: a shuffle never runs during a move, and
    // clearing the flag of one froze it.
    CheckGameOver(false, true);
}
