// Texts of the puzzle screens from the game table "MorvelithLanguage", in
// the column chosen once from the device language (see GameLanguageTable
// for the look-up rules). An absent key yields "String not found!".
#pragma once

#include "game/frame/SingletonComponent.h"
#include "game/i18n/detail/GameLanguageTable.h"

namespace GameLanguage {

class GameLanguageLocalizationManager
    : public VeskGames::Singleton::SingletonComponent<GameLanguageLocalizationManager>,
      public detail::GameLanguageTable {};

}  // namespace GameLanguage
