#include "game/puzzle/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdManager.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/frame/BackKey.h"
#include "game/frame/UIManager.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/puzzle/board/BoardCursor.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/CoinPanel.h"
#include "game/puzzle/windows/ContinueData.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameConfigManager.h"
#include "game/puzzle/board/GamePanel.h"
#include "game/puzzle/windows/PassGiftBagData.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/board/RandomArr.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "game/puzzle/SelectColorBarChild.h"
#include "game/puzzle/sound/SoundLoopMan.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/windows/StartPanel.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(GameManager, startPanl, propPanl, gamePanl, textAnimObj, frame, sizeScale);

using engine::PlayerPrefs;

namespace {

void TrackLevel(const char* eventName, int level) {
    std::map<std::string, std::string> parameters{{"level", engine::ToString(level)}};
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent(eventName, &parameters, nullptr);
}

// A stored counter outside what a level can hold (a damaged or edited
// store) would overflow the level's numbers: it is read clamped, and said so.
int ReadClamped(const char* key, int fallback, int lo, int hi) {
    const int stored = PlayerPrefs::GetInt(key, fallback);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored)
        engine::Log::Warning(engine::Concat("preferences \"", key, "\": ", stored, " is out of range, read as ", value));
    return value;
}

int ClampedCounter(PrefsType type, int stored) {
    if (type != PrefsType::level && type != PrefsType::score) return stored;
    const int hi = type == PrefsType::level ? GameData::kMaxLevel : std::numeric_limits<int>::max();
    const int value = std::clamp(stored, 0, hi);
    if (value != stored)
        engine::Log::Warning(engine::Concat("preferences \"", PrefsTypeName(type), "\": ", stored,
                                            " is out of range, read as ", value));
    return value;
}

}  // namespace

void GameManager::AwakeValidly() {
    GameConfigManager::Instance()->Init();
    if (!gameObject()->GetComponent<BoardCursor>()) gameObject()->AddComponent<BoardCursor>();
    _scores.reserve(100);
    flying_.reserve(100);
    _selectColor = engine::Resources::LoadTemplate("Prefabs/SelectColorBar");
    isFirstTime = PlayerPrefs::GetInt("isFirstTime", 0) == 0;
    for (int i = 0; i < kPrefsTypeCount; ++i) {
        const auto type = PrefsType(i);
        ppsDic[i] = ClampedCounter(type, PlayerPrefs::GetInt(PrefsTypeName(type), PrefsTypeDefault(type)));
    }
    setBool(PrefsType::bgMusic, ppsDic[int(PrefsType::bgMusic)] == 0);
    setBool(PrefsType::shake, ppsDic[int(PrefsType::shake)] == 0);
    setBool(PrefsType::keypadTone, ppsDic[int(PrefsType::keypadTone)] == 0);
    backKey_ = BackKey::Hook(BackKey::kGame, [self = engine::Ref<GameManager>(this)] {
        return self && self->BackPressed();
    });
}

void GameManager::OnDestroy() { backKey_.Reset(); }

void GameManager::Start() {
    ToTitle();
    FitFrame();
}

void GameManager::FitFrame() {
    // The controller's scale relative to its reference: how far the canvas
    // scaled from the 1920-unit reference height it was laid out for.
    float scale = 1;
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

void GameManager::SetCount(PrefsType type, int count) {
    count = std::max(count, 0);
    ppsDic[int(type)] = count;
    PlayerPrefs::SetInt(PrefsTypeName(type), count);
    if (type == PrefsType::coinCount) {
        CoinPanel* coins = CoinPanel::Find();
        if (coins && coins->gameObject()->activeInHierarchy()) coins->setCoinCount(coinCount());
    } else if (int(type) >= 4 && int(type) <= 7) {
        if (HudActive()) propPanl->setPropCount(type, count);
    }
}

void GameManager::AddOrSubCount(PrefsType type, int delta) { SetCount(type, ppsDic[int(type)] + delta); }

void GameManager::setBool(PrefsType type, bool isOn) {
    SoundMan* sound = SoundMan::Get();
    switch (type) {
        case PrefsType::bgMusic:
            bgMusic = isOn;
            if (sound) sound->bgMusic = isOn;
            if (SoundLoopMan* loop = SoundLoopMan::Get()) loop->SetState(isOn);
            break;
        case PrefsType::shake:
            shake = isOn;
            if (sound) sound->shake = isOn;
            break;
        case PrefsType::keypadTone:
            keypadTone = isOn;
            if (sound) sound->keypadTone = isOn;
            break;
        default:
            return;
    }
    PlayerPrefs::SetInt(PrefsTypeName(type), isOn ? 0 : 1);
    SetCount(type, isOn ? 0 : 1);
}

void GameManager::SetScore(int value, bool isRightNow) {
    // In memory only: the stored score stays the level-start score until the
    // level ends (won, lost or left), so a level taken up again after a
    // relaunch starts where it started and its points cannot be farmed.
    ppsDic[int(PrefsType::score)] = std::max(value, 0);
    if (HudActive()) propPanl->SetScore(score(), isRightNow);
}

void GameManager::AddScore(int value, bool isRightNow) {
    const int64_t sum = int64_t(score()) + value;
    SetScore(int(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())), isRightNow);
}

