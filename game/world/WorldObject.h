// WorldObject: the transform of an object placed in the level (position, rotation, scale, direction).
#ifndef GAME_WORLD_WORLD_OBJECT_H
#define GAME_WORLD_WORLD_OBJECT_H

#include "quaternion.h"
#include "vector3d.h"

// Keeps an object's placement as plain values; the fields are public, so they can also be written
// directly. Nothing links direction to rotation: changing one leaves the other as it was.
class WorldObject
{
public:
	virtual ~WorldObject() = default;

	const zaz::core::vector3df& GetPosition() const { return m_position; }
	const zaz::core::quaternion& GetRotation() const { return m_rotation; }
	const zaz::core::vector3df& GetScale() const { return m_scale; }
	const zaz::core::vector3df& GetDirection() const { return m_direction; }
	void SetDirection(const zaz::core::vector3df& direction) { m_direction = direction; }

	zaz::core::vector3df m_position{0.0f, 0.0f, 0.0f};
	zaz::core::quaternion m_rotation; // identity
	zaz::core::vector3df m_scale{1.0f, 1.0f, 1.0f};
	// Zero until set, so it is not a unit vector by default.
	zaz::core::vector3df m_direction{0.0f, 0.0f, 0.0f};
};

#endif
