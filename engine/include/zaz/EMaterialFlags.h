// zaz::video::E_MATERIAL_FLAG: the render switches of a material.
#ifndef ZAZ_E_MATERIAL_FLAGS_H
#define ZAZ_E_MATERIAL_FLAGS_H

namespace zaz
{
namespace video
{
//! Each switch is one bit of SMaterial::RenderFlags, except EMF_PER_VERTEX_MATERIAL_COLOR, which lives in
//! bit 0 of SMaterial::HashValue (RenderFlags bit 2 is the derived diffuse-batchable bit instead).
//! The critical switches (inside EMF_CRITICAL_MASK) are part of the hash's type part.
enum E_MATERIAL_FLAG
{
	EMF_GOURAUD_SHADING = 1,
	EMF_LIGHTING = 2,
	EMF_PER_VERTEX_MATERIAL_COLOR = 4,
	EMF_NORMALIZE_NORMALS = 8,
	EMF_FOG_ENABLE = 16,
	EMF_WIREFRAME = 32,
	EMF_POINTCLOUD = 64,
	EMF_ZBUFFER = 128,
	EMF_ZWRITE_ENABLE = 256,
	//! Front faces are those wound counter-clockwise as seen; back-face culling is on by default.
	EMF_BACK_FACE_CULLING = 512,
	EMF_FRONT_FACE_CULLING = 1024,
	EMF_2D_USE_VERTEX_ALPHA = 2048,
	EMF_2D_USE_TEXTURE_ALPHA = 4096,

	EMF_LAST_CRITICAL_FLAG = 16,
	EMF_CRITICAL_MASK = 31,
	EMF_LAST_MATERIAL_FLAG = 4096
};

//! Depth comparison, held in bits 0 to 2 of SMaterial::Funcs.
enum E_COMPARE_FUNC
{
	ECFN_NEVER = 0,
	ECFN_LESS,
	ECFN_EQUAL,
	ECFN_LEQUAL,
	ECFN_GREATER,
	ECFN_NOTEQUAL,
	ECFN_GEQUAL,
	ECFN_ALWAYS
};
} // namespace video
} // namespace zaz

#endif
