// The ThinkingData analytics tracker, through the host plugin
// "cn.vesk.plugin.ThinkingDataPlugin" ("init", "track", "userSet"): the
// events the app configuration maps to ThinkingData names (or marked
// "#S#") go out with a JSON property object, the host ad impressions with
// their revenue converted to the studio's unit (x 7 for "USD", then x 100).
// It starts at load when the app configuration has a thinkingdataKey, sends
// "APP_Active" once per installation, and sends nothing while the remote
// configuration switches it off. Main thread.
#pragma once
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"

namespace VeskGames::Tracking {

struct BaseData {
    std::string first_active_time, format_first_active_time, userType, subUserType, appcode;

    ENGINE_JSON_FIELDS(BaseData, first_active_time, format_first_active_time, userType, subUserType, appcode)
};

struct Shushu : BaseData {
    int network_firm_id = 0;
    int adsource_index = 0;
    double adsource_price = 0;
    int adsource_isheaderbidding = 0;
    std::string id;
    double publisher_revenue = 0;
    std::string currency, precision, network_placement_id, packagename, topon_appid;

    ENGINE_JSON_FIELDS_DERIVED(Shushu, BaseData, network_firm_id, adsource_index, adsource_price,
                               adsource_isheaderbidding, id, publisher_revenue, currency, precision,
                               network_placement_id, packagename, topon_appid)
};

// The host ad SDK's description of an impression ("callbackInfo");
// "custom_rule" is not read.
struct ATCallbackInfo {
    int network_firm_id = 0;
    std::string adsource_id;
    int adsource_index = 0;
    double adsource_price = 0;
    int adsource_isheaderbidding = 0;
    std::string id;
    double publisher_revenue = 0;
    std::string currency, country, adunit_id, adunit_format, precision, network_type, network_placement_id;
    int ecpm_level = 0;
    int segment_id = 0;
    std::string scenario_id, scenario_reward_name;
    int scenario_reward_number = 0;
    std::string placement_reward_name;
    int placement_reward_number = 0;
    std::string sub_channel, channel, callbackJson;

    ENGINE_JSON_FIELDS(ATCallbackInfo, network_firm_id, adsource_id, adsource_index, adsource_price,
                       adsource_isheaderbidding, id, publisher_revenue, currency, country, adunit_id, adunit_format,
                       precision, network_type, network_placement_id, ecpm_level, segment_id, scenario_id,
                       scenario_reward_name, scenario_reward_number, placement_reward_name, placement_reward_number,
                       sub_channel, channel, callbackJson)
};

class ThinkingDataTracker : public VeskGames::Singleton::SingletonComponent<ThinkingDataTracker>, public DataTracker {
public:
    static inline std::string AtadInfoKey = "callbackInfo";
    static inline std::string AppIDKey = "appID";
    static constexpr const char* thinkingAnalytics = "cn.vesk.plugin.ThinkingDataPlugin";
    const std::string FirstActiveTimeKey = "First_Active_Time";
    const std::string FormatFirstActiveTime = "Format_First_Active_Time";
    const std::vector<std::string> parametersKey = {"Withdraw", "Level_Start", "Level_Finish", "Get_Coin"};

    // Starts it when the app configuration has a thinkingdataKey.
    static void OnLoad();

    void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters* parameters,
                    const TrackParameters* atadInfoParameters) override;
    void userSet(const std::string& parameters) override;
    void init(const std::string&) override {}
    void login() override {}
    void trackLevel(const std::string&, const std::string&) override {}

    // The property object of an event as reported; "" when it cannot be made.
    std::string PropertyJson(const std::string& eventName, const TrackParameters* parameters,
                             const TrackParameters* atadInfoParameters);

    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    BaseData Base() const;
};

}  // namespace VeskGames::Tracking
