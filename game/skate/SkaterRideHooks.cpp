// SkaterRideHooks: by default the running world's and application's.
#include "skate/SkaterRideHooks.h"

#include "core/Application.h"
#include "npc/NPCFX.h"
#include "world/World.h"
#include "world/WorldManager.h"

namespace
{
// The local static is built from the application on the first call, whether that comes from Get or
// Set; a first Set therefore builds the default hooks and then overwrites them.
SkaterRideHooks& current()
{
	static SkaterRideHooks s_hooks = SkaterRideHooks::FromApplication();
	return s_hooks;
}
} // namespace

const SkaterRideHooks& SkaterRideHooks::Get()
{
	return current();
}

void SkaterRideHooks::Set(const SkaterRideHooks& hooks)
{
	// Assigns into the one shared object, so a reference obtained earlier from Get sees the new
	// hooks. Nothing is merged: a hook left empty in `hooks` becomes empty here too, and wrappers
	// such as CurrentArea then give their fallback (-1).
	current() = hooks;
}

// The lambdas capture nothing and look up the world manager at each call, so the set can be built
// before a world exists and follows whichever one is current.
SkaterRideHooks SkaterRideHooks::FromApplication()
{
	SkaterRideHooks h;
	h.respawning = [] { return WorldManager::GetInstance() && WorldManager::GetInstance()->m_isRespawnSkater; };
	h.tutorialRespawn = [] { return WorldManager::GetInstance() && WorldManager::GetInstance()->m_isTutorialRespawn; };
	h.startRespawn = [] {
		if (WorldManager* world = WorldManager::GetInstance())
			world->startRespawn();
	};
	h.stopSpeedEffect = [] {
		if (WorldManager* world = WorldManager::GetInstance())
			world->StopSFXSpeedEffect();
	};
	h.slowMotion = [](float factor) { Application::GetInstance().SetSlowMotion(factor); };
	h.unlockTrophy = [](int id) { Application::GetInstance().UnlockTrophy(id); };
	h.balanceInvertY = [] { return Application::GetInstance().m_balanceInvertY; };
	h.controls = []() -> const CControlManager* { return Application::GetInstance().m_controlMan; };
	h.challengeGiverEffect = []() -> AnimatedWorldObject* {
		WorldManager* world = WorldManager::GetInstance();
		return world ? world->m_currentNPCFX : nullptr;
	};
	h.setGiverIcon = [](bool allDone) {
		WorldManager* world = WorldManager::GetInstance();
		if (world && world->m_currentNPCFX)
			world->m_currentNPCFX->SetIcon(allDone);
	};
	h.career = [] { return World::GetInstance().m_gameType == World::GAME_TYPE_CAREER; };
	h.currentArea = [] { return WorldManager::GetInstance() ? WorldManager::GetInstance()->m_currentAreaId : -1; };
	// Answers true without a world, unlike the other yes-or-no hooks, so code waiting for the fade
	// is not held up.
	h.fadeOutDone = [] { return !WorldManager::GetInstance() || WorldManager::GetInstance()->m_isFadeOutDone; };
	h.runWorldAutomat = [](const char* name) {
		if (WorldManager* world = WorldManager::GetInstance())
			world->RunWorldAutomat(name, true);
	};
	h.trophies = []() { return Application::GetInstance().m_trophy; };
	h.challengeCompletedForTrophy = [](int id) { Application::GetInstance().SetChallengeCompletedForTrophy(id); };
	h.trophyUnlocked = [](int id) {
		// The range test must come before the array read: -1 or MAX_TROPHY answers false without
		// touching the array.
		return id >= 0 && id < Application::MAX_TROPHY && Application::GetInstance().m_isTrophyUnlocked[id];
	};
	h.cutScenePlaying = [] { return WorldManager::GetInstance() && WorldManager::GetInstance()->m_isCutScenePlaying; };
	return h;
}
