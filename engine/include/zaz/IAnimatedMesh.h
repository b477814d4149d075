// zaz::scene::IAnimatedMesh: a mesh with frames, as loaders return it and the mesh cache stores it.
#ifndef ZAZ_I_ANIMATED_MESH_H
#define ZAZ_I_ANIMATED_MESH_H

#include "IMesh.h"

namespace zaz
{
namespace scene
{
enum E_ANIMATED_MESH_TYPE
{
	EAMT_UNKNOWN = 0,
	EAMT_MD2,
	EAMT_MD3,
	EAMT_OBJ,
	EAMT_BSP,
	EAMT_3DS,
	EAMT_MY3D,
	EAMT_LMTS,
	EAMT_CSM,
	EAMT_OCT,
	EAMT_SKINNED,
	EAMT_MORPHING
};

class IAnimatedMesh : public IMesh
{
public:
	virtual u32 getFrameCount() const = 0;
	//! The mesh of one frame; what the other arguments mean depends on the mesh kind.
	virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;
	virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }
	core::stringc getUserProperty() const override { return userProperties; }

	//! Written by whoever creates the mesh.
	core::stringc userProperties;
};
} // namespace scene
} // namespace zaz

#endif
