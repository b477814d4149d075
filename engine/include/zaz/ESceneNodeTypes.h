// zaz::scene node-kind codes, culling kinds, option flags and animation flags shared by all scene nodes.
#ifndef ZAZ_E_SCENE_NODE_TYPES_H
#define ZAZ_E_SCENE_NODE_TYPES_H

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
//! Four characters packed with the first one in the lowest byte.
constexpr u32 makeNodeTypeCode(c8 a, c8 b, c8 c, c8 d)
{
	return u32(u8(a)) | (u32(u8(b)) << 8) | (u32(u8(c)) << 16) | (u32(u8(d)) << 24);
}

enum ESCENE_NODE_TYPE : u32
{
	ESNT_CUBE = makeNodeTypeCode('c', 'u', 'b', 'e'),
	ESNT_SPHERE = makeNodeTypeCode('s', 'p', 'h', 'r'),
	ESNT_TEXT = makeNodeTypeCode('t', 'e', 'x', 't'),
	ESNT_WATER_SURFACE = makeNodeTypeCode('w', 'a', 't', 'r'),
	ESNT_TERRAIN = makeNodeTypeCode('t', 'e', 'r', 'r'),
	ESNT_SKY_BOX = makeNodeTypeCode('s', 'k', 'y', '_'),
	ESNT_SHADOW_VOLUME = makeNodeTypeCode('s', 'h', 'd', 'w'),
	ESNT_OCT_TREE = makeNodeTypeCode('o', 'c', 't', 't'),
	ESNT_MESH = makeNodeTypeCode('m', 'e', 's', 'h'),
	ESNT_LIGHT = makeNodeTypeCode('l', 'g', 'h', 't'),
	ESNT_EMPTY = makeNodeTypeCode('e', 'm', 't', 'y'),
	ESNT_DUMMY_TRANSFORMATION = makeNodeTypeCode('d', 'm', 'm', 'y'),
	ESNT_CAMERA = makeNodeTypeCode('c', 'a', 'm', '_'),
	ESNT_BILLBOARD = makeNodeTypeCode('b', 'i', 'l', 'l'),
	ESNT_ANIMATED_MESH = makeNodeTypeCode('a', 'm', 's', 'h'),
	ESNT_PARTICLE_SYSTEM = makeNodeTypeCode('p', 't', 'c', 'l'),
	ESNT_MD3_SCENE_NODE = makeNodeTypeCode('m', 'd', '3', '_'),
	ESNT_CAMERA_MAYA = makeNodeTypeCode('c', 'a', 'm', 'M'),
	ESNT_CAMERA_FPS = makeNodeTypeCode('c', 'a', 'm', 'F'),
	ESNT_CAMERA_TARGET = makeNodeTypeCode('c', 'a', 'm', 'T'),
	ESNT_COLLADA_CAMERA = makeNodeTypeCode('d', 'a', 'e', 'c'),
	ESNT_COLLADA_MESH = makeNodeTypeCode('d', 'a', 'e', 'm'),
	ESNT_COLLADA_SKIN_MESH = makeNodeTypeCode('d', 'a', 'e', 's'),
	ESNT_COLLADA_MODULAR_SKIN_MESH = makeNodeTypeCode('d', 'a', 'e', 'M'),
	ESNT_COLLADA_NODE = makeNodeTypeCode('d', 'a', 'e', 'n'),
	ESNT_COLLADA_ROOT = makeNodeTypeCode('d', 'a', 'e', 'r'),
	ESNT_COLLADA_PARTICLE_SYSTEM = makeNodeTypeCode('d', 'a', 'e', 'p'),
	ESNT_COLLADA_FORCE = makeNodeTypeCode('d', 'a', 'e', 'f'),
	ESNT_SCENE_MANAGER = makeNodeTypeCode('s', 'm', 'g', 'r'),
	ESNT_BATCH_SCENE_NODE = makeNodeTypeCode('b', 'a', 's', 'n'),
	ESNT_BATCH_GRID_SCENE_NODE = makeNodeTypeCode('b', 'g', 's', 'n'),
	ESNT_UNKNOWN = makeNodeTypeCode('u', 'n', 'k', 'n'),
	ESNT_ANY = makeNodeTypeCode('a', 'n', 'y', '_')
};

enum E_CULLING_TYPE : u32
{
	EAC_OFF = 0,
	EAC_BOX = 1,
	EAC_FRUSTUM_BOX = 2,
	EAC_FRUSTUM_SPHERE = 4,
	EAC_FRUSTUM_BOX_3 = 8
};

enum E_OPTION_FLAG : u32
{
	EOF_DISABLE_ONANIMATE = 1
};

//! Parts of a node's placement driven by animation tracks (the low bits of its flags word).
enum ESCENE_NODE_ANIMATION_FLAG : u32
{
	ESNAF_SCALE = 0x01,
	ESNAF_ROTATION = 0x02,
	ESNAF_POSITION = 0x04
};

//! The rest of a node's flags word.
enum ESCENE_NODE_FLAG : u32
{
	ESNF_SCALE_CHANGED = 0x08,
	ESNF_ROTATION_CHANGED = 0x10,
	ESNF_POSITION_CHANGED = 0x20,
	ESNF_ABSOLUTE_CHANGED = 0x40,
	ESNF_PARENT_CHANGED = 0x80,
	ESNF_DEBUG_OBJECT = 0x100,
	ESNF_BOX_STALE = 0x200
};

enum ESCENE_NODE_ANIMATOR_TYPE : u32
{
	ESNAT_FLY_CIRCLE = 0,
	ESNAT_FLY_STRAIGHT,
	ESNAT_FOLLOW_SPLINE,
	ESNAT_ROTATION,
	ESNAT_TEXTURE,
	ESNAT_DELETION,
	ESNAT_COLLISION_RESPONSE,
	ESNAT_CAMERA_FPS,
	ESNAT_CAMERA_MAYA,
	ESNAT_COUNT,
	ESNAT_UNKNOWN,
	ESNAT_FORCE_32_BIT = 0x7fffffff
};

//! Render passes a node registers for; the scene manager draws them in this order.
enum E_SCENE_NODE_RENDER_PASS : u32
{
	ESNRP_CAMERA = 0,
	ESNRP_LIGHT,
	ESNRP_SKY_BOX,
	ESNRP_AUTOMATIC,
	ESNRP_SOLID,
	ESNRP_SHADOW,
	ESNRP_TRANSPARENT,
	ESNRP_COUNT
};

//! The layer a node registers with to be ordered by its own rendering layer.
constexpr s32 NODE_OWN_LAYER = 0x7FFFFFFF;
} // namespace scene
} // namespace zaz

#endif