void GameManager::SetScoreMul(int mul) {
    scoreMul = mul;
    if (mul == 1) SetPropUIEnabled(true);
}

void GameManager::Play() {
    if (isFirstTime || score() == 0) {
        NewGame();
        return;
    }
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow, std::make_shared<ContinueData>(level(), score()));
}

void GameManager::NewGame() {
    PlayerPrefs::SetInt("level", 1);
    PlayerPrefs::SetInt("score", 0);
    NewLevelA();
}

void GameManager::ContinueGame() { NewLevelA(); }

void GameManager::ContinueGame(int lv, int sc) {
    PlayerPrefs::SetInt("level", lv);
    PlayerPrefs::SetInt("score", sc);
    NewLevelA();
}

void GameManager::NewLevelA() {
    // Whatever the previous level left scheduled ends with it.
    EndLevelWork();
    ++levelSerial_;
    if (BoardCursor* cursor = gameObject()->GetComponent<BoardCursor>()) cursor->Hide();
    clearing_ = levelWon_ = false;
    DestroyCatCount = 200;
    isBreak = isMove = _isSelectColoring = _isPopOneing = isGameOver = isFirstTime = false;
    _isBanClickStar = false;
    scoreMul = 1;
    SetCount(PrefsType::level, ReadClamped("level", 1, 1, GameData::kMaxLevel));
    TrackLevel("LevelStart", level());
    ToGamePanel();
    SetPropUIEnabled(false);
    SetScore(ReadClamped("score", 0, 0, std::numeric_limits<int>::max()), true);
    maxScore = PlayerPrefs::GetInt("maxScore", 0);
    targetScore = GameData::getTargetScore(level());
    starTweenShowCount = 0;
    scoreMul = 1;
    if (propPanl) propPanl->InitView(level(), targetScore, score());
    if (giftLevel() < level()) {
        UIManager::Instance()->ShowWindow(WindowType::PassGiftBagWindow,
                                          std::make_shared<PassGiftBagData>(level() - 1, giftLevel(), false));
    } else {
        StartIntro();
    }
}

void GameManager::StartIntro() {
    // A level-start window closed by leaving: no intro behind the title.
    if (!isPlaying) return;
    // An intro still running from a level that was left must not start a
    // second board when it ends.
    if (engine::GameObject* old = engine::GameObject::Find("textAnimObj")) {
        old->name = "textAnimObj (left)";
        engine::Destroy(old);
    }
    engine::Instantiate(textAnimObj);
}

void GameManager::NewLevelB() {
    // The player left during the intro: no board behind the title screen.
    if (!isPlaying) return;
    auto previous = starsShow;
    if (previous) previous->ClearBoard();
    starsShow = std::make_shared<StarsShow>();
    if (previous) starsShow->SharePools(*previous);
    starsShow->Init(this, {57, 57});
    RandomArr::Instance();
    const int lv = level();
    if (lv <= 3) {
        starsShow->NewStarsPosition({}, 4);
    } else {
        const int colors = GameData::getColorCount(lv);
        const std::vector<int> counts = RandomArr::RandElement(100, colors, 12, 28);
        starsShow->NewStarsPosition(counts, colors);
    }
    SoundMan::PlayEffectOnce("星星出现动画");
}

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
    if (tile && !tile->isStopMove && !tile->isDestroying && starsShow) starsShow->Pop(tile->posId);
}

void GameManager::PopOneHandler(engine::GameObject* obj) {
    Cat* tile = obj->GetComponent<Cat>();
    if (!tile || tile->isStopMove || tile->isDestroying || !starsShow) return;
    // The prop has acted: a countdown running now ends in one more.
    isRecheck = false;
    starsShow->PopOne(tile->posId);
    _isPopOneing = false;
    SetPropUIEnabled(true);
}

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
    _isSelectColoring = false;
    _isBanClickStar = false;
    SoundMan::PlayEffectOnce("Props_changeColor");
}

