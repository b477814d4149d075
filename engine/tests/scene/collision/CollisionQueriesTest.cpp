// The scene collision manager: projection against a numpy reference for two cameras and two screen
// orientations, ray hits on an icosphere against a numpy reference, the nearest hit, ellipsoids falling to
// rest and sliding, picking by bounding box (below parents that cannot be inverted too), and what it answers
// without a camera.
#include "../../io/FileTestSupport.h"
#include "../../video/ImageTestSupport.h"
#include "../MeshFixtures.h"
#include "../SceneTestSupport.h"
#include "CSceneCollisionManager.h"
#include "ICameraSceneNode.h"
#include "IMeshSceneNode.h"
#include "ISceneNodeAnimatorCollisionResponse.h"
#include "ITerrainSceneNode.h"
#include "ITriangleSelector.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <set>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
using core::triangle3df;
using core::vector3df;

//! The null driver with a screen orientation that can be set, as the handheld's driver has.
class OrientedDriver : public SceneNullDriver
{
public:
	// A screen of 480 x 320, which makes (240, 160) the centre pixel that the picking tests use.
	OrientedDriver(io::IFileSystem* fs) : SceneNullDriver(fs, 480, 320) {}
	void setOrientation3D(video::E_ORTHO_ORIENTATION orientation) override { Orientation = orientation; }
	video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
	// Stored and handed back unchanged; a projection worked out earlier does not follow by itself,
	// so a test that changes it has to refresh its cameras.
	video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;
};

// Builds a scene of its own for each test. Nothing is drawn, so the steps a frame would do, such
// as updating absolute positions or registering a camera, have to be called by the tests where a
// query depends on them.
class CollisionQueries : public ::testing::Test
{
protected:
	CollisionQueries()
	    : FileSystem(io::createFileSystem()), Driver(new OrientedDriver(FileSystem)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr)), Collision(Smgr->getSceneCollisionManager())
	{
	}
	~CollisionQueries() override
	{
		// Released in the reverse order of creation, as the scene manager was built on the driver
		// and the driver on the file system. Collision is only borrowed from the scene manager and
		// is not dropped.
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! Runs a python3 reference of this folder with numpy in the scratch folder.
	void runReference(const std::string& script, const std::string& outputName)
	{
		// The script is started from inside the scratch folder, so files it writes by a relative
		// name land there, while its standard output goes to outputName.
		const std::string source = std::string(ZAZ_TESTS_SOURCE_DIR) + "/scene/collision/" + script;
		// A failed ASSERT leaves only this function, not the calling test. The callers go on and
		// fail at their own checks of row or triangle counts.
		ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && /usr/bin/python3 '" + source + "' > '" +
		                       (Folder / outputName) + "'"))
		    << script;
	}

	scene::ISceneNode* placedNode(const vector3df& position, const vector3df& scale = vector3df(1, 1, 1))
	{
		scene::ISceneNode* node = Smgr->addEmptySceneNode();
		node->setPosition(position);
		node->setScale(scale);
		// The selectors and picking work with the absolute transformation, which would not yet
		// contain the position and scale set above.
		node->updateAbsolutePosition(false);
		return node;
	}

	//! A square floor of half size 500 at height y, its front up, or a wall at x facing -X.
	static scene::SMesh* floorAt(f32 y)
	{
		// The order of the corners sets the facing: for 0, 1, 2 the cross product of the edges (0,
		// 0, 1000) and (1000, 0, 1000) points to +Y. Swapping two indices would let an ellipsoid
		// fall through.
		return makeMesh({makeBuffer({vertexAt(-500, y, -500), vertexAt(-500, y, 500), vertexAt(500, y, 500),
		                             vertexAt(500, y, -500)},
		                            {0, 1, 2, 0, 2, 3})});
	}
	static scene::SMesh* wallAt(f32 x)
	{
		// The indices 0, 2, 1 turn the front to -X: the edges (0, 1000, 1000) and (0, 1000, 0)
		// have a cross product with a negative X only.
		return makeMesh({makeBuffer({vertexAt(x, -500, -500), vertexAt(x, 500, -500), vertexAt(x, 500, 500),
		                             vertexAt(x, -500, 500)},
		                            {0, 2, 1, 0, 3, 2})});
	}

	// Members are initialised in the order they are declared, whatever the constructor's list
	// says. Driver needs FileSystem, Smgr needs both and Collision needs Smgr, so these lines must
	// not be reordered.
	ScratchFolder Folder;
	io::IFileSystem* FileSystem;
	OrientedDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::ISceneCollisionManager* Collision;
};

