/*
 * Passes each ad event to the caller's callback after writing a log line, so the log shows the
 * event even when no callback is set or the callback throws. The object keeps no state besides the
 * callbacks and does not enforce any order or number of events.
 */
#include "game/ads/AdShowListener.h"

#include "engine/Log.h"
#include "engine/Text.h"

namespace VeskGames::ad {

namespace {
void Line(const char* operation, const std::string& codeID) {
    // The name is inserted twice, so a close logs "AdShowListener onClose onClose codeID:x".
    engine::Log::Info(engine::Format("AdShowListener {0} {0} codeID:{1}", operation, codeID));
}
}  // namespace

void AdShowListener::onAdClicked(const std::string& codeID) {
    Line("onAdClicked", codeID);
    if (onAdClickedListener) onAdClickedListener(codeID);
}

void AdShowListener::onAdShow(const std::string& codeID) {
    Line("onAdShow", codeID);
    if (onAdShowListener) onAdShowListener(codeID);
}

void AdShowListener::onDissmiss(const std::string& codeID) {
    Line("onDissmiss", codeID);
    if (onDissmissListener) onDissmissListener(codeID);
}

void AdShowListener::onError(const std::string& codeID, const std::string& message) {
    engine::Log::Info(engine::Format("AdShowListener onError {0} codeID:{1}, message:{2}", "onError", codeID, message));
    if (onErrorListener) onErrorListener(codeID, message);
}

void AdShowListener::onComplete(const std::string& codeID) {
    Line("onComplete", codeID);
    if (onCompleteListener) onCompleteListener(codeID);
}

void AdShowListener::onClose(const std::string& codeID, AdInfo* _adInfo) {
    Line("onClose", codeID);
    // A close may come without ad info; then the price line is skipped and the callback receives
    // the null pointer, which it must check for.
    if (_adInfo)
        engine::Log::Info(engine::Concat("price +++", _adInfo->price, "ad_source_id +++", _adInfo->ad_source_id));
    if (onCloseListener) onCloseListener(codeID, _adInfo);
}

}  // namespace VeskGames::ad
