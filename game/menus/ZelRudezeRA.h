// ZelRudezeRA: a menu movie of the game, with its root character, an optional private player context and
// member access on the root by name.
#ifndef GAME_MENUS_ZEL_RUDEZE_RA_H
#define GAME_MENUS_ZEL_RUDEZE_RA_H

#include "menu/RudezeRA.h"

namespace swf
{
class as_value;
class character;
class player_context;
} // namespace swf

class ZelRudezeRA : public RudezeRA
{
public:
	//! The whole portrait screen that every menu movie covers, as the display viewport takes it.
	static constexpr int SCREEN_WIDTH = 320;
	static constexpr int SCREEN_HEIGHT = 480;

	//! Loads the movie (in a private context made from `parameters`, or the default one when null), fits it
	//! to the screen and runs its first frame. A movie that cannot be loaded leaves the handle idle.
	ZelRudezeRA(const char* path, RudezeRA::InitializationParameters* parameters);
	//! Unloads the movie, then destroys the private context.
	void Unload() override;

	//! Root members, by name ignoring case. Each does nothing without a root.
	void SetMember(const char* name, const swf::as_value& value);
	void SetMember(const char* name, int value);
	void SetMember(const char* name, const char* text);
	//! True when the root has the member; `*value` then holds it.
	bool GetMember(const char* name, swf::as_value* value);
	//! Calls the root's function without arguments; 1 when it was called, 0 without a root.
	int CallFunction(const char* name);

	swf::character* GetRootNode() const { return m_rootNode; }
	swf::player_context* GetContext() const { return m_context; }

private:
	swf::character* m_rootNode = nullptr;
	swf::player_context* m_context = nullptr;
};

#endif
