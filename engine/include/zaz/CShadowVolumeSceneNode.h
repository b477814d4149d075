// zaz::scene::CShadowVolumeSceneNode: stencil shadow volumes of a mesh, one per nearby shadow-casting light.
#ifndef ZAZ_C_SHADOW_VOLUME_SCENE_NODE_H
#define ZAZ_C_SHADOW_VOLUME_SCENE_NODE_H

#include "IShadowVolumeSceneNode.h"

#include <vector>

namespace zaz
{
namespace scene
{
class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
	//! Under parent, whose absolute transformation places the volumes; shadowMesh is referenced. With
	//! zfailmethod the volumes are capped and drawn with the depth-fail stencil method. infinity scales
	//! the extrusion: the far end of a volume lies at each vertex minus the local light position times it.
	CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
	                       bool zfailmethod = true, f32 infinity = 10000.0f);
	~CShadowVolumeSceneNode() override;

	void setShadowMesh(const IMesh* mesh) override;
	void updateShadowVolumes() override;
	//! Registers for the shadow pass.
	void OnRegisterSceneNode() override;
	//! Hands each volume built by the last update to the driver's stencil shadow drawing.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SHADOW_VOLUME; }

	const IMesh* getShadowMesh() const { return ShadowMesh; }
	bool isZFailMethod() const { return UseZFailMethod; }
	f32 getInfinity() const { return Infinity; }

	//! One light's volume: its triangles, three vertices each, wound counter-clockwise seen from outside.
	struct SShadowVolume
	{
		std::vector<core::vector3df> vertices;
		s32 count = 0;
	};
	//! The volumes built by the last update, in light order.
	u32 getVolumeCount() const { return VolumesInUse; }
	const SShadowVolume& getVolume(u32 i) const { return ShadowVolumes[i]; }

private:
	const IMesh* ShadowMesh;
	core::aabbox3df Box;
	std::vector<SShadowVolume> ShadowVolumes;
	u32 VolumesInUse = 0;
	//! Every buffer's positions and indices in one list; storage persists between frames.
	std::vector<core::vector3df> Vertices;
	std::vector<u32> Indices;
	std::vector<u32> Edges;
	f32 Infinity;
	bool UseZFailMethod;

	void copyMesh();
	//! The matrix placing the volumes: the parent's absolute transformation, the node's own without one.
	const core::matrix4& frame() const;
	void createShadowVolume(const core::vector3df& light);
};
} // namespace scene
} // namespace zaz

#endif
