// Skateboard: the board model beside the skater: its stance and facing, and the equipment textures.
#include "skate/Skateboard.h"

#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterServices.h"
#include "effects/SceneNodeTraverseTools.h"
#include "world/SimpleAnimatedObjectDescriptorArray.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "ISceneNode.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "collada/CSceneNodeAnimatorSet.h"

#include <cmath>
#include <cstring>

namespace
{
const char* const s_libraries[Skateboard::PART_COUNT] = {SkateInventoryConfiguration::DECK_LIBRARY_FILE,
	SkateInventoryConfiguration::TRUCK_LIBRARY_FILE, SkateInventoryConfiguration::WHEEL_LIBRARY_FILE};
const float HALF_DEGREE_IN_RADIANS = 0.008726646f;

//! The board's clip ends drive nothing.
void ignoreClipEnd(zaz::scene::ITimelineController*, void*) {}

//! The engine keeps texture names in lower case; the part names are compared without regard to case.
bool nameContains(const zaz::video::ITexture* texture, const char* part)
{
	return strcasestr(texture->getName().c_str(), part) != nullptr;
}
} // namespace

const char* const Skateboard::DEFAULT_TEXTURES[PART_COUNT] = {
	"skateboard_dak_deck.tga", "skateboard_dak_trucks.tga", "skateboard_dak_wheels.tga"};

Skateboard::Skateboard()
	: AnimatedWorldObject(-1)
{
	Load(MODEL_FILE, ANIMATION_FILE);
	m_skateboardRegularNode = FindSceneNode("skateboard");
	m_skateboardGoofyNode = FindSceneNode("skateboard_goofy");
	m_skateboardRootNode = FindSceneNode("root");
}

Skateboard::~Skateboard()
{
	FreeTexture();
}

void Skateboard::ShowStance(zaz::scene::ISceneNode* regular, zaz::scene::ISceneNode* goofy,
	zaz::scene::ISceneNode* root, bool isGoofy)
{
	regular->setVisible(!isGoofy);
	goofy->setVisible(isGoofy);
	SimpleAnimatedWorldObject::SetFlipX(root, isGoofy);
}

void Skateboard::TurnRoot(zaz::scene::ISceneNode* root, float degrees)
{
	const float half = degrees * HALF_DEGREE_IN_RADIANS;
	zaz::core::quaternion turn(0.0f, 0.0f, std::sin(half), std::cos(half));
	const float length2 = turn.X * turn.X + turn.Y * turn.Y + turn.Z * turn.Z + turn.W * turn.W;
	if (length2 != 1.0f)
		turn.normalize();
	root->setRotation(turn);
}

void Skateboard::ChangeGoofiness()
{
	m_isGoofy = !m_isGoofy;
	if (HasStanceNodes())
		ShowStance(m_skateboardRegularNode, m_skateboardGoofyNode, m_skateboardRootNode, m_isGoofy);
}

void Skateboard::ChangeFacing()
{
	ChangeGoofiness();
	m_facingDeg = std::fmod(m_facingDeg + 180.0f, 360.0f);
	if (HasStanceNodes())
		TurnRoot(m_skateboardRootNode, m_facingDeg);
}

bool Skateboard::ReplaceTexture(int idDeck, int idTruck, int idWheel)
{
	zaz::video::IVideoDriver* driver = SkaterServices::Get().VideoDriver();
	if (!driver)
		return false;
	const int ids[PART_COUNT] = {idDeck, idTruck, idWheel};
	bool all = true;
	for (int part = DECK; part < PART_COUNT; ++part)
	{
		const SimpleAnimatedObjectDescriptorArray library(s_libraries[part]);
		const SimpleAnimatedObjectDescriptor* item = library.Get(ids[part]);
		if (!item)
		{
			all = false;
			continue;
		}
		// The model already wears its part's default picture: loading it again by its bare name would
		// make a second texture of the same file.
		if (strcasestr(item->extraInfo1.c_str(), DEFAULT_TEXTURES[part]))
			continue;
		zaz::video::ITexture* texture = driver->getTexture(item->extraInfo1.c_str());
		if (!texture)
		{
			all = false;
			continue;
		}
		if (!m_defaultTexture[part])
			m_defaultTexture[part] = findTexture(m_skateboardRootNode, DEFAULT_TEXTURES[part]);
		// Intended: wrong result: a second dressing without FreeTexture looked for the default name, which the model no longer
		// carried, and left the board in its old parts.
		const char* onModel = m_skateboardTexture[part] ? m_skateboardTexture[part]->getName().c_str()
		                                                : DEFAULT_TEXTURES[part];
		SceneNodeTraverseTools::ReplaceTexture(m_skateboardRootNode, onModel, texture);
		m_skateboardTexture[part] = texture;
	}
	return all;
}

void Skateboard::FreeTexture()
{
	zaz::video::IVideoDriver* driver = SkaterServices::Get().VideoDriver();
	for (int part = DECK; part < PART_COUNT; ++part)
	{
		zaz::video::ITexture* texture = m_skateboardTexture[part];
		if (!texture)
			continue;
		m_skateboardTexture[part] = nullptr;
		if (!driver)
			continue;
		// Intended: wrong result: the bare default name could load a second copy, or none, in place of the model's own picture.
		zaz::video::ITexture* original =
			m_defaultTexture[part] ? m_defaultTexture[part] : driver->getTexture(DEFAULT_TEXTURES[part]);
		SceneNodeTraverseTools::ReplaceTexture(m_skateboardRootNode, texture->getName().c_str(), original);
		// Intended: crash: one texture worn by two parts was released from the driver twice.
		if (!nameContains(texture, DEFAULT_TEXTURES[part]) && !heldByLaterPart(part, texture))
			driver->removeTexture(texture);
	}
}

zaz::video::ITexture* Skateboard::findTexture(zaz::scene::ISceneNode* node, const char* part)
{
	if (!node)
		return nullptr;
	for (zaz::u32 i = 0; i < node->getMaterialCount(); ++i)
		if (const zaz::video::SMaterial* material = node->getMaterial(i))
			for (zaz::u32 layer = 0; layer < zaz::video::MATERIAL_MAX_TEXTURES && material->getTexture(layer); ++layer)
				if (nameContains(material->getTexture(layer), part))
					return material->getTexture(layer);
	for (zaz::scene::ISceneNode* child : node->getChildren())
		if (zaz::video::ITexture* found = findTexture(child, part))
			return found;
	return nullptr;
}

bool Skateboard::heldByLaterPart(int part, const zaz::video::ITexture* texture) const
{
	for (int later = part + 1; later < PART_COUNT; ++later)
		if (m_skateboardTexture[later] == texture)
			return true;
	return false;
}

void Skateboard::SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop)
{
	zaz::scene::ITimelineController* timeline = GetTimeline(set);
	if (!timeline)
		return;
	timeline->setLoop(loop);
	timeline->m_FxCallback = ignoreClipEnd;
	timeline->m_pCallbackData = this;
}
