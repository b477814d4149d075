// zaz::scene::SViewFrustum: a camera's six clipping planes, world box and view/projection matrices.
#ifndef ZAZ_S_VIEW_FRUSTUM_H
#define ZAZ_S_VIEW_FRUSTUM_H

#include "ESceneNodeTypes.h"
#include "IVideoDriver.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "plane3d.h"

namespace zaz
{
namespace scene
{
struct SViewFrustum
{
	enum VFPLANES
	{
		VF_FAR_PLANE = 0,
		VF_NEAR_PLANE,
		VF_LEFT_PLANE,
		VF_RIGHT_PLANE,
		VF_BOTTOM_PLANE,
		VF_TOP_PLANE,
		VF_PLANE_COUNT
	};
	//! Slots of Matrices after the driver's view, world and projection.
	enum EMatrixSlot
	{
		ETS_VIEW_PROJECTION = 3,
		ETS_VIEW_INVERSE = 4,
		ETS_WORLD_VIEW_PROJECTION = 5,
		ETS_MATRIX_COUNT = 6
	};

	SViewFrustum();

	//! Combines the matrices that depend on state (view: view-projection and inverse view; world:
	//! world-view-projection).
	void setTransformState(video::E_TRANSFORMATION_STATE state);
	//! Rebuilds the planes and the world box from the view-projection, for a camera at position.
	void recalculateFromViewProjection(const core::vector3df& position);
	//! Moves the frustum by m (a node's inverse world matrix brings it into the node's space): planes and
	//! camera position, then the box of the camera position and the far corners.
	void transform(const core::matrix4& m);
	//! False when the box lies wholly outside the world box or outside one of the planes.
	bool intersects(const core::aabbox3df& box) const;
	//! True when the box lies wholly outside the plane with the given index.
	bool isOutsidePlane(const core::aabbox3df& box, u32 plane) const;
	bool overlapsBoundingBox(const core::aabbox3df& box) const;
	//! True when the culling kind drops the box: EAC_BOX against the world box, EAC_FRUSTUM_BOX against the
	//! six planes, EAC_FRUSTUM_BOX_3 against the left, right and far planes; other kinds never cull.
	bool isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind) const;

	core::matrix4& getMatrix(u32 slot) { return Matrices[slot]; }
	const core::matrix4& getMatrix(u32 slot) const { return Matrices[slot]; }

	core::vector3df cameraPosition;
	core::plane3df planes[VF_PLANE_COUNT];
	core::aabbox3df boundingBox;
	core::matrix4 Matrices[ETS_MATRIX_COUNT];

private:
	void recalculateBoundingBox();
};
} // namespace scene
} // namespace zaz

#endif
