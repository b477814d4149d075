// LevelObject: an object placed in the level, a transform plus one scene subtree built from a .bdae file.
#include "world/LevelObject.h"

#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"
#include "world/ObjectMapScanner.h"

#include "ISceneNode.h"
#include "collada/CColladaDatabase.h"
#include "zazMath.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

using zaz::core::quaternion;
using zaz::core::vector3df;

// Holds an object's name, flags and transform in its own fields, plus at most one scene subtree
// that it owns. The two Load overloads work apart: one builds the subtree from a model file, the
// other fills the fields from a record. Init also fills only fields. The setters store the value
// first and then pass it to the root node if there is one, so a value taken from a record or a
// pose reaches the scene in this code only through a setter call.
LevelObject::LevelObject(int type)
	: m_type(type)
{
}

LevelObject::~LevelObject()
{
	releaseSceneNode();
}

// The object's own reference is dropped last, because the animator calls after remove() still need
// a live node. Clearing the pointer makes a repeated call do nothing, so both the destructor and a
// new load can call this.
void LevelObject::releaseSceneNode()
{
	if (!m_rootSceneNode)
		return;
	m_rootSceneNode->remove();
	m_rootSceneNode->removeBindedAnimators();
	m_rootSceneNode->removeAnimators();
	m_rootSceneNode->drop();
	m_rootSceneNode = nullptr;
}

zaz::scene::ISceneNode* LevelObject::Load(const char* model)
{
	// Intended: wrong result: a second load would leave the first scene in the graph and never release it.
	releaseSceneNode();
	if (!model || !*model)
		return nullptr;
	m_rootSceneNode = zaz::collada::CColladaDatabase::constructScene(model, nullptr);
	if (!m_rootSceneNode)
	{
		char line[512];
		std::snprintf(line, sizeof(line), "Level object: the scene %s cannot be built", model);
		Logs::warning(line);
	}
	return m_rootSceneNode;
}

void LevelObject::copyName(char* field, int capacity, const std::string& text, const char* what)
{
	std::snprintf(field, static_cast<size_t>(capacity), "%s", text.c_str());
	// The terminator takes one byte: with a capacity of 32, a text of 31 characters fits and one
	// of 32 loses its last character.
	if (text.size() >= static_cast<size_t>(capacity))
	{
		char line[512];
		std::snprintf(line, sizeof(line), "Level object: %s \"%.200s\" is longer than %d bytes and was cut", what,
			text.c_str(), capacity - 1);
		Logs::warning(line);
	}
}

quaternion LevelObject::QuaternionFromDegrees(const vector3df& degrees)
{
	return quaternion(degrees.X * zaz::core::DEGTORAD, degrees.Y * zaz::core::DEGTORAD, degrees.Z * zaz::core::DEGTORAD);
}

void LevelObject::Load(const Structs::GameObjectBasic& data)
{
	copyName(m_name, NAME_CAPACITY, data.name, "name");
	m_flags = m_initialFlags = data.flags;
	m_position = vector3df(static_cast<float>(data.position.x), static_cast<float>(data.position.y),
		static_cast<float>(data.position.z));
	// Percent becomes a factor: a scaling of 150 gives 1.5.
	m_scale = vector3df(data.scaling.x * 0.01f, data.scaling.y * 0.01f, data.scaling.z * 0.01f);
	// Angles of (180, -180, 30) are rewritten below to (0, 0, 210); taking the absolute value lets
	// a half turn of either sign match.
	vector3df rotation(static_cast<float>(data.rotation.x), static_cast<float>(data.rotation.y),
		static_cast<float>(data.rotation.z));
	// Half turns about both X and Y are the same orientation as a half turn about Z.
	if (std::abs(data.rotation.x) == 180 && std::abs(data.rotation.y) == 180)
		rotation = vector3df(0.0f, 0.0f, rotation.Z + 180.0f);
	m_rotation = QuaternionFromDegrees(rotation);
	copyName(m_bdae, MODEL_CAPACITY, data.mesh, "model file name");
}

void LevelObject::Update(int)
{
	// Keeps the position as it is at this call, so a move made afterwards can be compared with
	// where the object stood before.
	m_oldPos = m_position;
}

void LevelObject::Init(const char* filename, const char* name)
{
	if (!filename || !name)
		return;
	const int prsType = ObjectMapScanner::GameObjectType("PRS");
	ObjectMapScanner map(filename);
	while (map.Next())
	{
		if (map.PeekType() != prsType)
			continue;
		Structs::PRS pose;
		// A pose record that cannot be read ends the whole search, leaving the fields as they
		// were.
		if (!ObjectMapScanner::ReadPRS(map.Reader(), pose))
			return;
		if (strcasecmp(pose.name.c_str(), name) == 0)
		{
			m_position = vector3df(pose.position.x, pose.position.y, pose.position.z);
			m_pitch = pose.pitch;
			m_roll = pose.roll;
			m_yaw = pose.yaw;
			return;
		}
	}
}

void LevelObject::SetPosition(const vector3df& position)
{
	m_position = position;
	if (!m_rootSceneNode)
		return;
	m_rootSceneNode->setPosition(position);
	m_rootSceneNode->updateAbsolutePosition(false);
}

void LevelObject::SetScale(const vector3df& scale)
{
	m_scale = scale;
	if (!m_rootSceneNode)
		return;
	m_rootSceneNode->setScale(scale);
	m_rootSceneNode->updateAbsolutePosition(false);
}

void LevelObject::SetRotation(const vector3df& rotationDegrees)
{
	m_rotation = QuaternionFromDegrees(rotationDegrees);
	if (!m_rootSceneNode)
		return;
	m_rootSceneNode->setRotation(m_rotation);
	m_rootSceneNode->updateAbsolutePosition(false);
}

bool LevelObject::IsVisible() const
{
	return m_rootSceneNode && m_rootSceneNode->isVisible();
}

void LevelObject::SetFlipX(zaz::scene::ISceneNode* root, bool flip)
{
	if (!root)
		return;
	SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_BACK_FACE_CULLING, !flip);
	SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_FRONT_FACE_CULLING, flip);
	// A negative X scale reverses the winding of the triangles, which is why the culled side
	// changes with it. The sign is tested first, so repeating a call does not mirror back:
	// flipping 2 gives -2, and flipping again keeps -2.
	zaz::core::vector3df scale = root->getScale();
	if ((flip && scale.X > 0.0f) || (!flip && scale.X < 0.0f))
		scale.X = -scale.X;
	root->setScale(scale);
}
