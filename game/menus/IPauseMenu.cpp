// IPauseMenu: the maker and the live instance, both null until a pause menu is built in and made.
#include "menus/IPauseMenu.h"

IPauseMenu* (*IPauseMenu::s_create)(GameMenuController*) = nullptr;
IPauseMenu* IPauseMenu::s_inGameMenu = nullptr;
