// HTMLManager: turns the compact markup of the game's texts ("$", a group id, tag letters, a braced span)
// into the HTML subset of the player's text fields: bold, underline, the two tutorial colours and size.
#ifndef GAME_MENUS_HTML_MANAGER_H
#define GAME_MENUS_HTML_MANAGER_H

#include <string>

class HTMLManager
{
public:
	struct HTMLTags
	{
		char label;
		std::string beg_tag;
		std::string end_tag;
	};
	static constexpr int TAG_COUNT = 5;
	//! Group id formatted whatever id is asked for.
	static constexpr int ALWAYS_FORMATTED_ID = 9;

	//! The five tags b, u, f, g, s, built on the first call from the game constants "Player" /
	//! "TutorialTextColor1", "TutorialTextColor2" and "TutorialTextSize".
	static const HTMLTags* InitHTMLCodes();
	//! The low 24 bits of value as six upper-case hex digits.
	static std::string convertHex(int value);
	//! The converted copy of text: groups of `id` and of the always-formatted id get their tags (the letters
	//! before "%" with `on`, those after it without), every other group only loses its markup.
	static std::string convertHTML(const std::string& text, int id, bool on);
	//! Byte position of the first `part` in `text`; -1 when absent.
	static int strposi(const char* text, const char* part);
};

#endif