// Each row of the table names a camera, an orientation, a point and the pixel expected for it. The
// pixels are compared exactly, without tolerance.
TEST_F(CollisionQueries, ProjectionMatchesTheReferenceForTwoCamerasAndTwoOrientations)
{
	runReference("projection_reference.py", "projection.txt");
	scene::ICameraSceneNode* cameras[2] = {
	    Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100)),
	    Smgr->addCameraSceneNode(nullptr, vector3df(10, 20, -30), vector3df(-40, 5, 60))};
	std::ifstream table(Folder / "projection.txt");
	int camera, orientation, expectedX, expectedY, rows = 0, seenBehind = 0, seenInPlane = 0;
	f32 x, y, z;
	// Matches no orientation in the table, so the first row sets up the cameras too.
	int current = -1;
	while (table >> camera >> orientation >> x >> y >> z >> expectedX >> expectedY)
	{
		// The cameras are refreshed only when the orientation changes from one row to the next.
		if (orientation != current)
		{
			Driver->setOrientation3D(orientation == 90 ? video::EOO_90 : video::EOO_0);
			for (scene::ICameraSceneNode* c : cameras)
			{
				// The value stays the same. The call is made so that the camera works out its
				// projection again, now under the new orientation of the driver.
				c->setFOV(c->getFOV());
				c->OnRegisterSceneNode();
			}
			current = orientation;
		}
		const core::position2d<s32> got = Collision->getScreenCoordinatesFrom3DPosition(vector3df(x, y, z), cameras[camera]);
		EXPECT_EQ(got.X, expectedX) << camera << " " << orientation << " (" << x << ", " << y << ", " << z << ")";
		EXPECT_EQ(got.Y, expectedY) << camera << " " << orientation << " (" << x << ", " << y << ", " << z << ")";
		// The comparison adds 1 or 0. Here -10000 is the reference's mark for a point behind the
		// camera, and the check above has already required the same answer from the engine.
		seenBehind += expectedX == -10000;
		// Camera 0 stands at the origin and looks along +Z, so z = 0 is exactly its plane, where
		// the depth to divide by is zero.
		seenInPlane += camera == 0 && z == 0.0f;
		++rows;
	}
	// Without this a missing or empty table would pass, as the loop would compare nothing.
	EXPECT_GT(rows, 140);
	EXPECT_EQ(seenBehind, 6) << "the reference's points behind the cameras";
	EXPECT_EQ(seenInPlane, 2) << "the point in the camera's plane, in both orientations";
}

// Guards the step from a huge float to an integer pixel: a wrong conversion could wrap round and
// put the point on the other side of the screen.
TEST_F(CollisionQueries, APointAlmostInTheCamerasPlaneProjectsFarToItsOwnSide)
{
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100));
	camera->OnRegisterSceneNode();
	const s32 centre = Collision->getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 10), camera).X;
	for (f32 side : {1.f, -1.f})
	{
		SCOPED_TRACE(side);
		// A point at a moderate depth shows on which side of the centre this X belongs, so the
		// test does not need to know which way the screen runs.
		const s32 near = Collision->getScreenCoordinatesFrom3DPosition(vector3df(side, 0, 0.001f), camera).X;
		// Divided by a depth of 1e-30 the offset is about 1e30 pixels: far past what an s32 holds.
		const s32 almostInPlane = Collision->getScreenCoordinatesFrom3DPosition(vector3df(side, 0, 1e-30f), camera).X;
		// If both were equal, the comparison of sides below would mean nothing.
		ASSERT_NE(near, centre);
		// Both comparisons must agree: a point to the right of the centre moves further right, one
		// to the left further left.
		EXPECT_EQ(almostInPlane > near, near > centre) << almostInPlane << " is not beyond " << near;
		// Widened to 64 bits first, because the difference between a value near the limit of an
		// s32 and the centre could overflow.
		EXPECT_GT(std::abs(s64(almostInPlane) - centre), 100000000) << almostInPlane;
	}
}

