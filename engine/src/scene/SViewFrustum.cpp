// The view frustum: matrix combination, plane extraction, far corners and box culling tests.
#include "SViewFrustum.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! Element-wise product "a then b": a row vector is multiplied by a first.
core::matrix4 thenProduct(const core::matrix4& a, const core::matrix4& b)
{
	// Starts without set values, as the loop writes all 16 elements. Being a separate matrix, it
	// also lets a and b be the same object.
	core::matrix4 c(core::matrix4::EM4CONST_NOTHING);
	// Unlike the affine product for nodes, this includes the fourth column, which a perspective
	// projection needs.
	for (u32 i = 0; i < 4; ++i)
		for (u32 j = 0; j < 4; ++j)
			c[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
	c.setDefinitelyIdentityMatrix(false);
	return c;
}

core::plane3df normalisedOutwardPlane(f32 nx, f32 ny, f32 nz, f32 d)
{
	// The minus sign turns an inward normal outward, so a positive distance means outside. For (0,
	// 0, 2) and d = -4, k is -0.5 and the plane is (0, 0, -1) with D = 2: z = 3 gives -1, inside.
	// The normal must not be zero.
	const f32 k = -1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
	return core::plane3df(core::vector3df(nx * k, ny * k, nz * k), d * k);
}

//! The point shared by the planes a, b and c; (0, 0, 0) when they do not meet in one point.
core::vector3df cornerOf(const core::plane3df& a, const core::plane3df& b, const core::plane3df& c)
{
	// Finds a point on the line shared by a and b, then slides along that line to c. The formula
	// needs unit normals, which both callers of recalculateBoundingBox() provide.
	const f32 la = a.Normal.getLength();
	const f32 lb = b.Normal.getLength();
	const f32 dot = a.Normal.dotProduct(b.Normal);
	const f32 det = la * lb - dot * dot;
	if (std::fabs(det) < 1e-8f)
		return core::vector3df(0, 0, 0);
	const f32 f0 = (-a.D * lb + dot * b.D) / det;
	const f32 f1 = (-b.D * la + dot * a.D) / det;
	const core::vector3df direction = a.Normal.crossProduct(b.Normal);
	const core::vector3df point = a.Normal * f0 + b.Normal * f1;
	const f32 t2 = c.Normal.dotProduct(direction);
	if (t2 == 0.0f)
		return core::vector3df(0, 0, 0);
	// For planes X = 2, Y = 3 and Z = 4 with positive unit normals, point is (2, 3, 0), direction
	// is (0, 0, 1) and t is 4, giving (2, 3, 4).
	const f32 t = -(c.Normal.dotProduct(point) + c.D) / t2;
	return point + direction * t;
}
} // namespace

SViewFrustum::SViewFrustum() : boundingBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1))
{
	// Placeholder planes; culling results mean nothing until recalculateFromViewProjection() has
	// run.
	for (core::plane3df& plane : planes)
		plane = core::plane3df(core::vector3df(0, 1, 0), 0.0f);
}

// Refreshes the products that depend on state, whose matrix must already be stored. A new
// projection has no branch of its own and takes effect with the next ETS_VIEW call; ETS_WORLD
// reads the view-projection, so it comes after that.
void SViewFrustum::setTransformState(video::E_TRANSFORMATION_STATE state)
{
	if (state == video::ETS_VIEW)
	{
		Matrices[ETS_VIEW_PROJECTION] = thenProduct(Matrices[video::ETS_VIEW], Matrices[video::ETS_PROJECTION]);
		core::matrix4 inverse(Matrices[video::ETS_VIEW]);
		if (!inverse.getDefinitelyIdentityMatrix())
		{
			core::matrix4 candidate(core::matrix4::EM4CONST_NOTHING);
			// On failure the candidate is ignored and the view matrix itself is stored as the
			// inverse.
			if (inverse.getInverse(candidate))
				inverse = candidate;
		}
		Matrices[ETS_VIEW_INVERSE] = inverse;
	}
	else if (state == video::ETS_WORLD)
	{
		const core::matrix4& world = Matrices[video::ETS_WORLD];
		const core::matrix4& viewProjection = Matrices[ETS_VIEW_PROJECTION];
		if (viewProjection.getDefinitelyIdentityMatrix())
			Matrices[ETS_WORLD_VIEW_PROJECTION] = world;
		else if (world.getDefinitelyIdentityMatrix())
			Matrices[ETS_WORLD_VIEW_PROJECTION] = viewProjection;
		else
			Matrices[ETS_WORLD_VIEW_PROJECTION] = thenProduct(world, viewProjection);
	}
}

