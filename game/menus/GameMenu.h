// GameMenu: the base of the game's Flash-drawn menus: its movie wrapper, root variables and functions by
// name, a tracked clip moved every frame, and the FS commands every menu movie may send.
#ifndef GAME_MENUS_GAME_MENU_H
#define GAME_MENUS_GAME_MENU_H

#include "base/weak_ptr.h"

#include <set>
#include <string>
#include <vector>

class ISoundManager;
class MusicPlayer;
class RudezeRA;
class SwfMenu;

namespace swf
{
class as_value;
class character;
} // namespace swf

class GameMenu
{
public:
	GameMenu();
	//! Leaves m_swfMenu to the derived menu's Deinit.
	virtual ~GameMenu();
	GameMenu(const GameMenu&) = delete;
	GameMenu& operator=(const GameMenu&) = delete;

	virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
	//! The wrapper's update, a failed save's notice, then "currentDt" and "update_position" on the tracked clip.
	virtual void Update();
	virtual void Render();
	//! The common commands; the derived menus pass every command they do not handle.
	virtual void OnFSCommand(const char* command, const char* argument);

	//! Root functions and members; nothing (0, false) without a movie.
	int CallFlashFunction(const char* name);
	void SetFlashVariable(const char* name, const char* text);
	void SetFlashVariableInt(const char* name, int value);
	bool getFlashVariable(const char* name, swf::as_value* value);

	// --- Glyph preloading (GameMenu_glyphs.cpp): menu fonts rasterised while loading screens show ---
	static constexpr int PRELOAD_SET_COUNT = 7;
	static constexpr unsigned PRELOAD_SET_SIZE = 256;
	//! Distinct character codes of chosen localized strings, ascending.
	struct PreloadFontSet
	{
		unsigned short codes[PRELOAD_SET_SIZE];
		unsigned count;
	};
	//! One preload of a character source (below), font and pixel size, with a glow of 2 or 3 pixels or none;
	//! the glow's vertical blur is glowY where that is set, else the same as its horizontal one.
	struct PreloadCall
	{
		int source;
		const char* font;
		int size;
		int glow;
		int glowY = -1;
	};
	//! Character sources: the fixed alphabets, or preload set n as PRELOAD_SET + n.
	enum
	{
		LATIN = 0,
		LATIN_DIGITS,
		KANA,
		JAPANESE_DIGITS,
		CAPITALS,
		PRELOAD_SET = 100
	};

	//! Step 0 to 6 of the font-cache movie's series; each runs once until its flag is cleared.
	void PreloadGlyphsIncremental(unsigned step);
	//! Step 0 to 4 of this menu's own movie and context.
	void PreloadGlyphsIncrementalMainMenu(unsigned step);
	//! Japanese only: the intro's strings into the font-cache movie.
	void PreloadGlyphsIntro();
	//! Japanese only: font-cache step 3 once more.
	void PreloadGlyphsInGame();
	//! Fills preload set `set` with the distinct characters of the strings, at most 256, ascending.
	void RefreshPreloadFontSet(unsigned set, const unsigned* ids, unsigned n);
	void RefreshPreloadFontSet(unsigned set, unsigned firstId, unsigned lastId);

	// --- Playlist page (GameMenu_playlist.cpp) ---
	//! Rows the page shows at once, and named rows a list may have.
	static constexpr int PAGE_ROWS = 18;
	static constexpr int NAMED_ROWS = 40;
	//! m_listMode of a list that starts with the add-all row.
	static constexpr int LIST_WITH_ADD_ALL = 2;
	//! Fills the movie's row arrays for the page from m_firstIndex and refreshes its list clip
	//! (m_trackedClip).
	void RefreshPlaylistPageWin();
	//! Playlist-membership flags of the named rows up to count.
	void SetIpodListIcons(int count);
	//! Shortens the song name after its first "." in place to the menu's length, ending in "...".
	const char* TruncateSongName(char* name);

	static PreloadFontSet m_preloadFontSet[PRELOAD_SET_COUNT];
	static bool m_preloadFontSetInitialized;
	//! The shared font-cache movie of the application (the default context); null until made.
	static RudezeRA* s_fontCacheMovie;

	//! The sound service the commands use; the application's when none is set (tests set their own).
	static ISoundManager* s_soundManager;

	int m_listMode = 0;
	int m_listCount = 0;
	int m_firstIndex = 0;
	int m_iconCount = 0;
	bool m_showTracks = false;
	MusicPlayer* m_musicPlayer = nullptr;
	std::vector<int> m_icons;
	//! Weak: a clip the movie removes reads null.
	swf::weak_ptr<swf::character> m_trackedClip;
	bool m_enabled = false;
	SwfMenu* m_swfMenu = nullptr;
	//! The failed save's notice this menu's alert shows; empty when none.
	std::string m_shownSaveNotice;
	std::set<unsigned short> m_glyphSet;

protected:
	//! A save that failed is told to the player in the movie's alert, when it has one: "alert_txt" and
	//! "display_alert" while the notice lasts, then "hide_alert".
	void showSaveFailure();
	//! Whether this menu is drawn over play, where a player surely sees its alert (SaveFailure::NoticeShown).
	virtual bool OverPlay() const { return false; }

	static ISoundManager* soundManager();
	//! The resource id of a sound name; -1 when the resource map has none.
	static int resourceId(const char* name);

	//! Runs the preloads up to the one without a font.
	void runPreloads(RudezeRA& target, const PreloadCall* calls);
	//! Rasterises one preload into the target's atlas.
	virtual void Preload(RudezeRA& target, const PreloadCall& call);
	//! Clears the context's fonts and glyph atlas, then preloads every text field of the target.
	virtual void ClearAndPreloadFields(RudezeRA& target, void* context);

private:
	//! Appends the membership flags of the named rows m_iconCount to last - 1.
	void appendIcons(int last);
	//! Sets "array_<r>" for the visible rows with value(row), then calls the root function.
	template <class Value> void fillRows(int total, const char* function, Value value);
	void buildJapaneseSets();

	struct Command
	{
		const char* name;
		void (GameMenu::*handle)(const char* argument);
	};
	static const Command EXACT_COMMANDS[];
	static const Command CONTAINED_COMMANDS[];

	void playSound(const char* name);
	void setMusicType(const char* argument);
	void playLoop(const char* name);
	void stopSound(const char* name);
	void stopAllSound(const char* argument);
	void setLanguage(const char* code);
	void setMusicVolume(const char* percent);
	void setSfxVolume(const char* percent);
	void toggleYInvert(const char* argument);
	void setOrientation(const char* style);
	void toggleLeftHanded(const char* argument);
	void getString(const char* tableAndKey);
	void getConstant(const char* tableAndKey);
	void toUpper(const char* text);
	void removeAccent(const char* text);
};

#endif
