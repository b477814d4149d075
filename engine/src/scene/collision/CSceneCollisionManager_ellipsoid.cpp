// The collision manager's ellipsoid query: a swept ellipsoid sliding along triangles, then a gravity step.
#include "CSceneCollisionManager.h"

#include "ITriangleSelector.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
// Moves an ellipsoid through triangles by dividing space by its radii, which turns it into a unit
// sphere. A pass collects nearby triangles, finds the nearest contact, stops just short of it and
// recurses with the rest of the motion bent along the contact plane. The movement pass runs first,
// then a gravity pass from where it ended. SCollisionData carries the state between the steps:
// fields prefixed R3 stay in world units, while the working positions and distances are in
// ellipsoid space.
constexpr f32 ZeroTolerance = 0.000001f;
//! Slides per pass: depths 0 to MaxRecursionDepth.
constexpr s32 MaxRecursionDepth = 5;

bool isZeroVector(const core::vector3df& v)
{
	return std::fabs(v.X) <= ZeroTolerance && std::fabs(v.Y) <= ZeroTolerance && std::fabs(v.Z) <= ZeroTolerance;
}

core::vector3df divided(const core::vector3df& a, const core::vector3df& b)
{
	return core::vector3df(a.X / b.X, a.Y / b.Y, a.Z / b.Z);
}

core::vector3df multiplied(const core::vector3df& a, const core::vector3df& b)
{
	return core::vector3df(a.X * b.X, a.Y * b.Y, a.Z * b.Z);
}

// A zero vector is returned as it is, which covers a pass without motion and the normal of a
// triangle without area.
core::vector3df normalizedOrZero(core::vector3df v)
{
	if (v.getLengthSQ() != 0.0f)
		v.normalize();
	return v;
}

bool signBit(f32 value) { return std::signbit(value); }

//! Sign-bit form of the barycentric test: the plane point lies inside the triangle or on its edges.
bool isPlanePointInside(const core::vector3df& point, const core::triangle3df& tri)
{
	// For corners (0,0), (1,0) and (0,1), the point (0.25, 0.25) gives x = y = 0.25 and z = 0.5 -
	// 1 = -0.5, which counts as inside. On the side from pointB to pointC z is 0 and its sign bit
	// is clear, so the result is false there.
	const core::vector3df e10 = tri.pointB - tri.pointA;
	const core::vector3df e20 = tri.pointC - tri.pointA;
	const core::vector3df vp = point - tri.pointA;
	const f32 a = e10.dotProduct(e10);
	const f32 b = e10.dotProduct(e20);
	const f32 c = e20.dotProduct(e20);
	const f32 d = vp.dotProduct(e10);
	const f32 e = vp.dotProduct(e20);
	const f32 x = (d * c) - (e * b);
	const f32 y = (e * a) - (d * b);
	const f32 z = x + y - ((a * c) - (b * b));
	return signBit(z) && !signBit(x) && !signBit(y);
}
} // namespace

core::vector3df CSceneCollisionManager::getCollisionResultPosition(
    ITriangleSelector* selector, const core::vector3df& position, const core::vector3df& radius,
    const core::vector3df& direction, core::triangle3df& outTriangle, bool& outFalling, f32 slidingSpeed,
    const core::vector3df& gravity)
{
	return collideEllipsoidWithWorld(selector, position, radius, direction, slidingSpeed, gravity, outTriangle,
	                                 outFalling);
}

