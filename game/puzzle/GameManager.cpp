/*
 * Runs the puzzle screen around one board. A tap goes to a normal pop, a single pop or the colour
 * bar, depending on the armed prop. Update finishes a move once DestroyCatCount has fallen to 0:
 * CompleteMove asks for rewards, starts the queued score flyers and plays the drop and shift
 * tweens. While isMove is set, taps and props are refused. The overseas reward request runs a loop
 * of its own, from request to answer to cooldown, with its state in ispopred and corSaret.
 */
#include "game/puzzle/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/frame/BackKey.h"
#include "game/frame/UIManager.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/puzzle/board/BoardCursor.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/CoinPanel.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/board/GamePanel.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "game/puzzle/SelectColorBarChild.h"
#include "game/puzzle/sound/SoundLoopMan.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/windows/StartPanel.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"

ENGINE_REGISTER_COMPONENT(GameManager, startPanl, propPanl, gamePanl, textAnimObj, frame, sizeScale);

namespace {

// A hook may ask for the title while no manager exists or its startPanl is unset, so the scene is
// searched as a second choice. The result can still be null.
StartPanel* TitleScreen() {
    if (GameManager::IsInstantiated() && GameManager::Instance()->startPanl)
        return GameManager::Instance()->startPanl.get();
    return engine::FindObjectOfType<StartPanel>();
}

// What the start-up gate, below the puzzle, does to it.
PuzzleHooks StartupHooks() {
    PuzzleHooks hooks;
    hooks.enableTitle = [] {
        if (StartPanel* title = TitleScreen()) title->setEnbal(true);
    };
    hooks.rewardLayerReady = [] {
        if (!GameManager::IsInstantiated()) return;
        GameManager::Instance()->isInit = true;
        // No level ends behind an envelope: the countdown holds while its mask is on.
        if (GameConfigManager::IsDomestic() && vesk::RedEnvelopeManager::IsInstantiated()) {
            // Captures nothing and looks the manager up at each call, because the actions stay
            // with RedEnvelopeManager and may run after this manager is gone.
            auto hold = [](bool on) {
                if (GameManager::IsInstantiated()) GameManager::Instance()->isAD = on;
            };
            vesk::RedEnvelopeManager::Instance()->AddRedPacketOpenAction([hold] { hold(true); });
            vesk::RedEnvelopeManager::Instance()->AddRedPacketCloseAction([hold] { hold(false); });
        }
    };
    hooks.reloadTime = [] {
        if (GameManager::IsInstantiated()) GameManager::Instance()->ReLoadTime();
    };
    hooks.playerLevel = [] { return GameManager::IsInstantiated() ? GameManager::Instance()->level() : 0; };
    hooks.showRewardVideo = [](const std::string& position, std::function<void(VeskGames::ad::AdInfo*)> onClose,
                               bool needTips, std::function<void()> ended) {
        return PuzzleADManager::Instance()->ShowRewardVideoBase(position, nullptr, std::move(onClose), needTips,
                                                                std::move(ended));
    };
    hooks.showInterstitial = [](const std::string& position, std::function<void()> onClose) {
        return PuzzleADManager::Instance()->ShowInterstitialVideo(position, std::move(onClose));
    };
    return hooks;
}

}  // namespace

void GameManager::AwakeValidly() {
    GameConfigManager::Instance()->Init(StartupHooks());
    if (!gameObject()->GetComponent<BoardCursor>()) gameObject()->AddComponent<BoardCursor>();
    _scores.reserve(100);
    flying_.reserve(100);
    _selectColor = engine::Resources::LoadTemplate("Prefabs/SelectColorBar");
    LoadCounters();
    // The hook holds a Ref instead of a bare this, so a key press after the object is gone answers
    // false, just like a press that BackPressed declines.
    backKey_ = BackKey::Hook(BackKey::kGame, [self = engine::Ref<GameManager>(this)] {
        return self && self->BackPressed();
    });
}

void GameManager::OnDestroy() { backKey_.Reset(); }

void GameManager::Start() {
    ToTitle();
    FitFrame();
}