TEST_F(CollisionQueries, WithoutACameraOrADriverTheQueriesGiveTheirNeutralAnswers)
{
	// No camera gives -1000, which differs from the -10000 for a point behind one, so a caller can
	// tell the two cases apart.
	EXPECT_EQ(Collision->getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 10)), core::position2d<s32>(-1000, -1000));
	const core::line3df ray = Collision->getRayFromScreenCoordinates(core::position2d<s32>(10, 10));
	EXPECT_EQ(ray.start, vector3df(0, 0, 0));
	EXPECT_EQ(ray.end, vector3df(0, 0, 0));
	// Placed around the origin, where the empty ray lies. Picking must still give null, so it may
	// not treat that ray as a real one.
	Smgr->addCubeSceneNode(10, nullptr, 1, vector3df(0, 0, 0));
	EXPECT_EQ(Collision->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(240, 160)), nullptr);
	EXPECT_EQ(Collision->getSceneNodeFromCameraBB(nullptr), nullptr);

	// Has neither a scene manager nor a driver, so each query has to check for them before it uses
	// them.
	scene::CSceneCollisionManager detached(nullptr, nullptr);
	EXPECT_EQ(detached.getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 10)), core::position2d<s32>(-1000, -1000));
	EXPECT_EQ(detached.getRayFromScreenCoordinates(core::position2d<s32>(3, 4)).end, vector3df(0, 0, 0));
	EXPECT_EQ(detached.getSceneNodeFromRayBB(core::line3df(0, 0, -10, 0, 0, 10)), nullptr);
	// Set to a value no query would produce, to show that a failed query leaves the caller's point
	// alone.
	vector3df point(7, 7, 7);
	triangle3df triangle;
	EXPECT_FALSE(detached.getCollisionPoint(core::line3df(0, 0, -10, 0, 0, 10), nullptr, point, triangle));
	EXPECT_EQ(point, vector3df(7, 7, 7));
}

//! The icosphere of the reference, as a mesh.
scene::SMesh* readSphere(const std::string& path)
{
	// The file holds the two counts, then three coordinates for each vertex, then three indices
	// for each triangle.
	std::ifstream in(path);
	u32 vertexCount = 0, triangleCount = 0;
	in >> vertexCount >> triangleCount;
	StandardBuffer* buffer = new StandardBuffer();
	for (u32 i = 0; i < vertexCount; ++i)
	{
		f32 x, y, z;
		in >> x >> y >> z;
		buffer->Vertices.push_back(vertexAt(x, y, z));
	}
	for (u32 i = 0; i < triangleCount * 3; ++i)
	{
		u32 index;
		in >> index;
		// Fits in 16 bits: a closed sphere of 20480 triangles has 20480 / 2 + 2 = 10242 vertices.
		buffer->Indices.push_back(u16(index));
	}
	return makeMesh({buffer});
}

// Both selectors must give the same answers. The octree may only narrow down the triangles, not
// lose one that the segment meets.
TEST_F(CollisionQueries, RayHitsOnAnIcosphereMatchTheReferenceThroughMeshAndOctTreeSelectors)
{
	// The table of interest is not the output but the files sphere.txt and segments.txt that the
	// script leaves in the folder; its output goes to a log.
	runReference("ray_reference.py", "log.txt");
	scene::SMesh* sphere = readSphere(Folder / "sphere.txt");
	// Moved and scaled unevenly, so a selector that ignored the node's transformation or handled
	// only uniform scale would miss the reference points.
	scene::ISceneNode* node = placedNode(vector3df(3, -7, 11), vector3df(1.2f, 0.8f, 1.0f));
	scene::ITriangleSelector* selectors[2] = {Smgr->createTriangleSelector(sphere, node),
	                                          Smgr->createOctTreeTriangleSelector(sphere, node, 64)};
	// 20480 = 20 x 4^5, an icosahedron with each face split into four five times. It also fails
	// early when the sphere file was not written.
	ASSERT_EQ(selectors[0]->getTriangleCount(), 20480);
	for (scene::ITriangleSelector* selector : selectors)
	{
		// Opened anew for each selector, so that both read all segments from the first.
		std::ifstream in(Folder / "segments.txt");
		int segments = 0, hits = 0;
		f32 x0, y0, z0, x1, y1, z1, px, py, pz;
		int hit;
		while (in >> x0 >> y0 >> z0 >> x1 >> y1 >> z1 >> hit >> px >> py >> pz)
		{
			vector3df point;
			triangle3df triangle;
			const bool got = Collision->getCollisionPoint(core::line3df(x0, y0, z0, x1, y1, z1), selector, point, triangle);
			ASSERT_EQ(got, hit == 1) << "segment " << segments;
			if (got)
			{
				EXPECT_LT(point.getDistanceFrom(vector3df(px, py, pz)), 0.01f) << "segment " << segments;
			}
			hits += hit;
			++segments;
		}
		// Together with the hit count below this proves that the table was read in full and is not
		// made up of misses.
		EXPECT_EQ(segments, 1000);
		EXPECT_GT(hits, 300);
	}
	selectors[0]->drop();
	selectors[1]->drop();
	sphere->drop();
}

