// zaz::scene::CColladaMeshBufferRef: a mesh buffer over borrowed arrays, indices and box, re-pointable by its owner.
#ifndef ZAZ_C_COLLADA_MESH_BUFFER_REF_H
#define ZAZ_C_COLLADA_MESH_BUFFER_REF_H

#include "collada/CComponentArraysMeshBuffer.h"

namespace zaz
{
namespace scene
{
//! Triangle lists of 16-bit indices over vertices [vertexStart, vertexEnd); it owns nothing but its copy of
//! the component arrays. It is dynamic (static batching follows its flags).
class CColladaMeshBufferRef : public CComponentArraysMeshBuffer
{
public:
	CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
	                      u32 vertexEnd, u16* indices, u32 indexCount, const core::aabbox3df& box);

	//! Re-points everything and raises both change counters.
	void setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
	                   u32 vertexEnd, u16* indices, u32 indexCount, const core::aabbox3df& box);

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return *m_pMaterial; }
	const video::SMaterial& getMaterial() const override { return *m_pMaterial; }
	u32 getVertexCount() const override { return m_VertexEnd - m_VertexStart; }
	u32 getVertexIndexStart() const override { return m_VertexStart; }
	u32 getVertexIndexEnd() const override { return m_VertexEnd; }
	const u16* getIndices() const override { return m_pIndices; }
	u16* getIndices() override { return m_pIndices; }
	u32 getIndexCount() const override { return m_IndexCount; }
	const core::aabbox3df& getBoundingBox() const override { return *m_pBoundingBox; }

private:
	video::SMaterial* m_pMaterial;
	u32 m_VertexStart;
	u32 m_VertexEnd;
	u16* m_pIndices;
	u32 m_IndexCount;
	const core::aabbox3df* m_pBoundingBox;
};
} // namespace scene
} // namespace zaz

#endif