// Fits the frame and the HUD to the screen by one factor, size. Below 1 the frame shrinks by it;
// from 1 up it keeps its scale and is raised by 100 * size instead. The rise is added to the
// current position, so a second run would raise the frame again.
void GameManager::FitFrame() {
    // The controller's scale relative to its reference: how far the canvas
    // scaled from the 1920-unit reference height it was laid out for.
    float scale = 1;
    // Without a canvas the factor stays 1. A root scale of 0.5 on a screen 960 high gives 0.5 *
    // 1920 / 960 = 1, so a canvas scaled purely by height changes nothing. The max avoids a
    // division by a height of 0.
    if (engine::ui::Canvas* canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>())
        scale = canvas->rootCanvas()->scaleFactor() * 1920.0f / float(std::max(1, engine::Screen::height));
    size = scale * transform()->lossyScale().x / sizeScale;
    if (!frame) return;
    PropPanel* hud = propPanl.get();
    if (size < 1) {
        frame->localScale = {size, size, 1};
        if (hud) hud->setSize(size);
        return;
    }
    float up = 100 * size;
    if (engine::Screen::height <= 800) up += 16 / (float(engine::Screen::height) / 1080);
    frame->anchoredPosition.y += up;
    if (hud) hud->setUpPos({0, up});
}

bool GameManager::HudActive() const { return propPanl && propPanl->gameObject()->activeInHierarchy(); }

// What shows the counters: the coin display and the HUD's prop counts.
void GameManager::OnCountChanged(PrefsType type, int count) {
    if (type == PrefsType::coinCount) {
        CoinPanel* coins = CoinPanel::Find();
        if (coins && coins->gameObject()->activeInHierarchy()) coins->setCoinCount(coinCount());
    } else if (int(type) >= 4 && int(type) <= 7) {
        if (HudActive()) propPanl->setPropCount(type, count);
    }
}

// The sound players follow the switches.
void GameManager::OnSwitchChanged(PrefsType type, bool isOn) {
    SoundMan* sound = SoundMan::Get();
    switch (type) {
        case PrefsType::bgMusic:
            if (sound) sound->bgMusic = isOn;
            if (SoundLoopMan* loop = SoundLoopMan::Get()) loop->SetState(isOn);
            break;
        case PrefsType::shake:
            if (sound) sound->shake = isOn;
            break;
        case PrefsType::keypadTone:
            if (sound) sound->keypadTone = isOn;
            break;
        default:
            break;
    }
}

void GameManager::SetScore(int value, bool isRightNow) {
    // In memory only: the stored score stays the level-start score until the
    // level ends (won, lost or left), so a level taken up again after a
    // relaunch starts where it started and its points cannot be farmed.
    ppsDic[int(PrefsType::score)] = std::max(value, 0);
    if (HudActive()) propPanl->SetScore(score(), isRightNow);
}

// The sum is made in 64 bits and clamped before it is narrowed: 2147483600 plus 100 gives
// 2147483647 instead of an int overflow, and a deduction larger than the score ends at 0.
void GameManager::AddScore(int value, bool isRightNow) {
    const int64_t sum = int64_t(score()) + value;
    SetScore(int(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())), isRightNow);
}

// PropCoinAdd sets the multiplier to 2 and switches the prop buttons off; going back to 1 switches
// them on again.
void GameManager::SetScoreMul(int mul) {
    scoreMul = mul;
    if (mul == 1) SetPropUIEnabled(true);
}

// A tap is dropped until the board has fully appeared (a count of 100), outside play, during a
// move and while the colour bar is open (_isBanClickStar). Pop-one is asked before recolour, so it
// would win if both were armed.
void GameManager::MouseDownStarHandler(engine::GameObject* obj) {
    if (starTweenShowCount < 100 || !obj || _isBanClickStar || !isPlaying || isMove) return;
    // Tiles in their shuffle flight are on their way to a cell they do not
    // show yet; a tap now would move them twice.
    if (starsShow && starsShow->AnyTileFlying()) return;
    if (_isPopOneing) PopOneHandler(obj);
    else if (_isSelectColoring) CreateSelectColorBar(obj);
    else Pop(obj);
}