// The nearest hit has to be chosen by the point where the segment crosses, not by how near the
// corners are. The triangle at z = 5 has close corners, the one at z = 2 has corners hundreds of
// units away and still wins.
TEST_F(CollisionQueries, TheNearestHitIsFoundWhateverTheDistanceOfTheTrianglesCorners)
{
	// A small triangle across the segment at z = 5 comes first; a big one crosses it at z = 2 with every
	// corner far away.
	scene::SMesh* mesh = makeMesh({makeBuffer({vertexAt(-1, -1, 5), vertexAt(2, -1, 5), vertexAt(-1, 2, 5),
	                                           vertexAt(-200, -200, 2), vertexAt(400, -200, 2), vertexAt(-200, 400, 2)},
	                                          {0, 1, 2, 3, 4, 5})});
	scene::ITriangleSelector* selector = Smgr->createTriangleSelector(mesh, placedNode(vector3df(0, 0, 0)));
	vector3df point;
	triangle3df triangle;
	ASSERT_TRUE(Collision->getCollisionPoint(core::line3df(0, 0, 0, 0, 0, 10), selector, point, triangle));
	expectNear(point, vector3df(0, 0, 2), "nearest hit");
	// The triangle handed back must belong to the point: its corner at z = 2 identifies the big
	// one.
	EXPECT_EQ(triangle.pointA.Z, 2.0f);

	// The segment's end does not count, so one ending at z = 2 misses. The segment from 10 to 3
	// runs the other way and meets the triangle at z = 5, so facing plays no part in this query.
	struct SCase
	{
		core::line3df ray;
		bool hits;
		const char* what;
	} cases[] = {
	    {core::line3df(0, 0, 0, 0, 0, 2), false, "a hit exactly at the end"},
	    {core::line3df(0, 0, 3, 0, 0, 3), false, "a segment of length zero"},
	    {core::line3df(0, 0, 10, 0, 0, 3), true, "from behind"},
	    {core::line3df(0, 0, -1, 0, 0, 1), false, "short of every triangle"},
	};
	for (const SCase& c : cases)
	{
		// Set again before every case, since a case that hits overwrites it.
		point.set(9, 9, 9);
		EXPECT_EQ(Collision->getCollisionPoint(c.ray, selector, point, triangle), c.hits) << c.what;
		if (!c.hits)
		{
			EXPECT_EQ(point, vector3df(9, 9, 9)) << c.what;
		}
	}
	EXPECT_FALSE(Collision->getCollisionPoint(core::line3df(0, 0, 0, 0, 0, 10), nullptr, point, triangle));
	selector->drop();
	mesh->drop();
}

// Follows the whole fall through the animator, one step at a time, and then asks for the resting
// state: no longer falling, at the right height, and not shifted sideways.
TEST_F(CollisionQueries, AnEllipsoidWithTheDefaultAnimatorFallsToRestOnAFloor)
{
	// Set before the animator is created, so that the first step at 1016 is 16 ms long.
	os::Timer::setTime(1000);
	os::Timer::stopTimer();
	scene::SMesh* floor = floorAt(-20);
	scene::ITriangleSelector* world = Smgr->createTriangleSelector(floor, placedNode(vector3df(0, 0, 0)));
	scene::ISceneNode* body = placedNode(vector3df(13, 300, -7));
	scene::ISceneNodeAnimatorCollisionResponse* animator = Smgr->createCollisionResponseAnimator(world, body);
	EXPECT_EQ(animator->getEllipsoidRadius(), vector3df(30, 60, 30));
	EXPECT_EQ(animator->getGravity(), vector3df(0, -0.1f, 0));
	bool fell = false;
	// 400 steps of 16 ms, 6.4 seconds, which leave enough time after landing to show that the body
	// stays at rest.
	for (u32 t = 1016; t < 1016 + 16 * 400; t += 16)
	{
		animator->animateNode(body, t);
		// Remembers that falling was reported at least once. The final state alone would also suit
		// an animator that had not moved the body.
		fell = fell || animator->isFalling();
	}
	EXPECT_TRUE(fell);
	EXPECT_FALSE(animator->isFalling());
	// Resting: the centre one radius above the floor, kept off it by the sliding distance at most.
	EXPECT_NEAR(body->getPosition().Y, -20.0f + 60.0f, 0.05f);
	// The tolerance above works in both directions, but the body must not sink in: 40 is the floor
	// at -20 plus the radius 60.
	EXPECT_GE(body->getPosition().Y, 40.0f);
	EXPECT_FLOAT_EQ(body->getPosition().X, 13.0f);
	EXPECT_FLOAT_EQ(body->getPosition().Z, -7.0f);
	animator->drop();
	world->drop();
	floor->drop();
	// Pairs with the stop above. This fixture does not touch the timer itself.
	os::Timer::startTimer();
}

