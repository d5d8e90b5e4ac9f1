// The highlight around every number of an order's step texts, and the
// reference wording of the steps (the reward table's "abroad" keys carry
// the shown texts in every language).
#pragma once
#include <string>

// Holds constants only. The numbers in braces are filled by position, so a caller's arguments must
// follow the meaning they have in each single text.
class Abroad2RedTextConstant {
public:
    static constexpr const char* prefix = "<color=#F84904><size=50><b>";
    // Closes the tags of prefix in reverse order, so a change to one string needs the matching
    // change in the other.
    static constexpr const char* suffix = "</b></size></color>";
    // The value goes in as it is, without escaping, so markup inside it would take effect as well.
    static std::string Highlight(const std::string& value) { return prefix + value + suffix; }

    static constexpr const char* cashStep0 = "恭喜您提交成功，请在{0}小时内观看{1}次视频，激活您{2}美元的订单";
    static constexpr const char* cashStep1 = "你的订单已激活，系统将在{0}小时内完成审核,观看{1}次视频无需等待申请快速审核";
    static constexpr const char* cashStep2 =
        "每日限量100订单，今日所有订单已发放，{0}小时后将重新激活订单。观看{1}次视频可增加额外提现名额";
    static constexpr const char* cashStep3 = "你已获得额外提现名额，请于{0}小时后查看提现审核结果。";
    // Here {0} is the number of videos, whereas in the four steps above it is the hours.
    static constexpr const char* cashStep4 =
        "你的账户被检测异常，订单审核失败，你需要观看{0}次视频来激活修复。系统将在账户修复后发放奖励";
    static constexpr const char* cashStep5 = "很遗憾，您没有及时完成任务，请点击重新申请";
    static constexpr const char* cashBtn0 = "激活";
    static constexpr const char* cashBtn1 = "快速审核";
    static constexpr const char* cashBtn2 = "增加名额";
    static constexpr const char* cashBtn3 = "查看";
    static constexpr const char* cashBtn4 = "修复";
    static constexpr const char* cashBtn5 = "重新申请";
    static constexpr const char* phoneGoalTipsConstant = "游戏等级达到{0}级";
    static constexpr const char* phoneAdTipsConstant = "观看视频需要达到{0}次";
    static constexpr const char* phoneStep1 = "恭喜您提交成功，请在倒计时内观看{0}次视频，激活您的iphone12订单";
    // The rank comes first and the videos second, the order in which the phone window fills its
    // step 2 text.
    static constexpr const char* phoneStep2 = "您的订单已经激活，您当前排名{0}名，每天50名额，观看{1}次视频无需排队";
    static constexpr const char* phoneStep3 = "订单超时，请重新激活您的订单，观看{0}次视频重新激活订单";
    static constexpr const char* phoneBtn0 = "兑换";
    static constexpr const char* phoneBtn1 = "激活";
    static constexpr const char* phoneBtn2 = "增加名额";
    static constexpr const char* phoneBtn3 = "激活";
    static constexpr const char* failTips = "请于倒计时结束后查看审核结果";
    static constexpr const char* unAchieveTips = "条件未达成";
    // The escape is a no-break space, which keeps the words on either side of it on one line.
    static constexpr const char* helpTips =
        "1.Google/App\u00A0Inc.是赞助商，不参与任何促销或奖品活动.\n\n2.您玩游戏时间越长，您的等级越高，获得现金奖励的机会就越多.\n\n3."
        "请遵守游戏规则.";
};