void GameManager::Pop(engine::GameObject* obj) {
    Cat* tile = obj->GetComponent<Cat>();
    if (!tile || tile->isStopMove || tile->isDestroying || !starsShow) return;
    lastPopPosition_ = tile->transform()->position();
    starsShow->Pop(tile->posId);
}

void GameManager::PopOneHandler(engine::GameObject* obj) {
    Cat* tile = obj->GetComponent<Cat>();
    if (!tile || tile->isStopMove || tile->isDestroying || !starsShow) return;
    // The prop has acted: a countdown running now ends in one more.
    isRecheck = false;
    starsShow->PopOne(tile->posId);
    // Disarmed only after the tile checks, so a tap on a tile that cannot pop leaves the prop
    // armed for another try.
    _isPopOneing = false;
    SetPropUIEnabled(true);
}

// Opens the colour bar for the tapped tile. An earlier bar is closed first, so at most one is
// open. Taps are banned only once the new bar exists: if Instantiate gives nothing, the prop stays
// armed and the board can still be tapped.
void GameManager::CreateSelectColorBar(engine::GameObject* obj) {
    Cat* tile = obj->GetComponent<Cat>();
    if (!tile || tile->isDestroying) return;
    engine::Transform* parent = nullptr;
    if (propPanl && propPanl->frame && propPanl->frame->childCount() > 1) parent = propPanl->frame->GetChild(1);
    CloseSelectColorBar();
    engine::GameObject* bar = engine::Instantiate(_selectColor, parent);
    if (!bar) return;
    selectBar_ = bar;
    bar->transform()->localScale = {1, 1, 1};
    for (auto* part : bar->GetComponentsInChildren<SelectColorBarChild>(true)) part->Init(tile);
    for (auto* part : bar->GetComponentsInChildren<SelectColorBarButtonControl>(true)) part->Init(tile);
    _isBanClickStar = true;
}

void GameManager::ChangeStarColor(Cat* cat, int targetCor) {
    // Only a tile of this board: a bar left from another level (or a tile
    // gone meanwhile) must not recolour a cell of the board now showing.
    if (cat && starsShow && starsShow->TileAt(cat->posId) == cat) {
        isRecheck = false;  // the prop has acted
        starsShow->SelectColor(cat->color, targetCor, cat->posId);
    }
    // Cleared even when the tile was no longer on the board; _isBanClickStar left set would go on
    // blocking taps.
    _isSelectColoring = false;
    _isBanClickStar = false;
    SoundMan::PlayEffectOnce("Props_changeColor");
}

void GameManager::DisarmProps() {
    // A prop still waiting for its tile did nothing: it is given back.
    const bool armed = _isPopOneing || _isSelectColoring;
    // The refunds come before the flags are cleared, since the flags decide them. With pop-one
    // armed and its count at 9, the count returns to 10; a second call finds no flag set and
    // refunds nothing.
    if (_isPopOneing) AddOrSubCount(PrefsType::popOneCount, 1);
    if (_isSelectColoring) AddOrSubCount(PrefsType::selectColorCount, 1);
    _isPopOneing = _isSelectColoring = _isBanClickStar = false;
    CloseSelectColorBar();
    if (armed) SetPropUIEnabled(true);
}

void GameManager::CloseSelectColorBar() {
    if (selectBar_) {
        selectBar_->SetActive(false);
        engine::Destroy(selectBar_.get());
    }
    selectBar_.reset();
}

void GameManager::PropRandom() {
    // A shuffle takes every tile off the board: never while a move is on its way.
    if (!CanUseProps()) return;
    if (starsShow) starsShow->Upset();
    SoundMan::PlayEffectOnce("Props_random");
}

void GameManager::PropSelectColor() {
    _isSelectColoring = true;
    SetPropUIEnabled(false);
}

void GameManager::PropPopOne() {
    _isPopOneing = true;
    SetPropUIEnabled(false);
}

void GameManager::PropCoinAdd() {
    scoreMul = 2;
    SetPropUIEnabled(false);
}

