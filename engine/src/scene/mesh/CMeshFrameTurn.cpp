// zaz::scene::CMeshFrameTurn: the mirror in X that takes loaded meshes from the files' frame into the engine's.
#include "CMeshFrameTurn.h"

#include "CAnimatedMeshMD2.h"
#include "CAnimatedMeshMD3.h"
#include "CQ3LevelMesh.h"
#include "CSkinnedMesh.h"

#include <unordered_set>

namespace zaz
{
namespace scene
{
// The concrete types come first because they keep data, such as joints, key frames or tags, that
// turning the buffers of their frames would not reach. Turning a mesh again mirrors it back, so
// call this once per loaded mesh.
void CMeshFrameTurn::turn(IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	if (CSkinnedMesh* skinned = dynamic_cast<CSkinnedMesh*>(mesh))
		turnSkinnedMesh(skinned);
	else if (CAnimatedMeshMD2* md2 = dynamic_cast<CAnimatedMeshMD2*>(mesh))
		turnMD2(md2);
	else if (CAnimatedMeshMD3* md3 = dynamic_cast<CAnimatedMeshMD3*>(mesh))
		turnMD3(md3);
	else if (CQ3LevelMesh* level = dynamic_cast<CQ3LevelMesh*>(mesh))
		turnLevel(level);
	else
		turnFrames(mesh);
}

void CMeshFrameTurn::turnBuffer(IMeshBuffer* buffer)
{
	const u32 count = buffer->getVertexCount();
	for (u32 i = 0; i < count; ++i)
	{
		turnPoint(buffer->getPosition(i));
		turnPoint(buffer->getNormal(i));
	}
	// Tangent and Binormal exist just in this record type, so the cast is valid only after the
	// type check.
	if (buffer->getVertexType() == video::EVT_TANGENTS)
	{
		video::S3DVertexTangents* vertices = static_cast<video::S3DVertexTangents*>(buffer->getVertices());
		for (u32 i = 0; i < count; ++i)
		{
			turnPoint(vertices[i].Tangent);
			turnPoint(vertices[i].Binormal);
		}
	}
	turnTriangles(buffer->getIndices(), buffer->getIndexCount());
	core::aabbox3df box = buffer->getBoundingBox();
	turnBox(box);
	buffer->setBoundingBox(box);
	buffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CMeshFrameTurn::turnPoint(core::vector3df& v) { v.X = -v.X; }

// Negation swaps the ends: X from 1 to 3 becomes -3 to -1. The old minimum is saved because the
// next line overwrites it.
void CMeshFrameTurn::turnBox(core::aabbox3df& box)
{
	const f32 minX = box.MinEdge.X;
	box.MinEdge.X = -box.MaxEdge.X;
	box.MaxEdge.X = -minX;
}

// Mirrors both the input and output side (S * M * S), so a turned matrix takes turned points to
// turned results. Element 0 is negated twice and stays; an X translation of 5 in element 12
// becomes -5. Identity comes out unchanged, hence the early return.
void CMeshFrameTurn::turnMatrix(core::matrix4& m)
{
	if (m.getDefinitelyIdentityMatrix())
		return;
	// Element (r, c) takes the signs of S's row r and column c: negated where exactly one of them is X.
	const u32 mixed[] = {1, 2, 3, 4, 8, 12};
	for (u32 i : mixed)
		m[i] = -m[i];
}

// A mirror in X keeps turns about X and reverses those about Y and Z: 90 degrees about Y becomes
// -90. W and X therefore stay.
void CMeshFrameTurn::turnRotation(core::quaternion& q)
{
	q.Y = -q.Y;
	q.Z = -q.Z;
}

// Mirroring reverses the winding, so swapping two corners keeps the front faces in front: 0, 1, 2
// becomes 0, 2, 1. Indices after the last whole triangle stay; with a count of 8, the last two are
// untouched.
void CMeshFrameTurn::turnTriangles(u16* indices, u32 count)
{
	for (u32 i = 0; i + 2 < count; i += 3)
	{
		const u16 second = indices[i + 1];
		indices[i + 1] = indices[i + 2];
		indices[i + 2] = second;
	}
}

void CMeshFrameTurn::turnSkinnedMesh(CSkinnedMesh* mesh)
{
	for (u32 i = 0; i < mesh->MeshBuffers.size(); ++i)
	{
		turnBuffer(mesh->MeshBuffers[i]);
		turnMatrix(mesh->MeshBuffers[i]->Transformation);
	}
	for (u32 i = 0; i < mesh->AllJoints.size(); ++i)
		turnJoint(mesh->AllJoints[i]);
	turnBox(mesh->BoundingBox);
}

void CMeshFrameTurn::turnJoint(ISkinnedMesh::SJoint* joint)
{
	turnMatrix(joint->LocalMatrix);
	turnMatrix(joint->GlobalMatrix);
	turnMatrix(joint->GlobalAnimatedMatrix);
	turnMatrix(joint->LocalAnimatedMatrix);
	// The mirror of an inverse is the inverse of the mirrored matrix, so it needs no recomputing.
	turnMatrix(joint->GlobalInverseMatrix);
	turnPoint(joint->AnimatedPosition);
	turnRotation(joint->AnimatedRotation);
	for (u32 k = 0; k < joint->PositionKeys.size(); ++k)
		turnPoint(joint->PositionKeys[k].Position);
	for (u32 k = 0; k < joint->RotationKeys.size(); ++k)
		turnRotation(joint->RotationKeys[k].Rotation);
	// Weights hold rest positions and normals of their own, apart from the vertices turnBuffer has
	// mirrored; both must be in the same frame.
	for (u32 k = 0; k < joint->Weights.size(); ++k)
	{
		turnPoint(joint->Weights[k].RestPosition);
		turnPoint(joint->Weights[k].RestNormal);
	}
}

// Key frames hold positions and normals without indices, so the winding is swapped once, in the
// interpolated buffer.
void CMeshFrameTurn::turnMD2(CAnimatedMeshMD2* mesh)
{
	for (s32 f = 0; f < mesh->KeyFrameCount; ++f)
		for (u32 i = 0; i < mesh->KeyFrames[f].size(); ++i)
		{
			turnPoint(mesh->KeyFrames[f][i].Pos);
			turnPoint(mesh->KeyFrames[f][i].Normal);
		}
	for (u32 f = 0; f < mesh->KeyFrameBoxes.size(); ++f)
		turnBox(mesh->KeyFrameBoxes[f]);
	turnBuffer(mesh->InterpolatedBuffer);
}

void CMeshFrameTurn::turnMD3(CAnimatedMeshMD3* mesh)
{
	// The compressed normals cannot be mirrored exactly as stored: the mesh mirrors what it decodes.
	mesh->MirrorX = !mesh->MirrorX;
	SMD3Mesh* source = mesh->SourceMesh;
	for (u32 i = 0; i < source->Buffers.size(); ++i)
	{
		core::array<s32>& indices = source->Buffers[i]->FaceIndices;
		// The same swap as turnTriangles, repeated because these indices are s32.
		for (u32 k = 0; k + 2 < indices.size(); k += 3)
		{
			const s32 second = indices[k + 1];
			indices[k + 1] = indices[k + 2];
			indices[k + 2] = second;
		}
	}
	// The blended buffers and tags already hold decoded data, which the flipped flag does not
	// change, so they are mirrored here.
	for (u32 i = 0; i < mesh->BlendedMesh.getMeshBufferCount(); ++i)
		turnBuffer(mesh->BlendedMesh.getMeshBuffer(i));
	turnBox(mesh->BlendedMesh.BoundingBox);
	SMD3QuaterionTagList* lists[] = {&source->Tags, &mesh->BlendedTags};
	for (SMD3QuaterionTagList* tags : lists)
		for (u32 i = 0; i < tags->size(); ++i)
		{
			turnPoint((*tags)[i].position);
			turnRotation((*tags)[i].rotation);
		}
}

void CMeshFrameTurn::turnLevel(CQ3LevelMesh* level)
{
	// Its three meshes are one frame: the geometry, the shader faces and the empty third.
	for (s32 i = 0; i < 3; ++i)
		if (IMesh* mesh = level->getMesh(i))
			turnMesh(mesh);
}

// Does not look for repeats: a buffer listed twice would be turned back.
void CMeshFrameTurn::turnMesh(IMesh* mesh)
{
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		turnBuffer(mesh->getMeshBuffer(b));
	core::aabbox3df box = mesh->getBoundingBox();
	turnBox(box);
	mesh->setBoundingBox(box);
}

// Frames may share meshes, and meshes may share buffers. The two sets let each be turned once, as
// a second turn would cancel the first: a mesh returned for two frames would end up unturned.
void CMeshFrameTurn::turnFrames(IAnimatedMesh* mesh)
{
	std::unordered_set<IMesh*> meshes;
	std::unordered_set<IMeshBuffer*> buffers;
	const u32 frames = mesh->getFrameCount();
	for (u32 f = 0; f < frames; ++f)
	{
		IMesh* frame = mesh->getMesh(static_cast<s32>(f));
		if (!frame || !meshes.insert(frame).second)
			continue;
		for (u32 b = 0; b < frame->getMeshBufferCount(); ++b)
			if (IMeshBuffer* buffer = frame->getMeshBuffer(b))
				if (buffers.insert(buffer).second)
					turnBuffer(buffer);
		// An animated mesh can be its own frame; its box is then left to the end of the method, so
		// that it is not mirrored twice.
		if (frame != mesh)
		{
			core::aabbox3df box = frame->getBoundingBox();
			turnBox(box);
			frame->setBoundingBox(box);
		}
	}
	core::aabbox3df box = mesh->getBoundingBox();
	turnBox(box);
	mesh->setBoundingBox(box);
}
} // namespace scene
} // namespace zaz
