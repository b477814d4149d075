// SubSpinMenuFramework: one equipment carousel: every model of an element library loaded, their lock marks
// found, and a SpinMenu turning them, with the settled item reported once per change.
#include "menus/SubSpinMenuFramework.h"

#include "effects/SceneNodeTraverseTools.h"
#include "menus/SpinMenu.h"
#include "menus/SpinMenuDescriptor.h"
#include "world/SimpleAnimatedObjectDescriptorArray.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/WorldSceneTools.h"

#include "ISceneNode.h"

// Fills parallel arrays indexed by element, then hands raw pointers into two of them to a
// SpinMenu, which hangs the scene nodes on its wheel. Each update runs the wheel first and then
// compares its settled item with the last one reported here. The elements stay owned by this
// class, while the wheel only borrows their nodes.
SubSpinMenuFramework::SubSpinMenuFramework(const char* descriptionFile, const char* libraryFile)
{
	const SimpleAnimatedObjectDescriptorArray library(libraryFile);
	const SpinMenuDescriptor description(descriptionFile);
	m_numCarousselAttachNodes = static_cast<unsigned>(description.numNodes);
	m_rectElementCarroussel =
		zaz::core::rect<int>(description.screenX0, description.screenY0, description.screenX1, description.screenY1);
	m_numElements = library.m_num;
	// Sized before SpinMenu takes data() pointers; resizing the node or arrangement vector later
	// would leave it with dangling ones.
	m_elements.assign(m_numElements, nullptr);
	m_elementSceneNode.assign(m_numElements, nullptr);
	m_arrangementMap.assign(m_numElements, 0);
	m_lockNode.assign(m_numElements, nullptr);
	for (unsigned i = 0; i < m_numElements; ++i)
	{
		m_arrangementMap[i] = i;
		const SimpleAnimatedObjectDescriptor* entry = library.Get(static_cast<int>(i));
		loadElement(i, entry->meshFileName.c_str(), entry->animFileName.c_str());
	}
	m_spinMenu = new SpinMenu(descriptionFile, m_elementSceneNode.data(), m_arrangementMap.data(), m_numElements);
	m_currentElement = m_spinMenu->m_currentItem;
}

void SubSpinMenuFramework::loadElement(unsigned index, const char* mesh, const char* anim)
{
	SimpleAnimatedWorldObject* element = new SimpleAnimatedWorldObject(-1);
	m_elements[index] = element;
	element->Load(mesh, anim);
	zaz::scene::ISceneNode* root = element->GetSceneNode();
	m_elementSceneNode[index] = root;
	// The null entry stays in the array, and the wheel leaves that slot empty.
	if (root == nullptr)
		return;
	// The models are lit by their textures alone; parts keyed "mask" are cut out by their alpha.
	SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_LIGHTING, false);
	m_lockNode[index] = SceneNodeTraverseTools::FindSceneNode(root, "lock");
	SceneNodeTraverseTools::SetMipmapLodBias(root, -1.0f);
	std::vector<zaz::scene::ISceneNode*> nodes;
	WorldSceneTools::CollectTree(root, nodes);
	for (zaz::scene::ISceneNode* node : nodes)
		if (WorldSceneTools::HasLine(node, "mask"))
			SceneNodeTraverseTools::SetMaterialType(node, zaz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
}

SubSpinMenuFramework::~SubSpinMenuFramework()
{
	// The wheel goes first, because its destructor detaches the element nodes through the borrowed
	// array.
	delete m_spinMenu;
	for (SimpleAnimatedWorldObject* element : m_elements)
		delete element;
}

void SubSpinMenuFramework::Update()
{
	m_spinMenu->Update();
	m_isCurrentItemChanged = false;
	// A fling can settle one step and start the next within the same update, so passing from 2
	// through 3 to 4 reports only 4.
	if (m_currentElement != m_spinMenu->m_currentItem && m_spinMenu->m_rotation == SpinMenu::ROTATION_NONE)
	{
		m_currentElement = m_spinMenu->m_currentItem;
		m_isCurrentItemChanged = true;
	}
}

void SubSpinMenuFramework::SetCurrentItem(unsigned position)
{
	const unsigned p = position < m_numElements ? position : 0;
	m_spinMenu->m_tempItem = p;
	m_spinMenu->m_currentItem = p;
	// Stay copies m_tempItem into m_currentItem but moves no models, so the slots are refreshed
	// separately, which also picks up a rewritten arrangement.
	m_spinMenu->Stay();
	m_spinMenu->UpdateWheelState();
	// Matching the wheel here keeps the next Update from reporting a change.
	m_currentElement = p;
}