void GameManager::DisarmProps() {
    // A prop still waiting for its tile did nothing: it is given back.
    const bool armed = _isPopOneing || _isSelectColoring;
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

bool GameManager::CountdownMayEnd() const {
    // A prop waiting for its tile does not hold the end: it is given back.
    return !isMove && !isAD && _scores.empty() && flying_.empty() && !(starsShow && starsShow->AnyTileFlying());
}

void GameManager::Update() {
    if (isMove && DestroyCatCount <= 0) CompleteMove();
}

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

void GameManager::CompleteMove() {
    CheckPopRed();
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
    for (Cat* tile : board->DownList) seq.Insert(0, GetDown(tile, contains(board->LeftList, tile)));
    const float leftAt = board->DownList.empty() ? 0.0f : 0.3f;
    for (Cat* tile : board->LeftList) seq.Insert(leftAt, GetLeft(tile, contains(board->DownList, tile)));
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

engine::Tween GameManager::GetLeft(Cat* cat, bool isDown) {
    engine::Transform* t = cat->transform();
    engine::Ref<Cat> ref = cat;
    const engine::Vector2 end = isDown ? engine::Vector2{cat->moveX, cat->moveY}
                                       : engine::Vector2{cat->moveX, t->anchoredPosition.y};
    return engine::DOAnchorPos(t, end, 0.3f).SetEase(engine::Ease::OutBack).OnStart([ref, isDown] {
        if (ref) ref->setLeft(isDown);
    });
}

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
        scoreRoutineRunning_ = false;
    }
    for (auto& f : _scores)
        if (f) f->Cancel();
    _scores.clear();
}

void GameManager::FlyerStarted(ScoreAnimScript* flyer) { flying_.push_back(flyer); }

void GameManager::FlyerEnded(ScoreAnimScript* flyer) {
    auto it = std::find(flying_.begin(), flying_.end(), engine::Ref<ScoreAnimScript>(flyer));
    if (it != flying_.end()) flying_.erase(it);
}

void GameManager::recheckGameOver() {
    if (!isPlaying) return;
    // One countdown at a time. A second one (a prop used during the first
    // left no group either) would end the level a second time; the prop
    // already earned its extra countdown by clearing isRecheck.
    if (recheckRunning_) return;
    isRecheck = true;
    // Held from the start when a prop window is already open.
    isAD = UIManager::Instance()->IsShowing(WindowType::GainPropWindow);
    recheckRunning_ = true;
    recheckRoutine_ = StartCoroutine(RecheckCountdown(starsShow));
}

void GameManager::StopRecheck() {
    if (recheckRunning_) StopCoroutine(recheckRoutine_);
    recheckRunning_ = false;
}

engine::Routine GameManager::RecheckCountdown(std::shared_ptr<StarsShow> board) {
    int count = 200;
    while (count > 0) {
        co_await fUpdate;
        // A prop window or a reward claim window holds it: no level ends,
        // and none begins, behind either.
        if (isAD || Abroad2Manager::IsClaimWindowOpen()) count = 200;
        else --count;
    }
    // A move still on its way (or a prop waiting for its tile) decides the
    // board first; its score counts before the target is judged.
    while (isPlaying && starsShow == board && !CountdownMayEnd()) co_await fUpdate;
    recheckRunning_ = false;
    // A countdown of a level that was left (or replaced) ends quietly: the
    // bonus must not land on the score stored when leaving.
    if (!isPlaying || starsShow != board || !board) co_return;
    DisarmProps();
    board->CheckGameOver(isRecheck, false);
}

void GameManager::BeginClear(int bonus) {
    clearing_ = true;
    clearBonus_ = bonus;
    // The level is over from here: props and the board's checks are done.
    SetIsGameOver(true);
}

void GameManager::ApplyClearBonus(int bonus) {
    // Paid once, by the level whose clear owes it.
    if (!clearing_) return;
    clearing_ = false;
    AddScore(bonus, true);
    CheckGameVictoryFailure();
}

void GameManager::CheckGameVictoryFailure() {
    if (!isBreak) {
        if (score() >= targetScore) Victory();
        else Failure();
    }
    TrackLevel("LevelEnd", level());
}

void GameManager::Victory() {
    if (maxScore < score()) PlayerPrefs::SetInt("maxScore", score());
    maxScore = score();
    PlayerPrefs::SetInt("score", score());
    PlayerPrefs::SetInt("level", level() + 1);
    PlayerPrefs::SetInt("isFirstTime", 1);
    levelWon_ = true;
    if (rankRunning_) StopCoroutine(rankRoutine_);
    rankRunning_ = true;
    rankRoutine_ = StartCoroutine(rankClear());
}

