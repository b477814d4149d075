// SkaterRideHooks: what grinds, balance, tricks and clips ask of the running world and application (the
// respawn state and start, slow motion, the speed effect, the balance inversion setting, the player's
// controls), replaceable as a whole in tests.
#ifndef GAME_SKATE_SKATER_RIDE_HOOKS_H
#define GAME_SKATE_SKATER_RIDE_HOOKS_H

#include <functional>

class AnimatedWorldObject;
class CControlManager;

struct SkaterRideHooks
{
	//! The world respawns the skater now, and whether that respawn is the tutorial's.
	std::function<bool()> respawning;
	std::function<bool()> tutorialRespawn;
	//! Starts the fade to a respawn.
	std::function<void()> startRespawn;
	//! Stops the speed effect of the camera.
	std::function<void()> stopSpeedEffect;
	//! Slows the game down by a factor (1 is normal speed).
	std::function<void(float)> slowMotion;
	//! The player's setting that inverts the balance of manuals and lips (1 or -1).
	std::function<int()> balanceInvertY;
	//! The player's controls; null: nothing is pressed or held.
	std::function<const CControlManager*()> controls;
	//! Unlocks a trophy (nothing when it is unlocked already).
	std::function<void(int)> unlockTrophy;
	//! The effect of the challenge giver the skater stands at; null when none.
	std::function<AnimatedWorldObject*()> challengeGiverEffect;
	//! The current challenge giver's icon: all of its challenges done, or some left.
	std::function<void(bool allDone)> setGiverIcon;
	//! The run is a career (challenges exist only there).
	std::function<bool()> career;
	//! The area the world streams around the skater now; -1 without a world.
	std::function<int()> currentArea;
	//! The world's fade to black has ended (true without a world).
	std::function<bool()> fadeOutDone;
	//! Runs a world automaton by resource name.
	std::function<void(const char*)> runWorldAutomat;
	//! The trophy counters; null: no trophy follows the skater's feats.
	std::function<class Trophy*()> trophies;
	//! Records a won challenge for the difficulty trophies.
	std::function<void(int challengeId)> challengeCompletedForTrophy;
	//! The trophy is unlocked already (its hooks are then not called).
	std::function<bool(int)> trophyUnlocked;
	//! A camera animation plays the world as a cut scene.
	std::function<bool()> cutScenePlaying;

	//! The hooks in use; by default the running world's and application's.
	static const SkaterRideHooks& Get();
	static void Set(const SkaterRideHooks& hooks);
	static SkaterRideHooks FromApplication();

	bool IsRespawning() const { return respawning && respawning() && !(tutorialRespawn && tutorialRespawn()); }
	void StartRespawn() const
	{
		if (startRespawn)
			startRespawn();
	}
	void StopSpeedEffect() const
	{
		if (stopSpeedEffect)
			stopSpeedEffect();
	}
	void SlowMotion(float factor) const
	{
		if (slowMotion)
			slowMotion(factor);
	}
	void UnlockTrophy(int id) const
	{
		if (unlockTrophy)
			unlockTrophy(id);
	}
	bool IsCareer() const { return career && career(); }
	bool CutScenePlaying() const { return cutScenePlaying && cutScenePlaying(); }
	int CurrentArea() const { return currentArea ? currentArea() : -1; }
	bool FadeOutDone() const { return !fadeOutDone || fadeOutDone(); }
	void RunWorldAutomat(const char* name) const
	{
		if (runWorldAutomat)
			runWorldAutomat(name);
	}
	class Trophy* Trophies() const { return trophies ? trophies() : nullptr; }
	bool TrophyUnlocked(int id) const { return trophyUnlocked && trophyUnlocked(id); }
	int BalanceInvertY() const { return balanceInvertY ? balanceInvertY() : 1; }
	const CControlManager* Controls() const { return controls ? controls() : nullptr; }
	AnimatedWorldObject* ChallengeGiverEffect() const { return challengeGiverEffect ? challengeGiverEffect() : nullptr; }
};

#endif
