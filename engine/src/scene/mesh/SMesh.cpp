// zaz::scene::SMesh: buffer ownership, material search and the box.
#include "SMesh.h"

namespace zaz
{
namespace scene
{
SMesh::~SMesh()
{
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->drop();
}

IMeshBuffer* SMesh::getMeshBuffer(u32 index) const
{
	return index < MeshBuffers.size() ? MeshBuffers[index] : nullptr;
}

// Searches from the back, so of several buffers with an equal material the one added last is
// returned. The signed index lets the loop end below 0, also for an empty list.
IMeshBuffer* SMesh::getMeshBuffer(const video::SMaterial& material) const
{
	for (s32 i = static_cast<s32>(MeshBuffers.size()) - 1; i >= 0; --i)
		if (MeshBuffers[i]->getMaterial() == material)
			return MeshBuffers[i];
	return nullptr;
}

void SMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->getMaterial().setFlag(flag, value);
}

// The mesh takes its own reference, dropped in the destructor; the caller keeps its own. The box
// stays as it was until recalculateBoundingBox runs.
void SMesh::addMeshBuffer(IMeshBuffer* buffer)
{
	if (!buffer)
		return;
	buffer->grab();
	MeshBuffers.push_back(buffer);
}

void SMesh::recalculateBoundingBox()
{
	if (MeshBuffers.empty())
	{
		BoundingBox.reset(0.f, 0.f, 0.f);
		return;
	}
	BoundingBox = MeshBuffers[0]->getBoundingBox();
	for (u32 i = 1; i < MeshBuffers.size(); ++i)
		BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
}
} // namespace scene
} // namespace zaz
