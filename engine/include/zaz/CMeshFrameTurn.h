// zaz::scene::CMeshFrameTurn: turns a mesh read for a left-handed frame into the engine's right-handed one.
#ifndef ZAZ_C_MESH_FRAME_TURN_H
#define ZAZ_C_MESH_FRAME_TURN_H

#include "ISkinnedMesh.h"

namespace zaz
{
namespace scene
{
class CAnimatedMeshMD2;
class CAnimatedMeshMD3;
class CQ3LevelMesh;
class CSkinnedMesh;

//! The model file loaders are written for a left-handed frame with clockwise front faces: each keeps its
//! format's own axis conversion (if any) and leaves the result in that frame. The scene manager turns
//! every mesh such a loader returns into the engine's frame once, here, so that no loader carries a fix
//! of its own: X is negated in every position, normal, tangent, box and translation, every rotation (a
//! joint's matrices, a key, a tag) is mirrored the same way (M -> S M S with S = diag(-1, 1, 1)), and
//! each triangle's second and third corners change places, which keeps the front faces in front.
//! A mirror is its own inverse: turning twice gives the mesh back.
class CMeshFrameTurn
{
public:
	//! Turns a freshly loaded mesh: skinned, MD2 and MD3 meshes through their key data, a Quake 3 level
	//! through its three meshes, any other kind through the buffers of its frames (each buffer and each
	//! frame mesh once).
	static void turn(IAnimatedMesh* mesh);

	// The pieces, for the mesh kinds of later loaders.

	//! Mirrors the positions, normals and tangent frames of every vertex, reverses the corner order
	//! of every whole triangle, mirrors the box and marks the buffer's arrays as changed.
	static void turnBuffer(IMeshBuffer* buffer);
	//! A point or direction seen in the engine's frame, for what a loader places beside its mesh.
	static void turnPoint(core::vector3df& v);
	static void turnBox(core::aabbox3df& box);
	//! S M S: the transform seen in the mirrored frame.
	static void turnMatrix(core::matrix4& m);
	//! The rotation seen in the mirrored frame: (X, -Y, -Z, W).
	static void turnRotation(core::quaternion& q);
	static void turnTriangles(u16* indices, u32 count);

private:
	static void turnSkinnedMesh(CSkinnedMesh* mesh);
	static void turnJoint(ISkinnedMesh::SJoint* joint);
	static void turnMD2(CAnimatedMeshMD2* mesh);
	static void turnMD3(CAnimatedMeshMD3* mesh);
	static void turnLevel(CQ3LevelMesh* level);
	static void turnMesh(IMesh* mesh);
	static void turnFrames(IAnimatedMesh* mesh);
};
} // namespace scene
} // namespace zaz

#endif