engine::Routine GameManager::rankClear() {
    for (int i = 0; i < 20; ++i) co_await fUpdate;
    if (shake)
        if (SoundMan* s = SoundMan::Get()) s->ShakePlay();
    SoundMan::PlayEffect("stageClear");
    for (int i = 0; i < 50; ++i) co_await fUpdate;
    rankRunning_ = false;
    // Left during the celebration: the player is on the title screen and
    // starts the next level from there.
    if (!isPlaying) co_return;
    ContinueGame();
}

void GameManager::Failure() {
    if (propPanl) propPanl->ShowOrHideReward(true);
    isBreak = true;
    // The lost attempt's points go with it: the run goes on (or is put
    // aside by a new game) at the level-start score.
    const int customs = propPanl ? propPanl->customsScore() : score();
    SetCount(PrefsType::score, customs);
    if (lostRunning_) StopCoroutine(lostRoutine_);
    lostRunning_ = true;
    lostRoutine_ = StartCoroutine(LostMoment(customs));
}

engine::Routine GameManager::LostMoment(int customs) {
    // "No more moves" over the board for a moment, then the way on.
    if (propPanl)
        propPanl->ShowBoardMessage(GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("NoMoreMoves"));
    for (int i = 0; i < kLostMomentSteps; ++i) co_await fUpdate;
    lostRunning_ = false;
    if (!isPlaying) co_return;
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow, std::make_shared<ContinueData>(level(), customs));
}

void GameManager::GameBreak() {
    if (!isPlaying) return;
    // Leaving settles the level as if the player had waited for what was on
    // its way: the coins of the last move, and a clear that had begun.
    SettleLevel();
    if (levelWon_) {
        // Won before leaving: the run goes on at the next level with its
        // total, as Victory stored it.
        SetCount(PrefsType::level, level() + 1);
        SetCount(PrefsType::score, score());
    } else {
        SetCount(PrefsType::level, level());
        SetCount(PrefsType::score, propPanl ? propPanl->customsScore() : score());
    }
    EndLevelWork();
    isMove = false;
    DestroyCatCount = 200;
    _isPopOneing = _isSelectColoring = _isBanClickStar = false;
    // The tiles leave quietly and pay nothing.
    if (starsShow) starsShow->DestroyRemainStars(true);
    isGameOver = true;
    SetPropUIEnabled(false);
    isBreak = true;
    ToTitle();
    CloseLevelWindows();
}

void GameManager::SettleLevel() {
    int coins = 0;
    if (starsShow) coins += starsShow->SettlePendingPops();
    // A flyer brings 10 coins when it lands; its score goes with the
    // level-start score.
    for (auto& f : _scores) coins += f ? 10 : 0;
    for (auto& f : flying_) coins += f ? 10 : 0;
    if (coins > 0) AddOrSubCount(PrefsType::coinCount, coins);
    DropQueuedFlyers();
    for (auto& f : std::vector<engine::Ref<ScoreAnimScript>>(flying_))
        if (f) f->Cancel();
    flying_.clear();
    if (clearing_) ApplyClearBonus(clearBonus_);
}

void GameManager::EndLevelWork() {
    StopRecheck();
    if (rankRunning_) StopCoroutine(rankRoutine_);
    rankRunning_ = false;
    if (lostRunning_) StopCoroutine(lostRoutine_);
    lostRunning_ = false;
    moveSeq_.Kill();
    moveSeq_ = {};
    DropQueuedFlyers();
    CloseSelectColorBar();
}

void GameManager::CloseLevelWindows() {
    if (!UIManager::IsInstantiated() && !engine::FindObjectOfType<UIManager>()) return;
    UIManager* ui = UIManager::Instance();
    for (WindowType t : {WindowType::GainPropWindow, WindowType::PassGiftBagWindow, WindowType::ContinueWindow,
                         WindowType::SettingWindow})
        if (ui->IsShowing(t) && ui->GetWindow(t)) ui->HideWindow(t);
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

void GameManager::ReLoadTime() {
    if (corSaret) return;
    if (cooldownRoutine_) StopCoroutine(cooldownRoutine_);
    cooldownRoutine_ = StartCoroutine(
        PopRedCooldown(VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket));
}

engine::Routine GameManager::PopRedCooldown(int seconds) {
    ispopred = false;
    corSaret = true;
    for (int i = 0; i < seconds * 50; ++i) co_await fUpdate;
    ispopred = true;
}