// The animator notices that the camera was moved, tests the way from its last position and puts
// the camera where the ellipsoid can really go.
TEST_F(CollisionQueries, AMovedCameraSlidesAlongAWallAndItsTargetFollowsTheCorrection)
{
	scene::SMesh* wall = wallAt(100);
	scene::ITriangleSelector* world = Smgr->createTriangleSelector(wall, placedNode(vector3df(0, 0, 0)));
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, vector3df(50, 0, 0), vector3df(50, 0, 100));
	scene::ISceneNodeAnimatorCollisionResponse* animator = Smgr->createCollisionResponseAnimator(
	    world, camera, vector3df(10, 10, 10), vector3df(0, 0, 0));
	// Asks for a place beyond the wall at 100. With radius 10 the centre may reach X = 90 at most,
	// and the sideways part of the move should survive.
	camera->setPosition(vector3df(150, 0, 100));
	animator->animateNode(camera, os::Timer::getTime() + 16);
	// It meets the wall after 40 along X, then the rest of the move slides along the wall.
	EXPECT_NEAR(camera->getPosition().X, 90.0f, 0.05f);
	EXPECT_NEAR(camera->getPosition().Z, 100.0f, 0.05f);
	EXPECT_LE(camera->getPosition().X, 90.0f);
	// The target moves by the correction, not by the whole move: 90 - 150 = -60, so from 50 to
	// about -10. Along Z nothing was corrected and the target stays at 100.
	EXPECT_NEAR(camera->getTarget().X, 50.0f + camera->getPosition().X - 150.0f, 0.001f);
	EXPECT_NEAR(camera->getTarget().Z, 100.0f, 0.001f);
	animator->drop();
	world->drop();
	wall->drop();
}

// Calls the query directly, without an animator, for the cases that depend on its arguments alone.
// The result of each call replaces falling and triangle, so the order of the checks matters.
TEST_F(CollisionQueries, TheEllipsoidQueryHonoursRadiusGravityAndFacing)
{
	scene::SMesh* floor = floorAt(0);
	scene::ITriangleSelector* world = Smgr->createTriangleSelector(floor, placedNode(vector3df(0, 0, 0)));
	triangle3df triangle(vector3df(1, 1, 1), vector3df(1, 1, 1), vector3df(1, 1, 1));
	// Starts as true, so the first call shows that it leaves the flag as it found it.
	bool falling = true;
	const vector3df start(4, 50, 6);
	// The query divides by the radius, so a zero component cannot be used. The start comes back
	// even though a move of 100 downward was asked for.
	EXPECT_EQ(Collision->getCollisionResultPosition(world, start, vector3df(5, 0, 5), vector3df(0, -100, 0), triangle,
	                                                falling),
	          start);
	EXPECT_TRUE(falling) << "untouched for a radius with a zero component";

	// No movement of its own, only gravity: the fall of 100 from height 50 ends with the centre
	// one vertical radius, 10, above the floor.
	vector3df rest = Collision->getCollisionResultPosition(world, start, vector3df(5, 10, 5), vector3df(0, 0, 0),
	                                                       triangle, falling, 0.0005f, vector3df(0, -100, 0));
	EXPECT_NEAR(rest.Y, 10.0f, 0.01f);
	EXPECT_FALSE(falling);
	EXPECT_EQ(triangle.pointA.Y, 0.0f) << "the floor triangle, in world units";

	rest = Collision->getCollisionResultPosition(world, start, vector3df(5, 10, 5), vector3df(0, 0, 0), triangle,
	                                             falling, 0.0005f, vector3df(0, 0, -0.0000005f));
	EXPECT_EQ(rest, start);
	EXPECT_FALSE(falling) << "a gravity within the tolerance is no gravity";

	// Rises from below by 100 and ends at -50 + 100 = 50, so nothing held it back. As gravity met
	// no resistance, the body counts as falling.
	rest = Collision->getCollisionResultPosition(world, vector3df(4, -50, 6), vector3df(5, 10, 5), vector3df(0, 0, 0),
	                                             triangle, falling, 0.0005f, vector3df(0, 100, 0));
	EXPECT_NEAR(rest.Y, 50.0f, 0.001f) << "the floor's back does not stop what rises through it";
	EXPECT_TRUE(falling);
	world->drop();
	floor->drop();
}

