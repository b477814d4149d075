// zaz::scene::CMeshManipulator: the engine's mesh manipulator; it holds no state.
#ifndef ZAZ_C_MESH_MANIPULATOR_H
#define ZAZ_C_MESH_MANIPULATOR_H

#include "IMeshManipulator.h"

namespace zaz
{
namespace scene
{
class CMeshManipulator : public IMeshManipulator
{
public:
	void flipSurfaces(IMesh* mesh) const override;
	void setVertexColorAlpha(IMesh* mesh, s32 alpha) const override;
	void setVertexColors(IMesh* mesh, video::SColor color) const override;
	void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const override;
	void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const override;
	void scale(IMesh* mesh, const core::vector3df& factor) const override;
	void scale(IMeshBuffer* buffer, const core::vector3df& factor) const override;
	void scaleTCoords(IMesh* mesh, const core::vector2d<f32>& factor, u32 level = 1) const override;
	void scaleTCoords(IMeshBuffer* buffer, const core::vector2d<f32>& factor, u32 level = 1) const override;
	void transform(IMesh* mesh, const core::matrix4& m) const override;
	void transform(IMeshBuffer* buffer, const core::matrix4& m) const override;
	SMesh* createMeshCopy(IMesh* mesh) const override;
	void makePlanarTextureMapping(IMesh* mesh, f32 resolution = 0.001f) const override;
	IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
	                              bool angleWeighted = false) const override;
	IMesh* createMeshWith2TCoords(IMesh* mesh) const override;
	IMesh* createMeshUniquePrimitives(IMesh* mesh) const override;
	IMesh* createMeshWelded(IMesh* mesh, f32 tolerance = core::ROUNDING_ERROR_f32) const override;
	s32 getPolyCount(IMesh* mesh) const override;
	s32 getPolyCount(IAnimatedMesh* mesh) const override;
	IAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const override;

	//! The frame of one corner of a textured triangle: normal = normalise((vt1 - vt2) x (vt3 - vt1)),
	//! binormal and tangent along the texture's X and Y, both negated when (binormal x tangent) points
	//! against the normal. A zero vector stays zero.
	static void calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
	                              const core::vector3df& vt1, const core::vector3df& vt2, const core::vector3df& vt3,
	                              const core::vector2d<f32>& tc1, const core::vector2d<f32>& tc2,
	                              const core::vector2d<f32>& tc3);
};
} // namespace scene
} // namespace zaz

#endif
