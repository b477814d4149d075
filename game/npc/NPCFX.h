// NPCFX: the effect at a challenge giver's place: a ground effect with a skater's silhouette that gives
// way to the character when the player comes near, and the icon above it.
#ifndef GAME_NPC_NPCFX_H
#define GAME_NPC_NPCFX_H

#include "world/AnimatedWorldObject.h"

class NPC;
class NPCIcon;

//! The silhouette and the attached character are never shown together.
class NPCFX : public AnimatedWorldObject
{
public:
	//! "./fx_npc.bdae", model and clips, with the icon hung below its node "root".
	NPCFX();
	//! Deletes the icon; characters and effects may be deleted in either order.
	~NPCFX() override;

	//! Shows or hides the effect with its icon and attached character.
	void ShowFX(bool show);
	//! Attaches character (detaching the one before), hidden and idling; null only detaches.
	void SetNPC(NPC* character);
	//! Shows the silhouette with the character taken away, or the character in its place.
	void ShowSilhouette(bool show);
	void TalkingNPC(bool talking);
	void CheeringNPC(bool cheering);
	//! The icon's clip: accomplished, or a challenge still to take.
	void SetIcon(bool completed);
	void SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop) override;

	zaz::scene::ISceneNode* m_NPCSilhouetteNode = nullptr;
	zaz::scene::ISceneNode* m_NPCRootNode = nullptr;
	NPC* m_npc = nullptr;
	NPCIcon* m_npcIcon = nullptr;

private:
	//! Where the icon and the character hang: the node "root", else the model's root.
	zaz::scene::ISceneNode* attachPoint() const;
	void attachCharacter();
	void detachCharacter();
	void playCharacterClip(const char* clip);
};

#endif
