// zaz::scene::IMeshManipulator: the toolbox that edits meshes in place and makes converted copies.
#ifndef ZAZ_I_MESH_MANIPULATOR_H
#define ZAZ_I_MESH_MANIPULATOR_H

#include "IAnimatedMesh.h"
#include "matrix4.h"

namespace zaz
{
namespace scene
{
class SMesh;

//! Mesh-level operations reach the buffers through getMeshBuffer and call the buffer-level twin through
//! the virtual table, so overriding a buffer-level operation changes the mesh-level one as well.
//! Null meshes and buffers are ignored. In-place edits raise the change counters of what they edit.
//! Triangles with an index outside their buffer's vertices are skipped.
//! Face normals follow the engine's convention: normalise((P2 - P0) x (P1 - P0)).
class IMeshManipulator : public virtual IReferenceCounted
{
public:
	// ---- in-place edits

	//! Reverses the winding of every triangle (swaps its second and third index).
	virtual void flipSurfaces(IMesh* mesh) const = 0;
	//! Sets the alpha of every vertex colour to the low 8 bits of alpha.
	virtual void setVertexColorAlpha(IMesh* mesh, s32 alpha) const = 0;
	virtual void setVertexColors(IMesh* mesh, video::SColor color) const = 0;
	//! Flat: each corner gets its triangle's face normal (the last triangle using it wins). Smooth: the sum
	//! of the face normals around a vertex, optionally weighted by the corner angles, normalised.
	virtual void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const = 0;
	virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const = 0;
	//! Scales positions component-wise and refits the boxes; normals are not changed.
	virtual void scale(IMesh* mesh, const core::vector3df& factor) const = 0;
	virtual void scale(IMeshBuffer* buffer, const core::vector3df& factor) const = 0;
	virtual void scaleMesh(IMesh* mesh, const core::vector3df& factor) const { scale(mesh, factor); }
	//! Level 1 scales the first texture coordinates, level 2 the second ones of two-coordinate buffers.
	virtual void scaleTCoords(IMesh* mesh, const core::vector2d<f32>& factor, u32 level = 1) const = 0;
	virtual void scaleTCoords(IMeshBuffer* buffer, const core::vector2d<f32>& factor, u32 level = 1) const = 0;
	//! Transforms positions by m and normals by the inverse transpose of its 3 x 3 part; refits the boxes.
	virtual void transform(IMesh* mesh, const core::matrix4& m) const = 0;
	virtual void transform(IMeshBuffer* buffer, const core::matrix4& m) const = 0;
	virtual void transformMesh(IMesh* mesh, const core::matrix4& m) const { transform(mesh, m); }

	// ---- converted copies (new meshes owned by the caller; null for a null mesh)

	//! A member-wise copy of every buffer of a record vertex type.
	virtual SMesh* createMeshCopy(IMesh* mesh) const = 0;
	//! First texture coordinates projected from the positions on the plane the face normal points to most.
	virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolution = 0.001f) const = 0;
	//! Every triangle on three vertices of its own, with tangent and binormal.
	virtual IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
	                                      bool angleWeighted = false) const = 0;
	//! Every triangle on three two-coordinate vertices of its own; the second set repeats the first.
	virtual IMesh* createMeshWith2TCoords(IMesh* mesh) const = 0;
	//! Every triangle on three vertices of its own.
	virtual IMesh* createMeshUniquePrimitives(IMesh* mesh) const = 0;
	//! Vertices equal within tolerance merged into the first of them.
	virtual IMesh* createMeshWelded(IMesh* mesh, f32 tolerance = core::ROUNDING_ERROR_f32) const = 0;

	// ---- counts and wrapping

	//! Sum of the buffers' index counts / 3.
	virtual s32 getPolyCount(IMesh* mesh) const = 0;
	//! The poly count of frame 0; 0 without frames.
	virtual s32 getPolyCount(IAnimatedMesh* mesh) const = 0;
	//! A new animated mesh holding mesh (when not null) as its only frame.
	virtual IAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
