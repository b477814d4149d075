// Scenes drawn by the real OpenGL ES driver with the materials' defaults (back-face culling on): culling never
// changes the picture, a mesh node appears where the active camera's projection puts it, and the picture is
// the right-handed world seen unmirrored, with content wound counter-clockwise as seen from outside in front.
#include "SceneManagerOnTheRealDriver.h"
#include "CGeometryCreator.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "IBillboardSceneNode.h"
#include "IMeshManipulator.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"
#include "platform/screen_turn.h"
#include "SeenByHand.h"

#include <cmath>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
class SceneOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:

	//! An unlit sphere of radius 1.5 in one colour.
	scene::IMeshSceneNode* addSphere(const core::vector3df& position, video::SColor color = White)
	{
		const std::string name = "sphere-" + std::to_string(color.toA8R8G8B8());
		scene::IAnimatedMesh* sphere = Smgr->getMeshCache()->getMeshByFilename(name.c_str());
		if (!sphere)
		{
			sphere = Smgr->addSphereMesh(name.c_str(), 1.5f, 12, 12);
			Smgr->getMeshManipulator()->setVertexColors(sphere->getMesh(0), color);
		}
		scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(sphere->getMesh(0), nullptr, -1, position);
		node->setMaterialFlag(video::EMF_LIGHTING, false);
		return node;
	}

	//! Adds a mesh node for a new mesh, which the node then holds alone.
	scene::IMeshSceneNode* addOwnMesh(scene::IMesh* mesh, const core::vector3df& position)
	{
		scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(mesh, nullptr, -1, position);
		mesh->drop();
		return node;
	}

	std::vector<uint8_t> drawFrame()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		const uint8_t* bytes = frame();
		return std::vector<uint8_t>(bytes, bytes + 320 * 480 * 4);
	}

	//! The portrait frame pixel the camera's projection gives for a world point.
	static void projectToPixel(scene::ICameraSceneNode* camera, const core::vector3df& world, int& x, int& y)
	{
		core::matrix4 viewProjection = camera->getProjectionMatrix() * camera->getViewMatrix();
		f32 clip[4] = {world.X, world.Y, world.Z, 1.0f};
		viewProjection.multiplyWith1x4Matrix(clip);
		x = int((clip[0] / clip[3] + 1.0f) * 160.0f);
		y = int((1.0f - clip[1] / clip[3]) * 240.0f);
	}

	bool lit(int x, int y) const
	{
		const Pixel p = pixel(x, y);
		return p.R + p.G + p.B > 60;
	}

	static int brightness(const Pixel& p) { return p.R + p.G + p.B; }

	static const video::SColor White;
};

const video::SColor SceneOnTheRealDriver::White(255, 255, 255, 255);


TEST_F(SceneOnTheRealDriver, GridOfSpheresLooksTheSameWithAndWithoutCulling)
{
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode();
	camera->setFarValue(60);
	std::vector<scene::IMeshSceneNode*> spheres;
	for (s32 i = 0; i < 10; ++i)
		for (s32 k = 0; k < 10; ++k)
			spheres.push_back(addSphere(core::vector3df(f32(i * 12 - 54), f32(k % 3) * 4, f32(k * 9 - 15))));
	for (scene::IMeshSceneNode* sphere : spheres)
		sphere->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);

	const std::vector<uint8_t> culled = drawFrame();
	const s32 culledCount = Smgr->getParameters()->getAttributeAsInt("culled");
	Smgr->disableCulling();
	const std::vector<uint8_t> unculled = drawFrame();

	ASSERT_GT(culledCount, 10) << "the grid must reach outside the view for the comparison to mean anything";
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1);
	size_t litBytes = 0;
	for (uint8_t b : unculled)
		litBytes += b > 40;
	EXPECT_GT(litBytes, 1000u);
	EXPECT_TRUE(culled == unculled);
}

TEST_F(SceneOnTheRealDriver, MeshNodeIsDrawnWhereTheCameraProjectionPutsIt)
{
	struct SCase
	{
		core::vector3df camera;
		core::vector3df target;
		core::vector3df sphere;
	};
	const SCase cases[] = {
	    {core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), core::vector3df(12, 6, 40)},
	    {core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), core::vector3df(-10, -7, 30)},
	    {core::vector3df(20, 5, -10), core::vector3df(0, 0, 30), core::vector3df(4, 3, 25)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.sphere.X);
		Smgr->clear();
		scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, c.camera, c.target);
		addSphere(c.sphere);
		drawFrame();
		int x = 0, y = 0;
		projectToPixel(camera, c.sphere, x, y);
		ASSERT_TRUE(x > 2 && x < 317 && y > 2 && y < 477) << x << ", " << y;
		EXPECT_TRUE(lit(x, y)) << x << ", " << y << " " << pixel(x, y);
		// The point mirrored through the frame centre is empty.
		EXPECT_FALSE(lit(319 - x, 479 - y)) << 319 - x << ", " << 479 - y;
	}
}

