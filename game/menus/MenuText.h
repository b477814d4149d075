// MenuText: the text conversions the menu movies ask for: Latin-1 capitals and accents removed.
#ifndef GAME_MENUS_MENU_TEXT_H
#define GAME_MENUS_MENU_TEXT_H

#include <string>

class MenuText
{
public:
	//! ASCII letters and the accented small letters à-å, è-ï, ò-ö, ù-ü to capitals; every other character,
	//! of any length, stays as it is.
	static std::string ToUpper(const std::string& text);
	//! Each two-byte character to one ASCII letter (à-å a, ç c, è-ë e, ì-ï i, ò-ö o, ù-ü u, ÿ y, any other
	//! b); ASCII and longer characters are copied.
	static std::string RemoveAccents(const std::string& text);
	//! Bytes of the UTF-8 character that starts with `lead`, 1 for a stray byte.
	static int CharacterLength(unsigned char lead);
};

#endif