TEST_F(CollisionQueries, AnEllipsoidLandsOnANodesBoundingBoxAndStopsAtItsSide)
{
	// An edge of 20 about (30, 10, -40): the crate reaches from 20 to 40 in X and from 0 to 20 in
	// Y, which gives the two resting places below.
	scene::IMeshSceneNode* crate = Smgr->addCubeSceneNode(20, nullptr, -1, vector3df(30, 10, -40));
	// The position was just given to the node; without the update its absolute transformation, and
	// with it the box's triangles, could still lie at the origin.
	crate->updateAbsolutePosition(false);
	scene::ITriangleSelector* box = Smgr->createTriangleSelectorFromBoundingBox(crate);
	triangle3df triangle;
	bool falling = true;
	vector3df rest = Collision->getCollisionResultPosition(box, vector3df(33, 80, -42), vector3df(2, 3, 2),
	                                                       vector3df(0, 0, 0), triangle, falling, 0.0005f,
	                                                       vector3df(0, -100, 0));
	EXPECT_NEAR(rest.Y, 20.0f + 3.0f, 0.01f) << "on the crate's top";
	EXPECT_FALSE(falling);
	// The move would end at X = 40, inside the crate. The side at 20 stops the centre one radius
	// earlier, at 18.
	rest = Collision->getCollisionResultPosition(box, vector3df(-10, 10, -40), vector3df(2, 3, 2),
	                                             vector3df(50, 0, 0), triangle, falling);
	EXPECT_NEAR(rest.X, 20.0f - 2.0f, 0.01f) << "against the crate's side facing -X";
	box->drop();
}

// Candidates have to be compared by their distance in the world. The local boxes differ in scale,
// so a distance measured in a node's own space would choose wrongly.
TEST_F(CollisionQueries, PickingChoosesTheNearestCubeInWorldSpaceAmongCandidates)
{
	// The holder's own box lies off the ray.
	scene::ISceneNode* holder = Smgr->addEmptySceneNode();
	holder->setPosition(vector3df(0, 50, 0));
	// B is nearest, but its local box is ten times its world size.
	scene::IMeshSceneNode* a = Smgr->addCubeSceneNode(10, nullptr, 2, vector3df(0, 0, 100));
	// Its world position is (0, 50, 0) + (0, -50, 60) = (0, 0, 60) and its world size 100 x 0.1 =
	// 10. It begins at z = 55, ahead of A at 95 and C at 195.
	scene::IMeshSceneNode* b = Smgr->addCubeSceneNode(100, holder, 1, vector3df(0, -50, 60), vector3df(0, 0, 0),
	                                                  vector3df(0.1f, 0.1f, 0.1f));
	scene::IMeshSceneNode* c = Smgr->addCubeSceneNode(10, nullptr, 4, vector3df(0, 0, 200));
	Smgr->addCubeSceneNode(10, nullptr, 8, vector3df(40, 0, 80));
	// Brings the whole tree up to date at once, so B sees its parent's position.
	Smgr->getRootSceneNode()->updateAbsolutePosition(true);
	const core::line3df ray(0, 0, 0, 0, 0, 1000);

	// The ids 1, 2, 4 and 8 are single bits, and a node passes when its id shares a bit with the
	// mask: 6 admits A and C. A mask of 0 switches the filter off.
	struct SCase
	{
		s32 mask;
		bool holderVisible;
		bool aIsDebug;
		bool noDebug;
		scene::ISceneNode* expected;
		const char* what;
	} cases[] = {
	    {0, true, false, false, b, "every node"},
	    {2, true, false, false, a, "mask of A"},
	    {4, true, false, false, c, "mask of C"},
	    {6, true, false, false, a, "masks of A and C"},
	    {0, false, false, false, a, "B under an invisible parent"},
	    {2, true, true, true, nullptr, "A a debug object, left out"},
	    {2, true, true, false, a, "A a debug object, allowed"},
	    {16, true, false, false, nullptr, "no id matches"},
	};
	for (const SCase& k : cases)
	{
		// Both states are set in every case, so none depends on what the case before left behind.
		holder->setVisible(k.holderVisible);
		a->setIsDebugObject(k.aIsDebug);
		EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, k.mask, k.noDebug), k.expected) << k.what;
	}
	holder->setVisible(true);
	a->setIsDebugObject(false);
	// The search covers the nodes below the given root. Starting at B, which has no children, it
	// therefore finds nothing.
	EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 0, false, holder), b) << "below a given root";
	EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 0, false, b), nullptr) << "the root itself is never picked";

	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100));
	// Registering and updating stand in for the frame that is not drawn. The camera's matrices and
	// its absolute position are needed by the three queries below.
	camera->OnRegisterSceneNode();
	camera->updateAbsolutePosition(false);
	EXPECT_EQ(Collision->getSceneNodeFromCameraBB(camera), b);
	EXPECT_EQ(Collision->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(240, 160)), b);
	// +X shows on the left: the cube at x = 40 lies left of the centre.
	const core::position2d<s32> left = Collision->getScreenCoordinatesFrom3DPosition(vector3df(40, 0, 80));
	EXPECT_LT(left.X, 240);
	// Goes there and back: the pixel a point projects to must pick the cube at that point.
	EXPECT_EQ(Collision->getSceneNodeFromScreenCoordinatesBB(left), Smgr->getSceneNodeFromId(8));
}

