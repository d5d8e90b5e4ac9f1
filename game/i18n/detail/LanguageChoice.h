// Which column each table uses for a device language tag. The tests are
// substring tests on the lower-cased tag, first match wins, so "en_IN"
// (English as used in India) contains "in" and picks Indonesian.
#pragma once
#include <string>

#include "game/i18n/NativeSystemLanguage.h"
#include "game/i18n/detail/SystemLanguage.h"

namespace i18n {

// Game table: zh -> EN (Chinese devices read the English column), pt, in,
// th, fil, vi, ms, es, else EN; a language the header line does not name
// falls back to EN.
GameLanguage::NativeSystemLanguage ChooseGameLanguage(const std::string& tag, const std::string& header);

// Reward table: a Japanese or Korean system language decides first; then
// cn -> US, jp, pt -> BR, kr, in, th, fil, vi, ms, es -> MX, else US.
vesk::NativeSystemLanguage ChooseRewardLanguage(const std::string& tag, SystemLanguage system);

// "当前原生语言" + tag + ";识别" + choice, then the engine's language name.
std::string NativeLanguageLogLine(const std::string& tag, const char* choice, SystemLanguage system);

std::string ToLowerAscii(std::string s);

}  // namespace i18n
