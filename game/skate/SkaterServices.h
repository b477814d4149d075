// SkaterServices: what the skater and its input handler read of the running game (device clock, tuning
// constants, cheat switch, screen orientation, the HUD's d-pad, sounds), replaceable as a whole in tests.
#ifndef GAME_SKATE_SKATER_SERVICES_H
#define GAME_SKATE_SKATER_SERVICES_H

#include "skate/Gear.h"
#include "zazTypes.h"

#include <functional>

class EventManager;
class SkateInventoryConfiguration;
class SkaterConfiguration;
class ISoundManager;
class ReplayManager;
namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
} // namespace zaz

struct SkaterServices
{
	//! The device's real time in ms (unsigned, wraps; compare by subtraction).
	std::function<zaz::u32()> realTime;
	//! A value of the constant group "Player"; 0 when missing.
	std::function<zaz::s32(const char* key)> playerConstant;
	//! The fixed logic step in seconds.
	std::function<float()> logicStep;
	//! The cheat input is on.
	std::function<bool()> cheatOn;
	//! The screen is turned by 90 degrees (direction-key balance input then changes sign).
	std::function<bool()> orientation90;
	//! The player is touching the HUD's virtual d-pad.
	std::function<bool()> touchingDPad;
	//! The skater stands in a zone that lets a warp keep its speed.
	std::function<bool()> inWarpDontStopZone;
	//! The video driver the skater's textures are made by; null: none to configure.
	std::function<zaz::video::IVideoDriver*()> videoDriver;
	//! The chosen character (a row of the character table).
	std::function<int()> character;
	//! The kind of run (the world's game type: 1 free ride, 2 career), carried by a recorded replay.
	std::function<int()> gameType;
	//! The player holds the B button (the control manager's held set).
	std::function<bool()> holdingB;
	//! The application's state of generic character `index`; null past the last one.
	std::function<Gear::GearElement*(int index)> genericCharacter;
	//! Writes the generic characters' states into the game profile.
	std::function<void()> saveGenericCharacters;
	//! Unlocks a trophy (an unlocked one stays as it is).
	std::function<void(int id)> unlockTrophy;
	//! The pause menu's working copy of the character's record (it saves that copy after an equipment
	//! change); null while the menu holds none.
	std::function<SkaterConfiguration*()> menuRecord;
	//! The equipment catalogue; null: every board part has no ratings.
	const SkateInventoryConfiguration* catalogue = nullptr;
	//! The sound manager; null plays nothing.
	ISoundManager* sound = nullptr;
	//! The replay manager the skater is recorded by; null: none.
	ReplayManager* replay = nullptr;
	//! The game event bus; null: the skater hears no events.
	EventManager* bus = nullptr;

	//! The services in use: every hook is set (a hook left empty answers 0, false or 1/30 s).
	static const SkaterServices& Get();
	static void Set(const SkaterServices& services);
	//! The running application's clock, constants, HUD, world, sounds, bus and catalogue, as they are now.
	static SkaterServices FromApplication();

	zaz::u32 Now() const { return realTime ? realTime() : 0; }
	zaz::s32 Constant(const char* key) const { return playerConstant ? playerConstant(key) : 0; }
	float Step() const { return logicStep ? logicStep() : 1.0f / 30.0f; }
	bool IsCheatOn() const { return cheatOn && cheatOn(); }
	bool IsOrientation90() const { return orientation90 && orientation90(); }
	bool IsTouchingDPad() const { return touchingDPad && touchingDPad(); }
	zaz::video::IVideoDriver* VideoDriver() const { return videoDriver ? videoDriver() : nullptr; }
	int Character() const { return character ? character() : 0; }
	int GameType() const { return gameType ? gameType() : 0; }
	bool IsInWarpDontStopZone() const { return inWarpDontStopZone && inWarpDontStopZone(); }
	bool IsHoldingB() const { return holdingB && holdingB(); }
	Gear::GearElement* GenericCharacter(int index) const { return genericCharacter ? genericCharacter(index) : nullptr; }
	void SaveGenericCharacters() const
	{
		if (saveGenericCharacters)
			saveGenericCharacters();
	}
	SkaterConfiguration* MenuRecord() const { return menuRecord ? menuRecord() : nullptr; }
	void UnlockTrophy(int id) const
	{
		if (unlockTrophy)
			unlockTrophy(id);
	}
};

#endif
