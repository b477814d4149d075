// zaz::scene::SAnimatedMesh: frames, their box and the buffer queries answered by frame 0.
#include "SAnimatedMesh.h"

namespace zaz
{
namespace scene
{
// A null mesh is skipped by addMesh, so the object then starts with no frames and a box reset to
// the origin.
SAnimatedMesh::SAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) : MeshType(type)
{
	addMesh(mesh);
	recalculateBoundingBox();
}

SAnimatedMesh::~SAnimatedMesh()
{
	for (u32 i = 0; i < FrameMeshes.size(); ++i)
		FrameMeshes[i]->drop();
}

// Takes a reference that the destructor drops. The box is not touched here, so call
// recalculateBoundingBox once the frames are added.
void SAnimatedMesh::addMesh(IMesh* mesh)
{
	if (!mesh)
		return;
	mesh->grab();
	FrameMeshes.push_back(mesh);
}

void SAnimatedMesh::recalculateBoundingBox()
{
	BoundingBox.reset(0.f, 0.f, 0.f);
	if (FrameMeshes.empty())
		return;
	// The first frame's box is the seed: growing the reset box instead would pull the origin into
	// the result.
	BoundingBox = FrameMeshes[0]->getBoundingBox();
	for (u32 i = 1; i < FrameMeshes.size(); ++i)
		BoundingBox.addInternalBox(FrameMeshes[i]->getBoundingBox());
}

IMesh* SAnimatedMesh::getMesh(s32 frame, s32, s32, s32)
{
	if (FrameMeshes.empty())
		return nullptr;
	if (frame < 0)
		return FrameMeshes[0];
	// Frames past the end show the last one: with 5 frames, 9 gives frame 4. The empty case has
	// returned already, so size() - 1 cannot wrap.
	return FrameMeshes[core::min_(static_cast<u32>(frame), FrameMeshes.size() - 1)];
}

u32 SAnimatedMesh::getMeshBufferCount() const
{
	return FrameMeshes.empty() ? 0 : FrameMeshes[0]->getMeshBufferCount();
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(u32 index) const
{
	return FrameMeshes.empty() ? nullptr : FrameMeshes[0]->getMeshBuffer(index);
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(const video::SMaterial& material) const
{
	return FrameMeshes.empty() ? nullptr : FrameMeshes[0]->getMeshBuffer(material);
}

void SAnimatedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
	for (u32 i = 0; i < FrameMeshes.size(); ++i)
		FrameMeshes[i]->setMaterialFlag(flag, value);
}
} // namespace scene
} // namespace zaz
