#include "game/puzzle/GameManager.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdManager.h"
#include "game/frame/UIManager.h"
#include "game/net/CGGamePass.h"
#include "game/puzzle/Cat.h"
#include "game/puzzle/CoinPanel.h"
#include "game/puzzle/ContinueData.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GamePanel.h"
#include "game/puzzle/PassGiftBagData.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/RandomArr.h"
#include "game/puzzle/ScoreAnimScript.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "game/puzzle/SelectColorBarChild.h"
#include "game/puzzle/SoundLoopMan.h"
#include "game/puzzle/SoundMan.h"
#include "game/puzzle/StarsShow.h"
#include "game/puzzle/StartPanel.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(GameManager, startPanl, propPanl, gamePanl, textAnimObj, frame, sizeScale);

using engine::PlayerPrefs;

namespace {

void TrackLevel(const char* eventName, int level) {
    std::map<std::string, std::string> parameters{{"level", engine::ToString(level)}};
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent(eventName, &parameters, nullptr);
}

}  // namespace

void GameManager::AwakeValidly() {
    _scores.reserve(100);
    flying_.reserve(100);
    _selectColor = engine::Resources::LoadTemplate("Prefabs/SelectColorBar");
    isFirstTime = PlayerPrefs::GetInt("isFirstTime", 0) == 0;
    for (int i = 0; i < kPrefsTypeCount; ++i) {
        const auto type = PrefsType(i);
        ppsDic[i] = PlayerPrefs::GetInt(PrefsTypeName(type), PrefsTypeDefault(type));
    }
    setBool(PrefsType::bgMusic, ppsDic[int(PrefsType::bgMusic)] == 0);
    setBool(PrefsType::shake, ppsDic[int(PrefsType::shake)] == 0);
    setBool(PrefsType::keypadTone, ppsDic[int(PrefsType::keypadTone)] == 0);
}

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
    SetCount(PrefsType::score, value);
    if (HudActive()) propPanl->SetScore(score(), isRightNow);
}

void GameManager::AddScore(int value, bool isRightNow) { SetScore(score() + value, isRightNow); }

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
    isBreak = isMove = _isSelectColoring = _isPopOneing = isGameOver = isFirstTime = false;
    _isBanClickStar = false;
    scoreMul = 1;
    DropQueuedFlyers();
    SetCount(PrefsType::level, PlayerPrefs::GetInt("level", 1));
    TrackLevel("LevelStart", level());
    ToGamePanel();
    SetPropUIEnabled(false);
    SetScore(PlayerPrefs::GetInt("score", 0), true);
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
    if (starTweenShowCount < 100 || !obj || _isBanClickStar) return;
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
    starsShow->PopOne(tile->posId);
    _isPopOneing = false;
    SetPropUIEnabled(true);
}

void GameManager::CreateSelectColorBar(engine::GameObject* obj) {
    Cat* tile = obj->GetComponent<Cat>();
    if (!tile || tile->isDestroying) return;
    engine::Transform* parent = nullptr;
    if (propPanl && propPanl->frame && propPanl->frame->childCount() > 1) parent = propPanl->frame->GetChild(1);
    engine::GameObject* bar = engine::Instantiate(_selectColor, parent);
    if (!bar) return;
    bar->transform()->localScale = {1, 1, 1};
    for (auto* part : bar->GetComponentsInChildren<SelectColorBarChild>(true)) part->Init(tile);
    for (auto* part : bar->GetComponentsInChildren<SelectColorBarButtonControl>(true)) part->Init(tile);
    _isBanClickStar = true;
}

void GameManager::ChangeStarColor(Cat* cat, int targetCor) {
    if (cat && starsShow) starsShow->SelectColor(cat->color, targetCor, cat->posId);
    _isSelectColoring = false;
    _isBanClickStar = false;
    SoundMan::PlayEffectOnce("Props_changeColor");
}