const video::SColor Red(255, 255, 0, 0), Green(255, 0, 255, 0), Blue(255, 0, 0, 255);

TEST_F(SceneOnTheRealDriver, WorldPlusXIsOnTheLeftLookingDownPlusZAndOnTheRightLookingBack)
{
	addSphere(core::vector3df(15, 0, 60), Red);
	addSphere(core::vector3df(-15, 0, 60), Blue);
	addSphere(core::vector3df(0, 15, 60), Green);
	const struct
	{
		const char* what;
		core::vector3df position, target;
		f32 redRight; //!< how far right of the view's centre line the red sphere is
	} views[] = {
	    // Right = view direction x up: looking down +Z with up +Y that is world -X.
	    {"down +Z", core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -15},
	    {"down -Z", core::vector3df(0, 0, 120), core::vector3df(0, 0, 0), 15},
	};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.what);
		Smgr->addCameraSceneNode(nullptr, view.position, view.target);
		drawFrame();
		const SSeen red = seenAt(view.redRight, 0, 60), blue = seenAt(-view.redRight, 0, 60),
		            green = seenAt(0, 15, 60);
		EXPECT_TRUE(near(pixel(red.x, red.y), 255, 0, 0)) << pixel(red.x, red.y);
		EXPECT_TRUE(near(pixel(blue.x, blue.y), 0, 0, 255)) << pixel(blue.x, blue.y);
		EXPECT_TRUE(near(pixel(green.x, green.y), 0, 255, 0)) << pixel(green.x, green.y);
		EXPECT_LT(green.y, 240) << "the marker above is in the top half";
		EXPECT_FALSE(lit(green.x, 479 - green.y));
	}
	EXPECT_LT(seenAt(-15, 0, 60).x, 160) << "looking down +Z, red is in the left half";
}

TEST_F(SceneOnTheRealDriver, StandardContentFacesTheCameraAndItsLitSideFacesTheLight)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	// A light beside the camera, on the left of the picture.
	Smgr->addLightSceneNode(nullptr, core::vector3df(40, 0, 0));
	addOwnMesh(scene::CGeometryCreator::createSphereMesh(8, 24, 24), core::vector3df(0, 0, 60));
	addOwnMesh(scene::CGeometryCreator::createCylinderMesh(3, 8, 16, White, true, 0), core::vector3df(-14, 14, 60));
	Smgr->addBillboardSceneNode(nullptr, core::dimension2df(6, 6), core::vector3df(14, 18, 60));
	drawFrame();

	// Seen from outside, each front faces the camera: turned inside out, the far wall would show instead,
	// its normals pointing away from the light and the picture dark there.
	const SSeen sphere = seenAt(0, 0, 60), cylinder = seenAt(14, 18, 60), billboard = seenAt(-14, 18, 60);
	EXPECT_GT(brightness(pixel(sphere.x, sphere.y)), 300) << pixel(sphere.x, sphere.y);
	EXPECT_GT(brightness(pixel(cylinder.x, cylinder.y)), 300) << pixel(cylinder.x, cylinder.y);
	EXPECT_GT(brightness(pixel(billboard.x, billboard.y)), 300) << pixel(billboard.x, billboard.y);
	// The sphere's side towards the light (world +X, the picture's left) is the bright one.
	const SSeen towards = seenAt(-7, 0, 60), away = seenAt(7, 0, 60);
	EXPECT_GT(brightness(pixel(towards.x, towards.y)), brightness(pixel(away.x, away.y)) + 150)
	    << pixel(towards.x, towards.y) << " " << pixel(away.x, away.y);
}