core::vector3df CSceneCollisionManager::collideEllipsoidWithWorld(ITriangleSelector* selector,
                                                                  const core::vector3df& position,
                                                                  const core::vector3df& radius,
                                                                  const core::vector3df& velocity, f32 slidingSpeed,
                                                                  const core::vector3df& gravity,
                                                                  core::triangle3df& triangle, bool& outFalling)
{
	// A zero radius would divide by zero below. This early return leaves triangle and outFalling
	// as the caller set them.
	if (!selector || radius.X == 0.0f || radius.Y == 0.0f || radius.Z == 0.0f)
		return position;

	SCollisionData colData;
	colData.R3Position = position;
	colData.R3Velocity = velocity;
	colData.eRadius = radius;
	colData.nearestDistance = FLT_MAX;
	colData.selector = selector;
	colData.slidingSpeed = slidingSpeed;
	colData.triangleHits = 0;

	// With radii (30, 50, 30), a velocity of (0, -100, 0) becomes (0, -2, 0), two sphere radii
	// down.
	core::vector3df finalPos =
	    collideWithWorld(0, colData, divided(position, radius), divided(velocity, radius));

	outFalling = false;
	if (!isZeroVector(gravity))
	{
		// The candidate box is built from the world-space fields, so they must follow the
		// ellipsoid to where the movement pass ended.
		colData.R3Position = multiplied(finalPos, radius);
		colData.R3Velocity = gravity;
		// Cleared so that outFalling depends on gravity contacts alone. As a result, triangle is
		// not written when gravity meets nothing, even if the movement pass hit something.
		colData.triangleHits = 0;
		finalPos = collideWithWorld(0, colData, finalPos, divided(gravity, radius));
		outFalling = colData.triangleHits == 0;
	}

	if (colData.triangleHits)
	{
		// The recorded triangle is in ellipsoid space and is scaled back for the caller.
		triangle = colData.intersectionTriangle;
		triangle.pointA = multiplied(triangle.pointA, radius);
		triangle.pointB = multiplied(triangle.pointB, radius);
		triangle.pointC = multiplied(triangle.pointC, radius);
	}
	return multiplied(finalPos, radius);
}

// One slide of a pass. It returns the final position in ellipsoid space, and past the depth limit
// it gives the position reached so far.
core::vector3df CSceneCollisionManager::collideWithWorld(s32 recursionDepth, SCollisionData& colData,
                                                         core::vector3df pos, core::vector3df vel)
{
	// The sliding speed serves both as the gap kept before a contact and as the shortest slide
	// worth following, in ellipsoid units.
	const f32 veryCloseDistance = colData.slidingSpeed;
	if (recursionDepth > MaxRecursionDepth)
		return pos;

	colData.velocity = vel;
	colData.normalizedVelocity = normalizedOrZero(vel);
	colData.basePoint = pos;
	// Contact state starts afresh for each slide, but triangleHits is left alone, so it tells the
	// caller whether any slide of the pass hit.
	colData.foundCollision = false;
	colData.nearestDistance = FLT_MAX;

	// Candidates near the whole pass, already scaled into ellipsoid space by the selector.
	core::aabbox3df box(colData.R3Position);
	box.addInternalPoint(colData.R3Position + colData.R3Velocity);
	// Widened by the radii, since the path is that of the centre. From x = 0 with a velocity of 10
	// and a radius of 30, the box runs from -30 to 40.
	box.MinEdge -= colData.eRadius;
	box.MaxEdge += colData.eRadius;
	core::matrix4 scaleMatrix;
	scaleMatrix.setScale(core::vector3df(1.0f / colData.eRadius.X, 1.0f / colData.eRadius.Y,
	                                     1.0f / colData.eRadius.Z));
	scaleMatrix.setDefinitelyIdentityMatrix(false);
	s32 count = 0;
	// Must come before pointer(), as growing the shared buffer can move it. The recursion reuses
	// this buffer, which is fine because the loop over it has ended by then.
	const s32 capacity = reserveTriangles(colData.selector);
	colData.selector->getTriangles(Triangles.pointer(), capacity, count, box, &scaleMatrix);
	for (s32 i = 0; i < count; ++i)
		testTriangleIntersection(&colData, Triangles[u32(i)]);

	if (!colData.foundCollision)
		return pos + vel;

	const core::vector3df destinationPoint = pos + vel;
	core::vector3df newBasePoint = pos;
	// Stops short by the gap: with a contact 0.8 away and a gap of 0.1, the centre advances 0.7
	// and the contact point is pulled back by 0.1. Closer than the gap, the centre stays put.
	if (colData.nearestDistance >= veryCloseDistance)
	{
		core::vector3df v = vel;
		v.setLength(colData.nearestDistance - veryCloseDistance);
		newBasePoint = colData.basePoint + v;
		v.normalize();
		colData.intersectionPoint -= (v * veryCloseDistance);
	}

	const core::vector3df slidePlaneOrigin = colData.intersectionPoint;
	// The slide plane faces from the contact point to the sphere's centre, not along the
	// triangle's normal, so corners and edges deflect the motion too.
	const core::vector3df slidePlaneNormal = normalizedOrZero(newBasePoint - colData.intersectionPoint);
	const f32 slideDistance =
	    slidePlaneNormal.dotProduct(destinationPoint) - slidePlaneNormal.dotProduct(slidePlaneOrigin);
	// Projects the destination onto the slide plane: one that lies 0.5 behind it has a
	// slideDistance of -0.5 and is moved 0.5 along the normal.
	const core::vector3df newDestinationPoint = destinationPoint - (slidePlaneNormal * slideDistance);
	const core::vector3df newVelocityVector = newDestinationPoint - colData.intersectionPoint;

	if (newVelocityVector.getLength() < veryCloseDistance)
		return newBasePoint;
	return collideWithWorld(recursionDepth + 1, colData, newBasePoint, newVelocityVector);
}

