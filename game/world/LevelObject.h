// LevelObject: an object placed in the level, a transform plus one scene subtree built from a .bdae file.
#ifndef GAME_WORLD_LEVEL_OBJECT_H
#define GAME_WORLD_LEVEL_OBJECT_H

#include "world/LevelRecords.h"
#include "world/WorldObject.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
class ICameraSceneNode;
} // namespace scene
} // namespace zaz

class LevelObject : public WorldObject
{
public:
	static constexpr int NAME_CAPACITY = 32;  // with the terminator
	static constexpr int MODEL_CAPACITY = 64; // with the terminator

	explicit LevelObject(int type);
	//! Detaches the scene subtree from the scene graph and lets go of it.
	~LevelObject() override;

	//! Builds the scene of the .bdae file `model` and keeps it as the root node (replacing any
	//! earlier one); null when the file cannot be built.
	zaz::scene::ISceneNode* Load(const char* model);
	//! Identity and transform from a basic object record; the scene node is not touched.
	virtual void Load(const Structs::GameObjectBasic& data);
	virtual void LoadVisual() {}
	virtual void Update(int dt);

	//! Position and orientation from the first pose record named `name` (letter case ignored) in the
	//! object map `filename`; nothing changes when no record has the name or the file is unreadable.
	//! The scene node is not moved: the caller applies the pose.
	void Init(const char* filename, const char* name);

	void SetPosition(const zaz::core::vector3df& position);
	void SetScale(const zaz::core::vector3df& scale);
	//! Euler angles in degrees about X, Y and Z.
	void SetRotation(const zaz::core::vector3df& rotationDegrees);

	bool IsVisible() const;
	//! Mirrors a model along X (culling switched to the front faces when mirrored); both animated kinds use it.
	static void SetFlipX(zaz::scene::ISceneNode* root, bool flip);
	zaz::scene::ISceneNode* GetSceneNode() const { return m_rootSceneNode; }
	const zaz::core::vector3df& GetSpeed() const { return m_speed; }
	int GetLOD(zaz::scene::ICameraSceneNode*) const { return 1; }
	void UpdateLOD(zaz::scene::ICameraSceneNode*) {}

	int GetType() const { return m_type; }
	const char* GetName() const { return m_name; }
	const char* getBDAE() const { return m_bdae; }
	int GetFlags() const { return m_flags; }
	int GetInitialFlags() const { return m_initialFlags; }
	void SetFlags(int flags) { m_flags = flags; }

	//! The rotation of Euler angles in degrees, as the engine's quaternion builds it.
	static zaz::core::quaternion QuaternionFromDegrees(const zaz::core::vector3df& degrees);

protected:
	//! Copies `text` into a field of `capacity` bytes, cut with a log line when it does not fit.
	static void copyName(char* field, int capacity, const std::string& text, const char* what);
	void releaseSceneNode();

public:
	zaz::scene::ISceneNode* m_rootSceneNode = nullptr;
	int m_type;
	char m_name[NAME_CAPACITY] = {};
	int m_initialFlags = 0;
	int m_flags = 0;
	int m_metatype = -1;
	zaz::core::vector3df m_oldPos{0.0f, 0.0f, 0.0f};
	zaz::core::vector3df m_speed{0.0f, 0.0f, 0.0f};
	char m_bdae[MODEL_CAPACITY] = {};
	float m_yaw = 0.0f, m_pitch = 0.0f, m_roll = 0.0f; // degrees, from a pose record
};

#endif