TEST_F(SceneOnTheRealDriver, FlatGroundSeenFromAboveIsLitByALightAboveAndNotByOneBelow)
{
	// Flat ground whose face normals the engine computes: the geometry creator's plane, and a square of
	// two triangles given its normals by the mesh manipulator, plainly or with its tangents. All are wound
	// counter-clockwise seen from above, so their fronts face up and the camera above sees them with culling on.
	auto groundSquare = [this]() -> scene::IMesh* {
		auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
		const core::vector3df corners[4] = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, -20}, {20, 0, 20}};
		for (const core::vector3df& corner : corners)
			buffer->Vertices.push_back(video::S3DVertex(corner, core::vector3df(0, 0, 0), White, {0, 0}));
		for (u16 index : {0, 1, 2, 1, 3, 2})
			buffer->Indices.push_back(index);
		buffer->recalculateBoundingBox();
		auto* mesh = new scene::SMesh();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
		mesh->recalculateBoundingBox();
		Smgr->getMeshManipulator()->recalculateNormals(mesh);
		return mesh;
	};
	auto hillPlane = []() -> scene::IMesh* {
		return scene::CGeometryCreator::createHillPlaneMesh(core::dimension2df(10, 10), core::dimension2du(4, 4),
		                                                    nullptr, 0, core::dimension2df(0, 0),
		                                                    core::dimension2df(1, 1));
	};
	auto withTangents = [this, groundSquare]() -> scene::IMesh* {
		scene::IMesh* plain = groundSquare();
		scene::IMesh* mesh = Smgr->getMeshManipulator()->createMeshWithTangents(plain, true);
		plain->drop();
		return mesh;
	};
	enum EGround
	{
		PLANE,
		SQUARE,
		SQUARE_WITH_TANGENTS
	};
	const struct
	{
		const char* what;
		EGround ground;
		f32 lightY;
		bool bright;
	} cases[] = {
	    {"the plane, light above", PLANE, 15, true},
	    {"the plane, light below", PLANE, -15, false},
	    {"the square, light above", SQUARE, 15, true},
	    {"the square, light below", SQUARE, -15, false},
	    {"the square with tangents, light above", SQUARE_WITH_TANGENTS, 15, true},
	    {"the square with tangents, light below", SQUARE_WITH_TANGENTS, -15, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Smgr->clear();
		scene::IMesh* mesh = c.ground == PLANE ? hillPlane() : c.ground == SQUARE ? groundSquare() : withTangents();
		ASSERT_NE(mesh, nullptr);
		scene::IMeshSceneNode* ground = addOwnMesh(mesh, core::vector3df(0, 0, 0));
		ASSERT_TRUE(ground->getMaterial(0)->getFlag(video::EMF_LIGHTING));
		ASSERT_TRUE(ground->getMaterial(0)->getFlag(video::EMF_BACK_FACE_CULLING));
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 40, -20), core::vector3df(0, 0, 0));
		Smgr->addLightSceneNode(nullptr, core::vector3df(0, c.lightY, 0));
		drawFrame();
		const Pixel p = pixel(160, 240);
		if (c.bright)
			EXPECT_GT(brightness(p), 300) << p;
		else
			EXPECT_LT(brightness(p), 60) << p;
	}
}

TEST_F(SceneOnTheRealDriver, BillboardTextureReadsTheRightWayRound)
{
	// Quadrants: red top-left, green top-right, blue bottom-left, transparent bottom-right.
	auto* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
	for (s32 y = 0; y < 8; ++y)
		for (s32 x = 0; x < 8; ++x)
			image->setPixel(x, y, y < 4 ? (x < 4 ? Red : Green) : (x < 4 ? Blue : video::SColor(0, 255, 255, 255)));
	video::ITexture* texture = Driver->addTexture("quadrants", image);
	image->drop();
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	scene::IBillboardSceneNode* billboard =
	    Smgr->addBillboardSceneNode(nullptr, core::dimension2df(20, 20), core::vector3df(0, 0, 50));
	billboard->setMaterialFlag(video::EMF_LIGHTING, false);
	billboard->setMaterialTexture(0, texture);
	billboard->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	drawFrame();

	const SSeen topLeft = seenAt(-5, 5, 50), topRight = seenAt(5, 5, 50), bottomLeft = seenAt(-5, -5, 50),
	            bottomRight = seenAt(5, -5, 50);
	EXPECT_TRUE(near(pixel(topLeft.x, topLeft.y), 255, 0, 0)) << pixel(topLeft.x, topLeft.y);
	EXPECT_TRUE(near(pixel(topRight.x, topRight.y), 0, 255, 0)) << pixel(topRight.x, topRight.y);
	EXPECT_TRUE(near(pixel(bottomLeft.x, bottomLeft.y), 0, 0, 255)) << pixel(bottomLeft.x, bottomLeft.y);
	EXPECT_TRUE(near(pixel(bottomRight.x, bottomRight.y), 0, 0, 0)) << pixel(bottomRight.x, bottomRight.y);
}

