// zaz::scene::CTerrainTriangleSelector: a terrain's triangles at one level of detail, kept per patch.
#ifndef ZAZ_C_TERRAIN_TRIANGLE_SELECTOR_H
#define ZAZ_C_TERRAIN_TRIANGLE_SELECTOR_H

#include "ITriangleSelector.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
class ITerrainSceneNode;

//! The triangles are taken once, at construction, in the terrain's world positions (the terrain places
//! its vertices itself, so no node transformation is applied). Queries accept or skip whole patches by
//! their boxes, and only patches that fit whole in the room left.
class CTerrainTriangleSelector : public ITriangleSelector
{
public:
	CTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod);

	s32 getTriangleCount() const override { return TrianglePatches.TotalTriangles; }
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::line3df& line, const core::matrix4* transform = nullptr) const override;

	//! Takes the terrain's triangles at level lod; a patch the terrain gives no indices for stays empty.
	virtual void setTriangleData(ITerrainSceneNode* node, s32 lod);

private:
	struct SGeoMipMapTrianglePatch
	{
		core::array<core::triangle3df> Triangles;
		s32 NumTriangles = 0;
		core::aabbox3df Box;
	};

	struct SGeoMipMapTrianglePatches
	{
		//! Patch (x, z) at index x × patches per side + z.
		core::array<SGeoMipMapTrianglePatch> TrianglePatchArray;
		s32 NumPatches = 0;
		s32 TotalTriangles = 0;
	};

	//! Writes every patch that takes, in order, skipping those that do not fit whole.
	template <class Takes>
	void writePatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::matrix4* transform, Takes takes) const;

	ITerrainSceneNode* SceneNode;
	SGeoMipMapTrianglePatches TrianglePatches;
};
} // namespace scene
} // namespace zaz

#endif