void GameManager::PropRandom() {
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
           !_isSelectColoring;
}

void GameManager::Update() {
    if (isMove && DestroyCatCount <= 0) CompleteMove();

    if (engine::Application::platform == "Android" && starTweenShowCount >= 100 &&
        engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape)) {
        if (!isPlaying) {
            engine::Application::Quit();
        } else if (engine::GameObject* w = engine::GameObject::Find("Window/SettingWindow");
                   w && w->activeInHierarchy()) {
            UIManager::Instance()->HideWindow(WindowType::SettingWindow);
        } else {
            UIManager::Instance()->ShowWindow(WindowType::SettingWindow, nullptr);
        }
    }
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
    isRecheck = true;
    isAD = false;
    StartCoroutine(RecheckCountdown(starsShow));
}

engine::Routine GameManager::RecheckCountdown(std::shared_ptr<StarsShow> board) {
    int count = 200;
    while (count > 0) {
        co_await fUpdate;
        if (isAD) count = 200;
        else --count;
    }
    // A countdown of a level that was left (or replaced) ends quietly: the
    // bonus must not land on the score stored when leaving.
    if (!isPlaying || starsShow != board || !board) co_return;
    board->CheckGameOver(isRecheck, false);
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
    StartCoroutine(rankClear());
}

engine::Routine GameManager::rankClear() {
    for (int i = 0; i < 20; ++i) co_await fUpdate;
    if (shake)
        if (SoundMan* s = SoundMan::Get()) s->ShakePlay();
    SoundMan::PlayEffect("stageClear");
    for (int i = 0; i < 50; ++i) co_await fUpdate;
    // Left during the celebration: the player is on the title screen and
    // starts the next level from there.
    if (!isPlaying) co_return;
    ContinueGame();
}

void GameManager::Failure() {
    if (propPanl) propPanl->ShowOrHideReward(true);
    isBreak = true;
    const int customs = propPanl ? propPanl->customsScore() : score();
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow, std::make_shared<ContinueData>(level(), customs));
}

void GameManager::GameBreak() {
    if (!isPlaying) return;
    SetCount(PrefsType::level, level());
    SetCount(PrefsType::score, propPanl ? propPanl->customsScore() : score());
    isMove = false;
    // Flyers still on their way would add their score after the level-start
    // score was put back.
    DropQueuedFlyers();
    for (auto& f : std::vector<engine::Ref<ScoreAnimScript>>(flying_))
        if (f) f->Cancel();
    flying_.clear();
    if (starsShow) starsShow->DestroyRemainStars(true);
    isGameOver = true;
    SetPropUIEnabled(false);
    isBreak = true;
    ToTitle();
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
    CGGamePass request;
    request.SendBMessage(5000).AddBMessageEvent([self](vesk::GCBase* reply) {
        if (self) self->receiveGamePass(reply);
    });
    ispopred = false;
    corSaret = false;
}

void GameManager::receiveGamePass(vesk::GCBase* gcBase) {
    auto* pass = dynamic_cast<GCGamePass*>(gcBase);
    if (!pass) {
        engine::Log::Error("receiveGamePass: the answer is not a GCGamePass");
        return;
    }
    VeskGames::ad::AdManager::Instance()->hideNative();
    // The money window and the overseas manager's reward state belong to the
    // reward layer; until it exists the answer ends here.
    engine::Log::Info(engine::Concat("game pass: unclaimedRed ", pass->unclaimedRed));
}

void GameManager::ReLoadTime() {
    if (corSaret) return;
    if (cooldownRoutine_) StopCoroutine(cooldownRoutine_);
    cooldownRoutine_ = StartCoroutine(PopRedCooldown(popRedPacket));
}

engine::Routine GameManager::PopRedCooldown(int seconds) {
    ispopred = false;
    corSaret = true;
    for (int i = 0; i < seconds * 50; ++i) co_await fUpdate;
    ispopred = true;
}
