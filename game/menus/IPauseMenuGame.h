// IPauseMenuGame: what the pause menu reaches of the running level: the skater's board and statistics, the
// world brought up to date, and the skater's scene node that the replay player animates.
#ifndef GAME_MENUS_I_PAUSE_MENU_GAME_H
#define GAME_MENUS_I_PAUSE_MENU_GAME_H

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

//! The in-game state installs one implementation in s_game while a run is loaded; without one the pause
//! menu leaves the skater and the world alone.
class IPauseMenuGame
{
public:
	virtual ~IPauseMenuGame() = default;

	//! The skater recomputes its statistics and rebuilds its board from its saved gear.
	virtual void RefreshSkaterEquipment() = 0;
	//! Brings the live world up to date once after a replay: the skater casts its rays and finishes its
	//! physics step with dt (seconds), then the world manager runs one update.
	virtual void CatchUpWorld(float dt) = 0;
	//! The world manager runs one update (the replay's first frame shown behind the menu).
	virtual void UpdateWorld() = 0;
	virtual zaz::scene::ISceneNode* SkaterRootNode() = 0;

	static IPauseMenuGame* s_game;
};

#endif