// Values below 100 are only stored, and hold back taps, props and the back key. At 100, a full
// board, the prop buttons are released and checkPop looks at the new board.
void GameManager::SetStarTweenShowCount(int value) {
    starTweenShowCount = value;
    if (value >= 100) {
        SetPropUIEnabled(true);
        if (starsShow) starsShow->checkPop();
    }
}

void GameManager::addScoreAnim(ScoreAnimScript* flyer) {
    if (flyer) _scores.push_back(flyer);
}

void GameManager::SetIsGameOver(bool value) {
    isGameOver = value;
    if (value) SetPropUIEnabled(false);
}

// A request made while the HUD is hidden is dropped, not kept for later, so it takes effect only
// if made while the HUD is active.
void GameManager::SetPropUIEnabled(bool value) {
    if (HudActive()) propPanl->SetEnabled(value);
}

bool GameManager::IsBoardIdle() const {
    return isPlaying && starsShow && starTweenShowCount >= 100 && !isMove && !_isBanClickStar && !_isPopOneing &&
           !_isSelectColoring && !starsShow->AnyTileFlying();
}

bool GameManager::IsQuiet() const { return IsBoardIdle() && _scores.empty() && flying_.empty(); }

bool GameManager::CanUseProps() const {
    // Over an empty board no prop has a tile to act on.
    return isPlaying && !isBreak && !isGameOver && !isMove && starsShow && starTweenShowCount >= 100 &&
           !_isBanClickStar && !starsShow->AnyTileFlying() && starsShow->HasTiles();
}

bool GameManager::MoveOnItsWay() const {
    return isMove || !_scores.empty() || !flying_.empty() || (starsShow && starsShow->AnyTileFlying());
}

// A move is complete when its last tile has popped. CompleteMove sets DestroyCatCount back to 200
// at once, so this does not fire again while isMove stays set for the tweens.
void GameManager::Update() {
    if (isMove && DestroyCatCount <= 0) CompleteMove();
}

// Returns true when the key was used. It quits from the title and, in a level, toggles the
// settings window. With a count below 100, as before the first board of a run, the key is
// declined.
bool GameManager::BackPressed() {
    // Asked only when no window is open (the window managers go first).
    if (engine::Application::platform != "Android" || starTweenShowCount < 100) return false;
    if (!isPlaying) {
        engine::Application::Quit();
        return true;
    }
    UIManager* ui = UIManager::Instance();
    if (ui->IsShowing(WindowType::SettingWindow)) ui->HideWindow(WindowType::SettingWindow);
    else ui->ShowWindow(WindowType::SettingWindow, nullptr);
    return true;
}

