// RedEnvelopeManager: the withdrawal threshold and hint, the form, the
// withdrawal request and the last withdrawal's record.
#include <charconv>
#include <ctime>

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/net/messages/CGCashRecord.h"
#include "game/net/messages/CGCashTrigger.h"
#include "game/net/messages/GCCashRecord.h"
#include "game/net/messages/GCCashTrigger.h"
#include "game/rewards/RewardText.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

namespace vesk {

namespace {

constexpr const char* kOverseasPhone = "12345678910";
constexpr int64_t kBeijingOffsetMs = 8LL * 3600 * 1000;

bool ElevenDigits(const std::string& phone) {
    if (phone.size() != 11) return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

// "yyyy-MM-dd HH:mm:ss" of 1970-01-01 08:00:00 plus `ms`.
std::string RecordDate(int64_t ms) {
    const std::time_t t = std::time_t((ms + kBeijingOffsetMs) / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

void SetPlaceholder(engine::ui::InputField* field, const std::string& text) {
    if (!field || !field->placeholder) return;
    if (auto* t = dynamic_cast<engine::ui::Text*>(field->placeholder.get())) t->text = text;
}

}  // namespace

// --- threshold and hint ---

void RedEnvelopeManager::SetCashLimit(int n) {
    cashLimit = n;
    const std::string limit = engine::ToString(n);
    if (isAbroad) {
        rewards::SetText(fillInfoCashTips.get(), rewards::Text("cashLimit", {limit}));
        rewards::SetText(cashNoEnoughTips.get(), rewards::Text("cashLimit", {limit}));
        rewards::SetText(recordInfoCashLimitTips.get(), rewards::Text("jine", {limit}));
    } else {
        rewards::SetText(fillInfoCashTips.get(), "提现金额：" + limit + "元");
        rewards::SetText(cashNoEnoughTips.get(), "红包金额达到" + limit + ".00元方可提现");
        rewards::SetText(recordInfoCashLimitTips.get(), "金额：" + limit + "元");
    }
    RefreshCashTips();
}

void RedEnvelopeManager::RefreshCashTips() {
    if (isAbroad) {
        rewards::SetText(haveOpenCashTips.get(), rewards::Text("cashnum", {engine::ToString(cashLimit)}));
        return;
    }
    const double left = CGBase::RoundMoney(double(cashLimit) - playerMoney);
    const bool short_ = left > 0;
    rewards::SetText(haveOpenCashTips.get(), short_ ? "再赚" + CGBase::MoneyText(left) + "元即可以提现" : "当前可提现");
    if (haveOpenGetCashImg) haveOpenGetCashImg->color.a = short_ ? 180.0f / 255 : 1.0f;
}

// --- the form ---

void RedEnvelopeManager::OpenCashTips() {
    if (GetPlayerMoney() >= cashLimit && isLoginSuccess) {
        rewards::SetText(fillInfoTitle.get(), Label("abroadOrderTitle", "填写提现信息"));
        rewards::SetText(fillInfoSubmitLabel.get(), Label("abroadConfirm", "提交"));
        SetPlaceholder(nameInput.get(), rewards::Text("shuruxingming"));
        SetPlaceholder(acountInput.get(), isAbroad ? rewards::Text("shuruzhanghao") : "请输入支付宝账号");
        SetPlaceholder(phoneInput.get(), isAbroad ? rewards::Text("abroad8") : "请输入手机号");
        PopIn(fillInfo.get());
        return;
    }
    rewards::SetActive(cashTips.get(), true);
    PopIn(cashTipsObj.get());
}

void RedEnvelopeManager::CloseCashTips() {
    engine::Ref<engine::GameObject> box = cashTips;
    ShrinkAway(cashTipsObj.get(), [box] {
        if (box) box->SetActive(false);
    });
}

void RedEnvelopeManager::OnSubInfoHandle() {
    if (isHaveSub) return;
    // Typed data is trimmed; a field too long or with control characters
    // counts as not filled in.
    std::string name, account, phone;
    const bool hasName = rewards::CleanInput(nameInput ? nameInput->text() : "", name) == rewards::Input::Ok;
    const bool hasAccount = rewards::CleanInput(acountInput ? acountInput->text() : "", account) == rewards::Input::Ok;
    const bool hasPhone = rewards::CleanInput(phoneInput ? phoneInput->text() : "", phone) == rewards::Input::Ok;
    if (!hasName) {
        rewards::ShowTip(rewards::Text("shuruxingming"));
        return;
    }
    if (!hasAccount) {
        rewards::ShowTip(isAbroad ? rewards::Text("shuruzhanghao") : "请输入支付宝账号");
        return;
    }
    if (isAbroad) {
        // The overseas form sends no real phone number.
        phone = kOverseasPhone;
        if (phoneInput) phoneInput->SetTextWithoutNotify(phone);
    } else if (!hasPhone) {
        rewards::ShowTip("请输入手机号");
        return;
    } else if (!ElevenDigits(phone)) {
        rewards::ShowTip("请输入正确的手机号");
        return;
    }
    isHaveSub = true;
    submittedAccount_ = account;
    engine::Ref<RedEnvelopeManager> self = this;
    CGCashTrigger(float(cashLimit), account, phone, name)
        .SendMessage(5000)
        .AddMessageEvent([self](GCBase* reply) {
            if (self) self->CashTriggerHandle(reply);
        })
        .AddErrorAction([self] {
            if (self) self->isHaveSub = false;
        });
}

void RedEnvelopeManager::CashTriggerHandle(GCBase* reply) {
    auto* trigger = dynamic_cast<GCCashTrigger*>(reply);
    isHaveSub = false;
    if (!trigger) return;
    ApplyBalance(trigger->hasSurplusCash, trigger->surplusCash, "GCCashTrigger.surplusCash");
    if (trigger->isCash) {
        if (trigger->uuid.empty() || trigger->uuid.size() > 64)
            engine::Log::Warning(engine::Concat("GCCashTrigger: an order id of ", trigger->uuid.size(), " bytes"));
        rewards::SetText(subInfoTitle.get(), Label("abroad56", "提现申请已提交"));
        // The form is done with: the confirmation takes its place.
        rewards::SetActive(fillInfo.get(), false);
        PopIn(SubInfo.get());
        rewards::SetText(acountText.get(), isAbroad ? submittedAccount_ : submittedAccount_ + "（已绑定）");
        rewards::SetText(idText.get(), ShortId(trigger->uuid) + engine::ToString(playerId));
    } else {
        rewards::ShowTip(trigger->TIP.empty() ? "ERROR" : trigger->TIP);
    }
    RefreshState();
    rewards::SetText(haveOpenTitle.get(), Label("gongxi", "恭喜获得"));
    rewards::SetActive(haveOpenGetCashTitle.get(), true);
    rewards::SetText(allRedNum.get(), rewards::Text("yue", {CGBase::MoneyText(GetPlayerMoney())}));
    SendCashRecord();
}

void RedEnvelopeManager::CloseInfo() {
    auto shown = [](const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); };
    if (shown(fillInfo)) ShrinkAway(fillInfo.get());
    if (shown(SubInfo)) ShrinkAway(SubInfo.get());
    if (shown(cashRecord)) CloseCashRecord();
}

// --- the record ---

void RedEnvelopeManager::SendCashRecord() {
    engine::Ref<RedEnvelopeManager> self = this;
    CGCashRecord().SendMessage(5000).AddMessageEvent([self](GCBase* reply) {
        if (self) self->CashRecordHandle(reply);
    });
}

void RedEnvelopeManager::CashRecordHandle(GCBase* reply) {
    auto* record = dynamic_cast<GCCashRecord*>(reply);
    if (!record) return;
    // An empty id is the server's "no withdrawal yet".
    if (record->uuid.empty()) return;
    int64_t ms = 0;
    const std::string& t = record->createTime;
    auto r = std::from_chars(t.data(), t.data() + t.size(), ms);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || ms < 0) {
        engine::Log::Error("GCCashRecord: createTime \"" + rewards::CutChars(t, 32) + "\" is not a time; no record");
        return;
    }
    if (record->uuid.size() > 64)
        engine::Log::Warning(engine::Concat("GCCashRecord: an order id of ", record->uuid.size(), " bytes"));
    if (!lastCashRecord) lastCashRecord.emplace();
    lastCashRecord->cashDate = RecordDate(ms);
    lastCashRecord->cashNum = record->cashNum;
    lastCashRecord->cashID = ShortId(record->uuid) + engine::ToString(playerId);
    RefreshState();
}

void RedEnvelopeManager::OpenCashRecord() {
    if (!lastCashRecord) return;
    rewards::SetText(cashRecordTitle.get(), Label("abroadDetails", "提现记录"));
    rewards::SetText(recordID.get(), rewards::Text("dingdanhao", {lastCashRecord->cashID}));
    rewards::SetText(recordDate.get(), rewards::Text("riqi", {lastCashRecord->cashDate}));
    rewards::SetText(recordCashNum.get(), rewards::Text("jine", {engine::ToString(cashLimit)}));
    PopIn(cashRecord.get());
}

void RedEnvelopeManager::CloseCashRecord() { ShrinkAway(cashRecord.get()); }

}  // namespace vesk