// Tries the triangle's face first, then its corners and edges, and records the contact only if it
// is the nearest of this slide. Times are fractions of the velocity, from 0 to 1.
void CSceneCollisionManager::testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle)
{
	const core::vector3df normal = normalizedOrZero(
	    (triangle.pointC - triangle.pointA).crossProduct(triangle.pointB - triangle.pointA));
	const f32 planeD = -normal.dotProduct(triangle.pointA);
	// The sphere only meets triangles it moves toward the front of.
	if (normal.dotProduct(colData->normalizedVelocity) > 0.0f)
		return;

	const core::vector3df& base = colData->basePoint;
	const core::vector3df& velocity = colData->velocity;
	f32 t0;
	bool embeddedInPlane = false;
	const f32 signedDistToTrianglePlane = normal.dotProduct(base) + planeD;
	const f32 normalDotVelocity = normal.dotProduct(velocity);

	// Moving parallel to the plane, the sphere either stays clear of it or overlaps it all the
	// way, in which case only corners and edges can stop it.
	if (std::fabs(normalDotVelocity) <= 0.000001f)
	{
		if (std::fabs(signedDistToTrianglePlane) >= 1.0f)
			return;
		embeddedInPlane = true;
		t0 = 0.0f;
	}
	else
	{
		// These are the times when the centre is one radius from the plane on either side. From 3
		// in front, closing at 4, they are 1 and 0.5; the swap makes t0 = 0.5 the first touch.
		t0 = (-1.0f - signedDistToTrianglePlane) / normalDotVelocity;
		f32 t1 = (1.0f - signedDistToTrianglePlane) / normalDotVelocity;
		if (t0 > t1)
			std::swap(t0, t1);
		if (t0 > 1.0f || t1 < 0.0f)
			return;
		// A negative t0 means the sphere already overlaps the plane at the start, so contact
		// counts from time 0.
		t0 = t0 < 0.0f ? 0.0f : (t0 > 1.0f ? 1.0f : t0);
	}

	core::vector3df collisionPoint;
	bool foundCollision = false;
	f32 t = 1.0f;

	if (!embeddedInPlane)
	{
		// The sphere point nearest the plane, moved to the moment of touch. In the example above
		// its height is 3 - 1 - 4 * 0.5 = 0.
		const core::vector3df planeIntersectionPoint = (base - normal) + (velocity * t0);
		if (isPlanePointInside(planeIntersectionPoint, triangle))
		{
			foundCollision = true;
			t = t0;
			collisionPoint = planeIntersectionPoint;
		}
	}

	// A hit on the face comes no later than one on the border, so this sweep is needed only when
	// the face was missed.
	if (!foundCollision)
	{
		const f32 velocitySqaredLength = velocity.getLengthSQ();
		const core::vector3df* vertices[3] = {&triangle.pointA, &triangle.pointB, &triangle.pointC};
		f32 newT;
		for (const core::vector3df* vertex : vertices)
		{
			// Solves for the time at which the centre is exactly 1 from the corner. A corner 3
			// ahead at speed 4 gives 16t² - 24t + 8 = 0, with roots 0.5 and 1.
			const f32 b = 2.0f * velocity.dotProduct(base - *vertex);
			const f32 c = (*vertex - base).getLengthSQ() - 1.0f;
			if (getLowestRoot(velocitySqaredLength, b, c, t, &newT))
			{
				t = newT;
				foundCollision = true;
				collisionPoint = *vertex;
				break;
			}
		}

		const core::vector3df* edges[3][2] = {{&triangle.pointA, &triangle.pointB},
		                                      {&triangle.pointB, &triangle.pointC},
		                                      {&triangle.pointC, &triangle.pointA}};
		for (const auto& edgeEnds : edges)
		{
			const core::vector3df edge = *edgeEnds[1] - *edgeEnds[0];
			const core::vector3df baseToVertex = *edgeEnds[0] - base;
			const f32 edgeSqaredLength = edge.getLengthSQ();
			const f32 edgeDotVelocity = edge.dotProduct(velocity);
			const f32 edgeDotBaseToVertex = edge.dotProduct(baseToVertex);
			// The same condition for the distance to the edge's endless line. This coefficient is
			// not positive, unlike the corner one.
			const f32 a = edgeSqaredLength * -velocitySqaredLength + edgeDotVelocity * edgeDotVelocity;
			const f32 b = edgeSqaredLength * (2.0f * velocity.dotProduct(baseToVertex)) -
			              2.0f * edgeDotVelocity * edgeDotBaseToVertex;
			const f32 c = edgeSqaredLength * (1.0f - baseToVertex.getLengthSQ()) +
			              edgeDotBaseToVertex * edgeDotBaseToVertex;
			if (getLowestRoot(a, b, c, t, &newT))
			{
				// The line has no ends, so f checks where along it the touch falls: 0 is the
				// edge's start, 1 its end, and anything outside is no contact.
				const f32 f = (edgeDotVelocity * newT - edgeDotBaseToVertex) / edgeSqaredLength;
				if (f >= 0.0f && f <= 1.0f)
				{
					// Lowering t makes the following edges count only if they are touched earlier.
					t = newT;
					foundCollision = true;
					collisionPoint = *edgeEnds[0] + edge * f;
				}
			}
		}
	}

	if (!foundCollision)
		return;
	const f32 distToCollision = t * velocity.getLength();
	// On equal distances the triangle tested first stays. triangleHits therefore counts recorded
	// contacts, not all triangles touched; the callers ask only whether it is zero.
	if (!colData->foundCollision || distToCollision < colData->nearestDistance)
	{
		colData->nearestDistance = distToCollision;
		colData->intersectionPoint = collisionPoint;
		colData->foundCollision = true;
		colData->intersectionTriangle = triangle;
		++colData->triangleHits;
	}
}

// Gives the smallest root strictly between 0 and maxR. On false, root is left unwritten.
bool CSceneCollisionManager::getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32* root)
{
	const f32 determinant = b * b - 4.0f * a * c;
	if (determinant < 0.0f)
		return false;
	const f32 sqrtD = std::sqrt(determinant);
	f32 r1 = (-b - sqrtD) / (2 * a);
	f32 r2 = (-b + sqrtD) / (2 * a);
	// A negative a, as the edge test passes, puts the larger root first.
	if (r1 > r2)
		std::swap(r1, r2);
	if (r1 > 0 && r1 < maxR)
	{
		*root = r1;
		return true;
	}
	// Reached when the lower root is out of range: with roots -0.2 and 0.6 and a maxR of 1, the
	// result is 0.6.
	if (r2 > 0 && r2 < maxR)
	{
		*root = r2;
		return true;
	}
	return false;
}
} // namespace scene
} // namespace zaz
