// NPCFX: the challenge giver's place, its silhouette, character and icon.
#include "npc/NPCFX.h"

#include "effects/SceneNodeTraverseTools.h"
#include "npc/NPC.h"
#include "npc/NPCIcon.h"

#include "ISceneNode.h"

namespace
{
constexpr const char* EffectFile = "./fx_npc.bdae";
constexpr int BlendMs = 200;
// A negative bias moves the choice of mip level towards the larger images, which keeps the
// textures sharp at a distance.
constexpr float MipmapLodBias = -8.0f;
} // namespace

NPCFX::NPCFX()
    : AnimatedWorldObject(-1)
{
	Load(EffectFile, EffectFile);
	m_NPCSilhouetteNode = FindSceneNode("NPC_FX_silhouette");
	m_NPCRootNode = FindSceneNode("root");
	m_npcIcon = new NPCIcon();
	// If either the icon's model or the place to hang it is absent, the icon object still exists
	// but stays out of this scene tree.
	if (zaz::scene::ISceneNode* icon = m_npcIcon->GetSceneNode())
		if (zaz::scene::ISceneNode* parent = attachPoint())
		{
			parent->addChild(icon);
			icon->setVisible(true);
		}
	if (!m_rootSceneNode)
		return;
	NPC::MakeMasksAlphaTested(m_rootSceneNode);
	// The two named nodes are null when the model lacks them, so each is tested before its bias is
	// set.
	for (zaz::scene::ISceneNode* node : {m_rootSceneNode, m_NPCSilhouetteNode, m_NPCRootNode})
		if (node)
			SceneNodeTraverseTools::SetMipmapLodBias(node, MipmapLodBias);
}

NPCFX::~NPCFX()
{
	// The character is not touched: the world may have deleted it first. Either way the scene tree lets
	// go of its node (a deleted parent unlinks its children, a deleted character leaves its parent).
	delete m_npcIcon;
}

zaz::scene::ISceneNode* NPCFX::attachPoint() const { return m_NPCRootNode ? m_NPCRootNode : m_rootSceneNode; }

// Does nothing when the node already hangs there, so repeated calls don't add the same child
// again.
void NPCFX::attachCharacter()
{
	zaz::scene::ISceneNode* node = m_npc ? m_npc->GetSceneNode() : nullptr;
	zaz::scene::ISceneNode* parent = attachPoint();
	if (node && parent && node->getParent() != parent)
		parent->addChild(node);
}

// Removes the node just from this effect's own attach point; a character hung elsewhere in the
// scene stays where it is.
void NPCFX::detachCharacter()
{
	zaz::scene::ISceneNode* node = m_npc ? m_npc->GetSceneNode() : nullptr;
	if (node && attachPoint() && node->getParent() == attachPoint())
		node->remove();
}

void NPCFX::ShowFX(bool show)
{
	if (zaz::scene::ISceneNode* node = attachPoint())
		node->setVisible(show);
}

void NPCFX::SetNPC(NPC* character)
{
	// Must come before m_npc changes, because detachCharacter works on the character stored there.
	detachCharacter();
	m_npc = character;
	if (!m_npc)
		return;
	attachCharacter();
	m_npc->SetAnim("npc_wait_idle", true, BlendMs, 1.0f);
	if (zaz::scene::ISceneNode* node = m_npc->GetSceneNode())
		node->setVisible(false);
}

void NPCFX::ShowSilhouette(bool show)
{
	if (m_NPCSilhouetteNode)
	{
		// A call that repeats the silhouette's current state ends here and leaves the character's
		// node as it is. A model without a silhouette node skips this test, so the character is
		// switched on each call.
		if (m_NPCSilhouetteNode->isVisible() == show)
			return;
		m_NPCSilhouetteNode->setVisible(show);
	}
	zaz::scene::ISceneNode* node = m_npc ? m_npc->GetSceneNode() : nullptr;
	if (!node)
		return;
	if (show)
	{
		node->setVisible(false);
		detachCharacter();
		return;
	}
	attachCharacter();
	node->setVisible(true);
}

void NPCFX::playCharacterClip(const char* clip)
{
	if (m_npc)
		m_npc->SetAnim(clip, true, BlendMs, 1.0f);
}

// Talking and cheering share one waiting clip as their off state, so switching either off also
// ends the other.
void NPCFX::TalkingNPC(bool talking) { playCharacterClip(talking ? "npc_talk_idle" : "npc_wait_idle"); }

void NPCFX::CheeringNPC(bool cheering) { playCharacterClip(cheering ? "npc_cheer_idle" : "npc_wait_idle"); }

void NPCFX::SetIcon(bool completed)
{
	m_npcIcon->SetAnim(completed ? "challenge_accomplished" : "challenge_active", true, 1.0f);
}

void NPCFX::SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop)
{
	NPC::InstallQuietCallback(set, loop, this);
}
