// NPCIcon: the challenge giver's icon model.
#include "npc/NPCIcon.h"

NPCIcon::NPCIcon()
    : SimpleAnimatedWorldObject(-1)
{
	Load("./fx_npc_logo.bdae", "./fx_npc_logo.bdae");
	m_IconRootNode = FindSceneNode("root");
}
