// GameMenu: the base of the game's Flash-drawn menus: its movie wrapper, root variables and functions by
// name, a tracked clip moved every frame, and the FS commands every menu movie may send.
#ifndef GAME_MENUS_GAME_MENU_H
#define GAME_MENUS_GAME_MENU_H

#include <set>
#include <vector>

class ISoundManager;
class MusicPlayer;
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
	//! The wrapper's update, then "currentDt" and "update_position" on the tracked clip.
	virtual void Update();
	virtual void Render();
	//! The common commands; the derived menus pass every command they do not handle.
	virtual void OnFSCommand(const char* command, const char* argument);

	//! Root functions and members; nothing (0, false) without a movie.
	int CallFlashFunction(const char* name);
	void SetFlashVariable(const char* name, const char* text);
	void SetFlashVariableInt(const char* name, int value);
	bool getFlashVariable(const char* name, swf::as_value* value);

	//! The sound service the commands use; the application's when none is set (tests set their own).
	static ISoundManager* s_soundManager;

	int m_listMode = 0;
	int m_listCount = 0;
	int m_firstIndex = 0;
	int m_iconCount = 0;
	bool m_showTracks = false;
	MusicPlayer* m_musicPlayer = nullptr;
	std::vector<int> m_icons;
	swf::character* m_trackedClip = nullptr;
	bool m_enabled = false;
	SwfMenu* m_swfMenu = nullptr;
	std::set<unsigned short> m_glyphSet;

private:
	struct Command
	{
		const char* name;
		void (GameMenu::*handle)(const char* argument);
	};
	static const Command EXACT_COMMANDS[];
	static const Command CONTAINED_COMMANDS[];

	static ISoundManager* soundManager();
	//! The resource id of a sound name; -1 when the resource map has none.
	static int resourceId(const char* name);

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
