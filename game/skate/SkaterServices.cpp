// SkaterServices: the one set of hooks the skater code reads; by default the running application's.
#include "skate/SkaterServices.h"

#include "audio/SoundManager.h"
#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "hud/HudMenu.h"
#include "menus/InGameMenu.h"
#include "world/World.h"
#include "world/WorldManager.h"
#include "world/ZoneInformation.h"

#include "DazizidoDevice.h"
#include "ITimer.h"

namespace
{
// Fills in function hooks only; the pointers sound, bus, catalogue and replay keep their null
// defaults until SkaterServices::FromApplication sets them.
SkaterServices fromApplication()
{
	SkaterServices s;
	s.realTime = [] {
		zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
		return device && device->getTimer() ? device->getTimer()->getRealTime() : 0u;
	};
	s.playerConstant = [](const char* key) {
		const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
		return constants ? constants->getConstant("Player", key) : 0;
	};
	s.logicStep = [] { return Application::getDT(false); };
	s.cheatOn = [] {
		const CheatManager* cheats = Application::GetInstance().m_cheatManager;
		return cheats && cheats->IsCheatOn();
	};
	s.touchingDPad = [] { return HudMenu::m_hudMenu && HudMenu::m_hudMenu->isTouchingDPad(); };
	s.inWarpDontStopZone = [] {
		const WorldManager* world = WorldManager::GetInstance();
		const ZoneInformation* zone = world ? world->m_currentPlayerZoneInformation : nullptr;
		return zone && zone->m_warpDontStop;
	};
	s.character = [] { return World::GetInstance().m_character; };
	s.gameType = [] { return World::GetInstance().m_gameType; };
	// The return type is spelled out because the two returns, nullptr and an element's address,
	// would otherwise deduce different types. The pointer leads into the application's own array,
	// so a write through it changes the live state.
	s.genericCharacter = [](int index) -> Gear::GearElement* {
		if (index < 0 || index >= GameProfile::MAX_GEN_CHARS)
			return nullptr;
		return &Application::GetInstance().m_genericCharacters[index];
	};
	s.saveGenericCharacters = [] { Application::GetInstance().SaveGenericCharactersStatus(); };
	s.unlockTrophy = [](int id) { Application::GetInstance().UnlockTrophy(id); };
	s.menuRecord = []() -> SkaterConfiguration* {
		return InGameMenu::s_inGameMenu ? InGameMenu::s_inGameMenu->m_skaterConfiguration : nullptr;
	};
	s.holdingB = [] {
		const CControlManager* controls = Application::GetInstance().m_controlMan;
		return controls && controls->IsHoldingB();
	};
	s.videoDriver = []() -> zaz::video::IVideoDriver* {
		zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
		return device ? device->getVideoDriver() : nullptr;
	};
	return s;
}

// Created on first use with null pointer members; SkaterFactory::Install replaces it with a set
// that carries the managers too.
SkaterServices& current()
{
	static SkaterServices s_services = fromApplication();
	return s_services;
}
} // namespace

const SkaterServices& SkaterServices::Get()
{
	return current();
}

void SkaterServices::Set(const SkaterServices& services)
{
	// Copies the whole set over the shared one. Passing a default-constructed SkaterServices, as
	// SkaterFactory::Uninstall does, drops the hooks and the manager pointers together.
	current() = services;
}

// The hooks look things up at each call, but these four pointers are copied once. Call this after
// the application has created its managers, and replace the set before they are destroyed, or the
// skater keeps stale pointers.
SkaterServices SkaterServices::FromApplication()
{
	SkaterServices s = fromApplication();
	Application& app = Application::GetInstance();
	s.sound = app.m_soundManager;
	s.bus = app.m_eventManager;
	s.catalogue = app.m_skaterInventoryConfiguration;
	s.replay = app.m_replayManager;
	return s;
}
