// The board presenter of one level: owns the tile views, keeps them in step
// with the colour bitboards and carries out every change of the board
// (generation, removal with gravity and column closing, shuffle, recolour,
// hint, the no-move check and the end-of-level clear). It hands the tiles
// that must move to the controller, which animates them, and gives every
// removed tile a delayed pop order that the tile carries out itself.
//
// A new presenter is made for every level. Free tiles, particles and score
// flyers are shared by the presenters of one run (SharePools), so a tile that
// finishes popping after its level ended still goes back to a pool the next
// level draws from.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/puzzle/board/StarsPosition.h"

class Cat;
class GameManager;
class ScoreAnimScript;

struct StarsShowPools {
    std::deque<engine::Ref<Cat>> Pool;
    std::deque<engine::Ref<engine::Transform>> parPool;
    std::deque<engine::Ref<ScoreAnimScript>> ScoreStarPool;
    engine::TemplatePtr mode, particle, ScoreStar;
};

class StarsShow : public std::enable_shared_from_this<StarsShow> {
public:
    static constexpr float kPitch = 104;

    void Init(GameManager* game, engine::Vector2 offset);
    // Takes over the pools (and loaded templates) of the previous presenter.
    void SharePools(const StarsShow& previous) { pools = previous.pools; }

    Cat* DeCatPool();
    void EnCatPool(Cat* tile);
    engine::Transform* DeParticlePool();
    void EnParticlePool(engine::Transform* p);
    ScoreAnimScript* DeScoreStar();
    void EnScoreStarPool(ScoreAnimScript* flyer);

    void AddDown(Cat* tile);
    void AddLeft(Cat* tile);

    // Counts per colour for colours 0..StarCount-1 (they add up to 100);
    // levels below 4 use their fixed layout instead.
    void NewStarsPosition(std::span<const int> cnts, int StarCount);
    // The fixed layout of the current level.
    void NewStarsPosition(std::span<const int> cnts);

    void PushStar(int color, int idx, bool isTweenShow, bool isRandom);

    void Pop(int id);
    void PopOne(int id);
    void Upset();
    void SelectColor(int curCor, int targetCor, int id);

    void CheckMoveLeft(std::vector<Cat*>& moveStars);
    // moveStars goes to the last tile, which releases them when it pops.
    void DeleteOneByOne(const std::vector<Cat*>& popStars, const std::vector<Cat*>* moveStars, bool isAddScore,
                        int scoreMul);

    void CheckGameOver(bool isRecheck, bool isCheckPop);
    void checkPop();
    void DestroyRemainStars(bool isBack);
    // Puts every tile still on the board back in the pools at once.
    void ClearBoard();
    // Tiles whose pop order has not run yet are taken off at once; returns
    // the coins they (and the flyers they would send) still owed.
    int SettlePendingPops();
    // A tile of the board is still in its shuffle flight.
    bool AnyTileFlying() const;

    // Anchored position of a cell inside the tile parent.
    engine::Vector2 CellPosition(int posId) const {
        return {float(posId >> 4) * kPitch + offset.x, float(9 - (posId & 15)) * kPitch + offset.y};
    }
    // Tile at a cell of the packed board, or null.
    Cat* TileAt(int posId) const;
    int TileCount() const;
    // Any tile left on the board (its bitboards).
    bool HasTiles() const;

    std::array<std::vector<Cat*>, 10> cat;
    engine::Vector2 offset;
    int selectTotal = 0;
    StarsPosition catPosition;
    GroupResult mvs{};
    GameManager* game = nullptr;
    std::shared_ptr<StarsShowPools> pools = std::make_shared<StarsShowPools>();
    std::vector<Cat*> DownList, LeftList;
    std::vector<Cat*> showStar;
    Cat* ctemp = nullptr;
    // The final no-move check has decided this board (cleared or stopped);
    // later checks of it do nothing.
    bool ended = false;
    // Tiles handed a pop order, until they pop.
    std::vector<engine::Ref<Cat>> popping;

private:
    void ClearColumns();
    // Takes the tile at `id` out of its column and moves the tiles above it
    // down one row.
    void RemoveWithGravity(int id, std::vector<Cat*>& popStars, std::vector<Cat*>& moveStars);
    void PlayClearEffect();

    std::array<GroupResult, StarsPosition::kMaxGroups> groups_{};
    GroupResult scratch_{};
};

// Praise shown for the last tile of a tapped group of n tiles: -1 for none.
int PraiseFor(int n);
