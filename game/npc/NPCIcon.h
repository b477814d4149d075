// NPCIcon: the floating icon over a challenge giver's place, telling whether a challenge is left.
#ifndef GAME_NPC_NPC_ICON_H
#define GAME_NPC_NPC_ICON_H

#include "world/SimpleAnimatedWorldObject.h"

class NPCIcon : public SimpleAnimatedWorldObject
{
public:
	//! "./fx_npc_logo.bdae", model and clips.
	NPCIcon();
	~NPCIcon() override = default;

	//! The model's node "root", or null.
	zaz::scene::ISceneNode* m_IconRootNode = nullptr;
};

#endif
