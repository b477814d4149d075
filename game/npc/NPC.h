// NPC: a challenge giver's character, a skater model that idles, talks and cheers.
#ifndef GAME_NPC_NPC_H
#define GAME_NPC_NPC_H

#include "world/AnimatedWorldObject.h"

class NPC : public AnimatedWorldObject
{
public:
	//! The character of modelFile with the clips of "./ANIM_SKATER_NPC.bdae"; its textures are made
	//! without mip-maps, its goofy-stance model is hidden and its "mask" parts are alpha-tested.
	explicit NPC(const char* modelFile);
	~NPC() override = default;

	//! Loops the set's clip (or not) with a callback that does nothing at its end.
	void SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop) override;

	//! Sets the alpha-tested material on every node below root whose user properties have a "mask" line.
	static void MakeMasksAlphaTested(zaz::scene::ISceneNode* root);
	//! Installs an end-of-clip callback that does nothing on the set's timeline, looping or not.
	static void InstallQuietCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop, void* owner);

private:
	static void AnimationTransitionCallback(zaz::scene::ITimelineController* timeline, void* data);
};

#endif