// A parent whose transform cannot be inverted is no candidate itself, but the nodes below it are.
TEST_F(CollisionQueries, PickingFindsANodeBelowAParentThatCannotBeInverted)
{
	// The scales cancel out: 0.01 on the parent and 100 on the cube leave a cube of size 10 around
	// (0, 0, 50), an ordinary target for the ray.
	scene::ISceneNode* tiny = placedNode(vector3df(0, 0, 50), vector3df(0.01f, 0.01f, 0.01f));
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(10, tiny, 1, vector3df(0, 0, 0), vector3df(0, 0, 0),
	                                                     vector3df(100, 100, 100));
	Smgr->getRootSceneNode()->updateAbsolutePosition(true);
	core::matrix4 inverse;
	// Secures the premise of the test. If the parent could be inverted, the search would not meet
	// the case at all.
	ASSERT_FALSE(tiny->getAbsoluteTransformation().getInverse(inverse)) << "the parent's determinant is 1e-6";
	ASSERT_TRUE(cube->getAbsoluteTransformation().getInverse(inverse));
	EXPECT_EQ(Collision->getSceneNodeFromRayBB(core::line3df(0, 0, 0, 0, 0, 1000)), cube);
	EXPECT_EQ(Collision->getSceneNodeFromRayBB(core::line3df(0, 0, 0, 0, 0, 1000), 1), cube);
	// The cube reaches only 5 to each side, so a ray at X = 20 must miss; descending past the
	// parent must not turn into accepting every child.
	EXPECT_EQ(Collision->getSceneNodeFromRayBB(core::line3df(20, 0, 0, 20, 0, 1000)), nullptr) << "beside the cube";
}