void SViewFrustum::recalculateFromViewProjection(const core::vector3df& position)
{
	cameraPosition = position;
	// In clip space x, y, z and w are the products with columns 0 to 3. Inside means -w <= x <= w,
	// the same for y, and 0 <= z <= w, which is why the near plane uses column 2 alone. Each bound
	// gives one plane.
	const core::matrix4& m = Matrices[ETS_VIEW_PROJECTION];
	planes[VF_FAR_PLANE] = normalisedOutwardPlane(m[3] - m[2], m[7] - m[6], m[11] - m[10], m[15] - m[14]);
	planes[VF_NEAR_PLANE] = normalisedOutwardPlane(m[2], m[6], m[10], m[14]);
	planes[VF_LEFT_PLANE] = normalisedOutwardPlane(m[3] + m[0], m[7] + m[4], m[11] + m[8], m[15] + m[12]);
	planes[VF_RIGHT_PLANE] = normalisedOutwardPlane(m[3] - m[0], m[7] - m[4], m[11] - m[8], m[15] - m[12]);
	planes[VF_BOTTOM_PLANE] = normalisedOutwardPlane(m[3] + m[1], m[7] + m[5], m[11] + m[9], m[15] + m[13]);
	planes[VF_TOP_PLANE] = normalisedOutwardPlane(m[3] - m[1], m[7] - m[5], m[11] - m[9], m[15] - m[13]);

	recalculateBoundingBox();
}

// Moves planes and camera position but not Matrices, so a later recalculateFromViewProjection()
// discards the effect.
void SViewFrustum::transform(const core::matrix4& m)
{
	for (core::plane3df& plane : planes)
	{
		m.transformPlane(plane);
		// Distances stay distances under a scaling m.
		const f32 length = plane.Normal.getLength();
		if (length > 0.0f)
			plane = core::plane3df(plane.Normal / length, plane.D / length);
	}
	m.transformVect(cameraPosition);
	recalculateBoundingBox();
}

void SViewFrustum::recalculateBoundingBox()
{
	// The box spans the camera position and the four far corners. In a perspective frustum the
	// near corners lie between these, so they need not be added.
	boundingBox.reset(cameraPosition);
	const core::plane3df& farPlane = planes[VF_FAR_PLANE];
	boundingBox.addInternalPoint(cornerOf(farPlane, planes[VF_TOP_PLANE], planes[VF_LEFT_PLANE]));
	boundingBox.addInternalPoint(cornerOf(farPlane, planes[VF_TOP_PLANE], planes[VF_RIGHT_PLANE]));
	boundingBox.addInternalPoint(cornerOf(farPlane, planes[VF_BOTTOM_PLANE], planes[VF_LEFT_PLANE]));
	boundingBox.addInternalPoint(cornerOf(farPlane, planes[VF_BOTTOM_PLANE], planes[VF_RIGHT_PLANE]));
}

bool SViewFrustum::overlapsBoundingBox(const core::aabbox3df& b) const
{
	const core::aabbox3df& f = boundingBox;
	// Boxes that merely touch count as overlapping.
	return !(b.MinEdge.X > f.MaxEdge.X || b.MinEdge.Y > f.MaxEdge.Y || b.MinEdge.Z > f.MaxEdge.Z ||
	         b.MaxEdge.X < f.MinEdge.X || b.MaxEdge.Y < f.MinEdge.Y || b.MaxEdge.Z < f.MinEdge.Z);
}

bool SViewFrustum::isOutsidePlane(const core::aabbox3df& box, u32 plane) const
{
	const core::plane3df& p = planes[plane];
	// Picks the box corner lying furthest inward along the normal; if even that one is outside,
	// the whole box is. With normal (1, 0, 0) and D = -10, a box from X 8 to 12 gives -2 and
	// stays, while 11 to 14 gives 1 and is outside.
	const core::vector3df corner(p.Normal.X >= 0 ? box.MinEdge.X : box.MaxEdge.X,
	                             p.Normal.Y >= 0 ? box.MinEdge.Y : box.MaxEdge.Y,
	                             p.Normal.Z >= 0 ? box.MinEdge.Z : box.MaxEdge.Z);
	return p.D + p.Normal.dotProduct(corner) > 0.0f;
}

// Errs towards true: a box near an edge of the frustum can miss it and still not be fully outside
// any single plane.
bool SViewFrustum::intersects(const core::aabbox3df& box) const
{
	if (!overlapsBoundingBox(box))
		return false;
	for (u32 i = 0; i < VF_PLANE_COUNT; ++i)
		if (isOutsidePlane(box, i))
			return false;
	return true;
}

bool SViewFrustum::isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind) const
{
	switch (kind)
	{
	case EAC_BOX:
		return !overlapsBoundingBox(box);
	case EAC_FRUSTUM_BOX:
		return !intersects(box);
	case EAC_FRUSTUM_BOX_3:
		// Leaves out the top, bottom and near planes, so it may keep boxes that EAC_FRUSTUM_BOX
		// culls, but never the reverse.
		return !overlapsBoundingBox(box) || isOutsidePlane(box, VF_LEFT_PLANE) || isOutsidePlane(box, VF_RIGHT_PLANE) ||
		       isOutsidePlane(box, VF_FAR_PLANE);
	// A kind without a case, such as EAC_OFF, is never culled.
	default:
		return false;
	}
}
} // namespace scene
} // namespace zaz
