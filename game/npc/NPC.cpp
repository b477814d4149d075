// NPC: the challenge giver's character model.
#include "npc/NPC.h"

#include "core/Application.h"
#include "core/SceneTreeWalk.h"
#include "core/TraverseFunctionCollect.h"
#include "effects/SceneNodeTraverseTools.h"

#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "zazDevice.h"

namespace
{
// Holds the clips alone; the model comes from the constructor's argument, so different character
// files share this one set of animations.
constexpr const char* CharacterClips = "./ANIM_SKATER_NPC.bdae";

// Null when the application has no device yet, so callers test the result before they use it.
zaz::video::IVideoDriver* applicationDriver()
{
	zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device ? device->getVideoDriver() : nullptr;
}
} // namespace

NPC::NPC(const char* modelFile)
    : AnimatedWorldObject(-1)
{
	// The character is seen from afar only: its textures do without mip-maps.
	zaz::video::IVideoDriver* driver = applicationDriver();
	// Remembers the option's value before it is changed. Without a driver this is false and goes
	// unused, since both setOption calls are guarded by the same test.
	const bool mipMaps = driver && driver->getOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS);
	if (driver)
		driver->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	Load(modelFile, CharacterClips);
	// Restored ahead of the early return below, so a model that fails to load doesn't leave
	// mip-maps switched off for textures made later.
	if (driver)
		driver->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, mipMaps);
	if (!m_rootSceneNode)
		return;
	if (zaz::scene::ISceneNode* goofy = FindSceneNode("skater_goofy"))
		goofy->setVisible(false);
	MakeMasksAlphaTested(m_rootSceneNode);
}

void NPC::MakeMasksAlphaTested(zaz::scene::ISceneNode* root)
{
	// The count passed to the condition must match the length of this array.
	const char* keys[] = {"mask"};
	TraverseFunctionCollect::CollectConditionUserPropertyContains condition(keys, 1);
	zaz::core::list<zaz::scene::ISceneNode*> masks;
	TraverseFunctionCollect collect(&masks, &condition);
	// The walk just fills the list; materials are changed in a second pass over the collected
	// nodes.
	TraverseTree(root, &collect);
	for (zaz::scene::ISceneNode* node : masks)
		SceneNodeTraverseTools::SetMaterialType(node, zaz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
}

// Static so that NPCFX can share it for its own clips. The owner is handed to the callback as its
// data, and the callback ignores it.
void NPC::InstallQuietCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop, void* owner)
{
	zaz::scene::ITimelineController* timeline = GetTimeline(set);
	if (!timeline)
		return;
	timeline->setLoop(loop);
	timeline->m_FxCallback = AnimationTransitionCallback;
	timeline->m_pCallbackData = owner;
}

void NPC::SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop)
{
	InstallQuietCallback(set, loop, this);
}

void NPC::AnimationTransitionCallback(zaz::scene::ITimelineController*, void*) {}