TEST_F(CollisionQueries, AnEllipsoidRestsOnATerrainAndBadLevelsGiveEmptySelectors)
{
	const std::string map = Folder / "flat.png";
	// An all black height map gives height 0 everywhere, so the terrain lies flat at its own Y of
	// 7. 33 points a side make 32 quads, each 10 units wide.
	ASSERT_TRUE(runCommand(MagickConvert + " -size 33x33 xc:black '" + map + "'"));
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(map.c_str(), nullptr, -1, vector3df(0, 7, 0),
	                                                              vector3df(0, 0, 0), vector3df(10, 1, 10));
	ASSERT_NE(terrain, nullptr);
	scene::ITriangleSelector* selector = Smgr->createTerrainTriangleSelector(terrain, 0);
	// Two triangles for each of the 32 x 32 quads, 2048 in all, at the finest level.
	EXPECT_EQ(selector->getTriangleCount(), 2 * 32 * 32);
	triangle3df triangle;
	bool falling = true;
	// Falls from 100 by up to 200 and has to stop at 7 + 5 = 12. X = 160 lies right on the seam
	// between two patches, where a gap would let the body through.
	const vector3df rest = Collision->getCollisionResultPosition(selector, vector3df(160, 100, 170), vector3df(5, 5, 5),
	                                                             vector3df(0, 0, 0), triangle, falling, 0.0005f,
	                                                             vector3df(0, -200, 0));
	EXPECT_NEAR(rest.Y, 7.0f + 5.0f, 0.01f);
	EXPECT_FALSE(falling);
	selector->drop();

	// The terrain gives -1 for a level it does not have, and -2 for the current level of a patch not drawn.
	terrain->setLODOfPatch(1, 0, -1);
	// -1 asks for the current level of each patch. One of the four patches is not drawn, so three
	// remain with 2 x 16 x 16 triangles each, 1536 in all.
	const struct
	{
		s32 level;
		s32 triangles;
	} levels[] = {{99, 0}, {-7, 0}, {-1, 3 * 2 * 16 * 16}};
	for (const auto& c : levels)
	{
		scene::ITriangleSelector* partial = Smgr->createTerrainTriangleSelector(terrain, c.level);
		EXPECT_EQ(partial->getTriangleCount(), c.triangles) << c.level;
		std::vector<triangle3df> out(2048);
		// Shows that the count is written even when there are no triangles to hand out.
		s32 count = -1;
		partial->getTriangles(out.data(), 2048, count);
		EXPECT_EQ(count, c.triangles) << c.level;
		partial->drop();
	}
}
// A flat terrain of 2 x 2 patches of 16 x 16 quads, 160 units a side each, at height 7; patch (x, z) at index
// x * 2 + z.
TEST_F(CollisionQueries, TerrainSelectorsHandOutWholePatchesThatFitTouchOrMeetTheLine)
{
	const std::string map = Folder / "flat.png";
	ASSERT_TRUE(runCommand(MagickConvert + " -size 33x33 xc:black '" + map + "'"));
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(map.c_str(), nullptr, -1, vector3df(0, 7, 0),
	                                                              vector3df(0, 0, 0), vector3df(10, 1, 10));
	ASSERT_NE(terrain, nullptr);
	std::vector<triangle3df> out(4096);
	// Finds the patches again from the triangles alone. The middle of a triangle is used because
	// corners can lie on the edge shared by two patches, while the middle lies inside one.
	auto patchesOf = [](const triangle3df* triangles, s32 count) {
		std::set<std::pair<int, int>> patches;
		for (s32 i = 0; i < count; ++i)
		{
			const vector3df middle = (triangles[i].pointA + triangles[i].pointB + triangles[i].pointC) / 3.0f;
			patches.insert({int(middle.X) / 160, int(middle.Z) / 160});
		}
		return patches;
	};
	typedef std::set<std::pair<int, int>> Patches;

	// Capacity: with 128, 512, 32 and 512 triangles, room for 200 takes the first patch, skips the second,
	// takes the third (it still fits) and skips the last.
	terrain->setLODOfPatch(0, 0, 1);
	terrain->setLODOfPatch(0, 1, 0);
	terrain->setLODOfPatch(1, 0, 2);
	terrain->setLODOfPatch(1, 1, 0);
	scene::ITriangleSelector* mixed = Smgr->createTerrainTriangleSelector(terrain, -1);
	// Each level halves the quads along a side: level 1 gives 2 x 8 x 8 = 128, level 0 gives 512
	// and level 2 gives 2 x 4 x 4 = 32.
	EXPECT_EQ(mixed->getTriangleCount(), 128 + 512 + 32 + 512);
	s32 count = -1;
	mixed->getTriangles(out.data(), 200, count);
	// 128 of the 200 places are taken first, and the remaining 72 are too few for 512 but enough
	// for 32, which makes 160. Patches are handed out whole or not at all.
	EXPECT_EQ(count, 160);
	EXPECT_EQ(patchesOf(out.data(), count), (Patches{{0, 0}, {1, 0}}));
	mixed->drop();

	scene::ITriangleSelector* selector = Smgr->createTerrainTriangleSelector(terrain, 0);
	// A line along x at z = 80 meets patches (0, 0) and (1, 0) only.
	selector->getTriangles(out.data(), 4096, count, core::line3df(-10, 7, 80, 330, 7, 80));
	// Two whole patches of 512, although the line runs along a single row of quads: the choice is
	// made by patch, not by triangle.
	EXPECT_EQ(count, 1024);
	EXPECT_EQ(patchesOf(out.data(), count), (Patches{{0, 0}, {1, 0}}));
	// A box reaching x = 160 only touches patch (1, 0): touching counts.
	selector->getTriangles(out.data(), 4096, count, core::aabbox3df(-10, 0, 10, 160, 10, 20));
	EXPECT_EQ(patchesOf(out.data(), count), (Patches{{0, 0}, {1, 0}}));
	// The points as the terrain holds them (at its height 7), moved only by the transformation given.
	selector->getTriangles(out.data(), 4096, count);
	// Must hold before the array is read, as the entries behind count would be left from the
	// earlier calls.
	ASSERT_EQ(count, 2048);
	EXPECT_FLOAT_EQ(out[0].pointA.Y, 7.0f);
	core::matrix4 lift;
	lift.setTranslation(vector3df(0, 5, 0));
	// The matrix lifts every point by 5, from 7 to 12. The first and the last triangle are
	// checked, so the transformation has to reach the end of the array.
	selector->getTriangles(out.data(), 4096, count, &lift);
	EXPECT_FLOAT_EQ(out[0].pointA.Y, 12.0f);
	EXPECT_FLOAT_EQ(out[2047].pointC.Y, 12.0f);
	selector->drop();
}
} // namespace
} // namespace test
} // namespace zaz