TEST_F(SceneOnTheRealDriver, CullingKeepsTheFacesWoundCounterClockwiseAsSeen)
{
	// A 10 x 10 square 40 ahead, its corners listed counter-clockwise as the camera down +Z sees them:
	// bottom-left, bottom-right, top-right, top-left, with the viewer's right at world -X.
	const core::vector3df corners[4] = {{5, -5, 0}, {-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}};
	const u16 counterClockwise[6] = {0, 1, 2, 0, 2, 3}, clockwise[6] = {0, 2, 1, 0, 3, 2};
	const struct
	{
		const char* what;
		const u16* indices;
		bool frontFaceCulling;
		f32 cameraZ; //!< the camera looks at the square from here
		bool drawn;
	} cases[] = {
	    {"counter-clockwise", counterClockwise, false, -40, true},
	    {"clockwise", clockwise, false, -40, false},
	    {"counter-clockwise seen from behind", counterClockwise, false, 40, false},
	    {"counter-clockwise, front faces culled", counterClockwise, true, -40, false},
	    {"clockwise, front faces culled", clockwise, true, -40, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Smgr->clear();
		auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
		for (const core::vector3df& corner : corners)
			buffer->Vertices.push_back(video::S3DVertex(corner, core::vector3df(0, 0, -1), White, {0, 0}));
		for (int i = 0; i < 6; ++i)
			buffer->Indices.push_back(c.indices[i]);
		buffer->recalculateBoundingBox();
		buffer->Material.setFlag(video::EMF_LIGHTING, false);
		ASSERT_TRUE(buffer->Material.getFlag(video::EMF_BACK_FACE_CULLING)) << "culling is on by default";
		if (c.frontFaceCulling)
		{
			buffer->Material.setFlag(video::EMF_FRONT_FACE_CULLING, true);
			buffer->Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
		}
		auto* mesh = new scene::SMesh();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
		mesh->recalculateBoundingBox();
		addOwnMesh(mesh, core::vector3df(0, 0, 0));
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, c.cameraZ), core::vector3df(0, 0, 0));
		drawFrame();
		EXPECT_EQ(lit(160, 240), c.drawn) << pixel(160, 240);
	}
}

TEST_F(SceneOnTheRealDriver, NodesPastTheLeftEdgeOfThePictureAreCulled)
{
	// The camera stands off the origin so that a frustum mirrored in the world would miss the nodes.
	Smgr->addCameraSceneNode(nullptr, core::vector3df(10, 0, 0), core::vector3df(10, 0, 100));
	// The left edge of the picture, 50 ahead, is 50 tan(36 degrees) 2/3 = 24.2 to the camera's left (world +X).
	scene::IMeshSceneNode* inside = addSphere(core::vector3df(10 + 22, 0, 50));
	scene::IMeshSceneNode* outside = addSphere(core::vector3df(10 + 26.5f, 0, 50));
	inside->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	outside->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	drawFrame();
	EXPECT_FALSE(Smgr->isCulled(inside));
	EXPECT_TRUE(Smgr->isCulled(outside));
	const SSeen seen = seenAt(-22, 0, 50);
	ASSERT_LT(seen.x, 20);
	EXPECT_TRUE(lit(seen.x, seen.y)) << seen.x;
	EXPECT_FALSE(lit(319 - seen.x, seen.y));
}

TEST_F(SceneOnTheRealDriver, CornerMarkerLandsWhereEachTurnOfTheScreenPutsIt)
{
	// A one-sided marker up and to the left of the view's centre: 18 left, 27 up, 60 ahead.
	const f32 right = -18, up = 27, ahead = 60;
	const SSeen portrait = seenAt(right, up, ahead), landscape = seenAt(right, up, ahead, 480, 320);
	// Where the portrait frame shows the turned picture's point, for each way of holding the handheld.
	const struct
	{
		video::E_ORTHO_ORIENTATION orientation;
		SSeen expected;
	} turns[] = {
	    {video::EOO_0, portrait},
	    {video::EOO_90, {landscape.y, 479 - landscape.x}},
	    {video::EOO_180, {319 - portrait.x, 479 - portrait.y}},
	    // The desktop window's landscape turn.
	    {video::EOO_270, {platform::windowPixelToPortrait({landscape.x, landscape.y}).x,
	                      platform::windowPixelToPortrait({landscape.x, landscape.y}).y}},
	};
	for (const auto& turn : turns)
	{
		SCOPED_TRACE(turn.orientation);
		Smgr->clear();
		Driver->setOrientation3D(turn.orientation);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		scene::IBillboardSceneNode* marker =
		    Smgr->addBillboardSceneNode(nullptr, core::dimension2df(4, 4), core::vector3df(-right, up, ahead));
		marker->setMaterialFlag(video::EMF_LIGHTING, false);
		drawFrame();
		for (const auto& other : turns)
			EXPECT_EQ(lit(other.expected.x, other.expected.y), other.orientation == turn.orientation)
			    << "where turn " << other.orientation << " puts it: " << other.expected.x << ", " << other.expected.y;
	}
}
} // namespace
} // namespace test
} // namespace zaz
