// The host plugins of the analytics SDKs and of the extra-parameter service,
// as the game reaches them by class name: "cn.vesk.plugin.RangersAppLogPlugin"
// (static Init, setEnableLog, setEnablePlay), "cn.vesk.plugin.ThinkingDataPlugin"
// (static init(activity, key, server URL, user id), track(name, JSON),
// userSet(JSON)), "cn.vesk.plugin.UmengPlugin" (static init(activity,
// channel, key)) and "cn.vesk.vesklib.AHPlugin" (getInstance, then init and
// getAHParams, which answers the profile's ahParams). The SDKs behind them
// send the game nothing; each call is journalled with "sdk" set to
// "RangersAppLog", "ThinkingData", "Umeng" or "AH" (besides the bridge's own
// call line), and calls before an init as ignored.
#pragma once

namespace engine::host::desktop::detail {

void InstallPluginClasses();

}  // namespace engine::host::desktop::detail
