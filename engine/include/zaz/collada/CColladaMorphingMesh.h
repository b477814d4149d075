// zaz::collada::CColladaMorphingMesh: a base mesh blended with target meshes by weights, on the CPU.
#ifndef ZAZ_C_COLLADA_MORPHING_MESH_H
#define ZAZ_C_COLLADA_MORPHING_MESH_H

#include "collada/CMeshBufferProxy.h"
#include "collada/IColladaMesh.h"

namespace zaz
{
namespace collada
{
//! Every base buffer gets a proxy; at each draw the blended positions (and normals of lit materials) go
//! into a temporary process buffer the proxy points at. Method 0 gives the base the weight 1 minus the
//! targets' sum, any other method 1. A target whose buffer is missing or smaller than the base's range
//! takes no part in the blend, as if its weight were 0.
class CColladaMorphingMesh : public scene::IColladaMesh
{
public:
	struct STarget
	{
		IColladaMesh* Mesh = nullptr;
		f32 Weight = 0;
	};

	//! controller must be a morph of collada's file.
	CColladaMorphingMesh(const CColladaDatabase& collada, const SController& controller);
	~CColladaMorphingMesh() override;

	s32 getType() const override { return 1; }
	u32 getMeshBufferCount() const override { return m_Buffers.size(); }
	scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	//! The base's box, whatever the weights.
	const core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
	u32 onPrepareBufferForRendering(scene::E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
	                                u32 bufferIndex) override;
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;

	//! Writes the blend of buffer i into the buffer its proxy points at.
	void morph(u32 bufferIndex);

	//! Entry 0 is the base, entry k + 1 stored target k; animation tracks write the target weights.
	core::array<STarget> m_Targets;

private:
	void instanciateMesh();
	void prepareMorphBuffers();
	//! Whether entry t can be blended into buffer i (its buffer covers the base's range).
	bool takesPart(u32 t, u32 bufferIndex) const;

	core::array<CMeshBufferProxy*> m_Buffers;
	core::aabbox3df m_BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	const SMorph* m_pMorph;
};
} // namespace collada
} // namespace zaz

#endif