// Rewards and flyers are started first and run alongside the falling tiles. Where there is a
// board, isMove is cleared only after checkPop, so that check still belongs to the move.
void GameManager::CompleteMove() {
    CheckRewards();
    // One flyer routine at a time: a later move's flyers join its queue.
    if (!scoreRoutineRunning_) scoreRoutine_ = StartCoroutine(PlayScores());
    DestroyCatCount = 200;
    StarsShow* board = starsShow.get();
    if (!board) {
        isMove = false;
        return;
    }
    if (board->DownList.empty() && board->LeftList.empty()) {
        board->checkPop();
        isMove = false;
        return;
    }
    auto contains = [](const std::vector<Cat*>& list, Cat* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    engine::Sequence seq = engine::DOTween::Sequence();
    // Drops start together at 0 and shifts at 0.3 s, when the drops have ended; without drops the
    // shifts start at 0. A move with both takes 0.6 s, otherwise 0.3 s. A tile in both lists gets
    // two tweens, each told of the other.
    for (Cat* tile : board->DownList) seq.Insert(0, GetDown(tile, contains(board->LeftList, tile)));
    const float leftAt = board->DownList.empty() ? 0.0f : 0.3f;
    for (Cat* tile : board->LeftList) seq.Insert(leftAt, GetLeft(tile, contains(board->DownList, tile)));
    // Held weakly, so that the callback does not keep a board alive that was replaced while its
    // tiles were still moving.
    std::weak_ptr<StarsShow> weakBoard = starsShow;
    moveSeq_ = seq;
    seq.SetLink(this).OnComplete([this, weakBoard] {
        if (auto b = weakBoard.lock()) {
            b->DownList.clear();
            b->LeftList.clear();
            b->checkPop();
        }
        isMove = false;
    });
}

engine::Tween GameManager::GetDown(Cat* cat, bool isLeft) {
    engine::Transform* t = cat->transform();
    engine::Ref<Cat> ref = cat;
    return engine::DOAnchorPos(t, {t->anchoredPosition.x, cat->moveY}, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .OnStart([ref, isLeft] {
            if (ref) ref->setDown(isLeft);
        });
}

// A tile that also drops must take its y from moveY. This tween is built before the drop has
// played: a tile at 300 falling to 200 would still read 300 here, and the shift would lift it back
// up.
engine::Tween GameManager::GetLeft(Cat* cat, bool isDown) {
    engine::Transform* t = cat->transform();
    engine::Ref<Cat> ref = cat;
    const engine::Vector2 end = isDown ? engine::Vector2{cat->moveX, cat->moveY}
                                       : engine::Vector2{cat->moveX, t->anchoredPosition.y};
    return engine::DOAnchorPos(t, end, 0.3f).SetEase(engine::Ease::OutBack).OnStart([ref, isDown] {
        if (ref) ref->setLeft(isDown);
    });
}

// Starts the queued flyers 0.02 s apart, with a wait before the first one too. The loop uses an
// index and asks for the size each round, because addScoreAnim may append, and so move the
// storage, during a wait. If play stops midway, the flyers already started are removed and the
// rest stay queued.
engine::Routine GameManager::PlayScores() {
    scoreRoutineRunning_ = true;
    if (isPlaying) {
        size_t next = 0;
        while (next < _scores.size()) {
            co_await ws;
            if (!isPlaying) break;
            if (ScoreAnimScript* flyer = _scores[next++].get()) flyer->Play();
        }
        if (next >= _scores.size()) _scores.clear();
        else _scores.erase(_scores.begin(), _scores.begin() + long(next));
    }
    scoreRoutineRunning_ = false;
}

void GameManager::DropQueuedFlyers() {
    if (scoreRoutineRunning_) {
        StopCoroutine(scoreRoutine_);
        // A stopped routine does not reach its own last line, so the flag is cleared here; left
        // set, it would keep CompleteMove from starting flyers again.
        scoreRoutineRunning_ = false;
    }
    for (auto& f : _scores)
        if (f) f->Cancel();
    _scores.clear();
}

void GameManager::SettleMove() {
    int coins = 0;
    if (starsShow) coins += starsShow->SettlePendingPops();
    // A flyer brings 10 coins when it lands; its score goes with the
    // level-start score.
    for (auto& f : _scores) coins += f ? 10 : 0;
    for (auto& f : flying_) coins += f ? 10 : 0;
    if (coins > 0) AddOrSubCount(PrefsType::coinCount, coins);
    DropQueuedFlyers();
    // Walks a copy, because FlyerEnded erases from flying_ and would upset the loop if Cancel
    // leads there.
    for (auto& f : std::vector<engine::Ref<ScoreAnimScript>>(flying_))
        if (f) f->Cancel();
    flying_.clear();
}

void GameManager::EndMoveWork() {
    moveSeq_.Kill();
    moveSeq_ = {};
    DropQueuedFlyers();
    CloseSelectColorBar();
}

void GameManager::FlyerStarted(ScoreAnimScript* flyer) { flying_.push_back(flyer); }

void GameManager::FlyerEnded(ScoreAnimScript* flyer) {
    auto it = std::find(flying_.begin(), flying_.end(), engine::Ref<ScoreAnimScript>(flyer));
    if (it != flying_.end()) flying_.erase(it);
}

void GameManager::ToTitle() {
    ToStartPanel();
    if (SoundMan* s = SoundMan::Get()) s->Stop();
    if (SoundLoopMan* loop = SoundLoopMan::Get()) {
        loop->Stop();
        loop->Play("背景", 1, 0);
    }
}

void GameManager::ToStartPanel() {
    isPlaying = false;
    if (propPanl) propPanl->gameObject()->SetActive(false);
    if (gamePanl) gamePanl->gameObject()->SetActive(false);
    if (startPanl) {
        startPanl->gameObject()->SetActive(true);
        startPanl->transform()->SetAsLastSibling();
        const RecordsData records = GameData::ReadRecords();
        // Shows the larger of the first record and the current score: a record of 9000 against a
        // score of 7000 shows 9000. Without records the score is shown.
        if (!records.list.empty() && score() < records.list[0].score) startPanl->setMaxScore(records.list[0].score);
        else startPanl->setMaxScore(score());
    }
    SetCount(PrefsType::coinCount, coinCount());
}

void GameManager::ToGamePanel() {
    isPlaying = true;
    if (startPanl) startPanl->gameObject()->SetActive(false);
    if (gamePanl) {
        gamePanl->gameObject()->SetActive(true);
        gamePanl->transform()->SetAsLastSibling();
    }
    if (propPanl) {
        propPanl->gameObject()->SetActive(true);
        propPanl->transform()->SetAsLastSibling();
    }
    SoundMan::PlayEffectOnce("openPanel");
}

void GameManager::CheckRewards() {
    if (!GameConfigManager::IsDomestic()) {
        CheckPopRed();
        return;
    }
    // Where players look for an envelope offer and a gold drop: after a move.
    if (!vesk::RedEnvelopeManager::IsInstantiated()) return;
    vesk::RedEnvelopeManager* red = vesk::RedEnvelopeManager::Instance();
    red->CheckRedPacket(nullptr, nullptr);
    red->CheckGold(lastPopPosition_);
}

bool GameManager::RewardHoldsLevel() {
    return Abroad2Manager::IsClaimWindowOpen() ||
           (vesk::RedEnvelopeManager::IsInstantiated() && vesk::RedEnvelopeManager::Instance()->isShowingRedEnvelope());
}

// Sends the overseas request, one per cycle: ispopred is spent here and comes back when
// PopRedCooldown ends, and clearing corSaret lets the next ReLoadTime start that cooldown. Both
// actions hold a Ref, since an answer may arrive after this object is gone.
void GameManager::CheckPopRed() {
    if (!ispopred || !isInit) return;
    engine::Ref<GameManager> self = this;
    CGGamePass()
        .SendBMessage(5000)
        .AddBMessageEvent([self](vesk::GCBase* reply) {
            if (self) self->receiveGamePass(reply);
        })
        // Failed, refused or unanswered: the cycle goes on through the
        // cooldown instead of waiting for good.
        .AddErrorAction([self] {
            if (self) self->ReLoadTime();
        });
    ispopred = false;
    corSaret = false;
}

// A null reply fails the cast just as one of another type does. Both go to the cooldown, without
// which ispopred would stay false and no further request would be sent.
void GameManager::receiveGamePass(vesk::GCBase* gcBase) {
    auto* pass = dynamic_cast<GCGamePass*>(gcBase);
    if (!pass) {
        engine::Log::Error("receiveGamePass: the answer is not a GCGamePass");
        ReLoadTime();
        return;
    }
    engine::Ref<GameManager> self = this;
    // The money window's close (by claim or by close) hands the cycle to its
    // cooldown, through the reward layer's listener.
    Abroad2Manager::Instance()->receiveGamePass(*pass, [self] {
        if (Abroad2Manager::redPacketListener) Abroad2Manager::redPacketListener->onCloseWaitOpen();
        else if (self) self->ReLoadTime();
    });
}

// Starts one cooldown per request. corSaret stays set after the cooldown has ended, until the next
// CheckPopRed, so a repeated call neither restarts nor lengthens the wait.
void GameManager::ReLoadTime() {
    if (corSaret) return;
    if (cooldownRoutine_) StopCoroutine(cooldownRoutine_);
    cooldownRoutine_ = StartCoroutine(
        PopRedCooldown(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket));
}

// Counts the seconds in fixed steps: 60 seconds are 60 * 50 = 3000 waits. Zero or a negative
// number means no wait at all, and the next request is allowed at once.
engine::Routine GameManager::PopRedCooldown(int seconds) {
    ispopred = false;
    corSaret = true;
    for (int i = 0; i < seconds * 50; ++i) co_await fUpdate;
    ispopred = true;
}
