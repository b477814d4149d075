// The geometry node kinds drawn by the real OpenGL ES driver with their default culling: a terrain of mixed
// levels seen from above without cracks and unmirrored, one from a picture far wider than tall, the sky box
// face along each axis, the sky dome above and at the horizon, a cube seen from outside and from inside, an
// oct tree node turned and scaled.
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CSceneManager.h"
#include "CTerrainSceneNode.h"
#include "IAnimatedMesh.h"
#include "IMeshManipulator.h"
#include "IMeshSceneNode.h"
#include "ICameraSceneNode.h"
#include "SeenByHand.h"

#include <set>

namespace zaz
{
namespace test
{
namespace
{
class GeometryNodesOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:

	std::string image(const std::string& name, const std::string& arguments)
	{
		const std::string path = Folder / name;
		EXPECT_TRUE(runCommand(MagickConvert + " " + arguments + " '" + path + "'")) << arguments;
		return path;
	}

	//! A camera at position looking straight down, the picture's top towards -Z: right is +X.
	scene::ICameraSceneNode* cameraLookingDown(const core::vector3df& position)
	{
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, position, position - core::vector3df(0, 100, 0));
		camera->setUpVector(core::vector3df(0, 0, -1));
		return camera;
	}

	void drawFrame(video::SColor background)
	{
		Driver->beginScene();
		clearTo(background);
		Smgr->drawAll();
		Driver->endScene();
		frame();
	}

	ScratchFolder Folder;
};

TEST_F(GeometryNodesOnTheRealDriver, TerrainOfMixedLevelsSeenFromAboveHasNoCracks)
{
	// Rough ground: neighbouring heights differ by up to 127 units, so a border left unstitched gapes.
	const std::string map = image("rough.png", "-seed 7 -size 65x65 xc:gray +noise Random -colorspace Gray");
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(
	    map.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(4, 0.5f, 4),
	    video::SColor(255, 255, 255, 255), 4, scene::ETPS_17);
	ASSERT_NE(terrain, nullptr);
	terrain->setMaterialFlag(video::EMF_LIGHTING, false);
	terrain->overrideLODDistance(1, 130);
	terrain->overrideLODDistance(2, 160);
	terrain->overrideLODDistance(3, 175);
	// 256 x 256 units seen from 170 above ground level: the view reaches 124 units up and down and 83 to
	// the sides.
	cameraLookingDown(core::vector3df(128, 170, 128))->setFarValue(1000);
	drawFrame(video::SColor(255, 0, 0, 255));

	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	std::set<s32> distinct(levels.pointer(), levels.pointer() + levels.size());
	ASSERT_GE(distinct.size(), 3u) << "the picture must join patches of different levels";
	ASSERT_EQ(distinct.count(-1), 0u);
	int background = 0;
	for (int y = 0; y < 480; ++y)
		for (int x = 0; x < 320; ++x)
			background += pixel(x, y).B > 200 && pixel(x, y).R < 100;
	EXPECT_EQ(background, 0);
}

TEST_F(GeometryNodesOnTheRealDriver, TerrainTexturedWithItsHeightMapShowsThePictureMirroredAlongItsWidth)
{
	// Red in the picture's top-left quarter only.
	const std::string map = image("corner.png", "-size 65x65 xc:black -fill '#FF0000' -draw 'rectangle 4,4 24,24'");
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(
	    map.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(2, 0.01f, 2));
	ASSERT_NE(terrain, nullptr);
	terrain->setMaterialFlag(video::EMF_LIGHTING, false);
	terrain->setMaterialTexture(0, Driver->getTexture(map.c_str()));
	cameraLookingDown(core::vector3df(64, 150, 64));
	drawFrame(video::SColor(255, 0, 0, 255));

	// Picture pixel (14, 14) is row 64 - 14, column 14 and lies at (100, 0, 28): 36 right of the camera and 36
	// towards the picture's top.
	const SSeen red = seenAt(36, 36, 150);
	EXPECT_TRUE(near(pixel(red.x, red.y), 255, 0, 0)) << pixel(red.x, red.y);
	for (const SSeen& other : {seenAt(-36, 36, 150), seenAt(-36, -36, 150), seenAt(36, -36, 150)})
		EXPECT_TRUE(near(pixel(other.x, other.y), 0, 0, 0)) << other.x << ", " << other.y << pixel(other.x, other.y);
}

TEST_F(GeometryNodesOnTheRealDriver, HeightMapThreeTimesAsWideAsTallIsDrawnWithItsRaisedBlockInPlace)
{
	// A raised block in a 300 x 100 picture: picture x 96..160 are rows 203..139 (read mirrored along the
	// width), y 16..64 are columns 16..64; the 300 x 300 grid's columns past the picture's height lie flat.
	const std::string map = image("wide.png", "-size 300x100 xc:black -fill white -draw 'rectangle 96,16 160,64'");
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(map.c_str());
	ASSERT_NE(terrain, nullptr);
	terrain->setMaterialFlag(video::EMF_LIGHTING, false);
	// From 500 above the ground with the far plane at 400, only the block's top (255 high) is near enough to
	// be drawn: the flat ground is cut away.
	cameraLookingDown(core::vector3df(150, 500, 100))->setFarValue(400);
	drawFrame(video::SColor(255, 0, 0, 255));

	// The block's middle, row 171 and column 40, is 21 right of the camera, 60 towards the picture's top and
	// 245 below it; neither of its mirror places (nor the flat columns past the picture) shows anything.
	const SSeen block = seenAt(21, 60, 245);
	EXPECT_TRUE(near(pixel(block.x, block.y), 255, 255, 255)) << pixel(block.x, block.y);
	for (const SSeen& other : {seenAt(-21, 60, 245), seenAt(21, -60, 245), seenAt(-21, -60, 245)})
		EXPECT_TRUE(near(pixel(other.x, other.y), 0, 0, 255)) << other.x << ", " << other.y << pixel(other.x, other.y);
}

//! A camera at position looking along direction (up +Y, or +Z when looking along Y).
scene::ICameraSceneNode* cameraLooking(scene::ISceneManager* smgr, const core::vector3df& position,
                                       const core::vector3df& direction)
{
	scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, position, position + direction * 10);
	if (direction.X == 0 && direction.Z == 0)
		camera->setUpVector(core::vector3df(0, 0, 1));
	return camera;
}

TEST_F(GeometryNodesOnTheRealDriver, SkyBoxShowsTheFaceOfEachAxisWhereverTheCameraIs)
{
	const char* colours[6] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF", "#FF00FF"};
	video::ITexture* faces[6];
	for (u32 f = 0; f < 6; ++f)
		faces[f] = Driver->getTexture(image("face" + std::to_string(f) + ".png",
		                                    std::string("-size 8x8 xc:'") + colours[f] + "'").c_str());
	// Faces front, left, back, right, top and bottom are red, green, blue, yellow, cyan and magenta.
	Smgr->addSkyBoxSceneNode(faces[4], faces[5], faces[1], faces[3], faces[0], faces[2]);
	const struct
	{
		core::vector3df direction;
		int r, g, b;
	} views[] = {
	    {{0, 0, -1}, 255, 0, 0}, {{-1, 0, 0}, 0, 255, 0},  {{0, 0, 1}, 0, 0, 255},
	    {{1, 0, 0}, 255, 255, 0}, {{0, 1, 0}, 0, 255, 255}, {{0, -1, 0}, 255, 0, 255},
	};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.direction.X * 1 + view.direction.Y * 2 + view.direction.Z * 3);
		cameraLooking(Smgr, core::vector3df(300, 40, -70), view.direction);
		drawFrame(video::SColor(255, 0, 0, 0));
		EXPECT_TRUE(near(pixel(160, 240), view.r, view.g, view.b)) << pixel(160, 240);
		EXPECT_TRUE(near(pixel(20, 30), view.r, view.g, view.b)) << "the face fills the view: " << pixel(20, 30);
	}

	// An orthogonal camera shows the face it looks at as a backdrop, the X face on a tie with Y.
	const struct
	{
		core::vector3df direction;
		int r, g, b;
	} backdrops[] = {{{1, 0, 0}, 255, 255, 0}, {{0, -1, 0}, 255, 0, 255}, {{-1, 1, 0}, 0, 255, 0}};
	for (const auto& view : backdrops)
	{
		scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), view.direction);
		camera->setProjectionMatrix(core::matrix4(), true);
		drawFrame(video::SColor(255, 0, 0, 0));
		EXPECT_TRUE(near(pixel(160, 240), view.r, view.g, view.b)) << pixel(160, 240);
	}
}

TEST_F(GeometryNodesOnTheRealDriver, SkyDomeShowsItsTextureFromThePoleToTheHorizonAndNothingBelow)
{
	// The upper half of the picture (near the pole) red, the lower half blue.
	video::ITexture* sky =
	    Driver->getTexture(image("sky.png", "-size 16x16 xc:'#0000FF' -fill '#FF0000' -draw 'rectangle 0,0 15,7'").c_str());
	// Clamped, so that the pole's row does not blend with the bottom row.
	sky->setWrapT(video::ETC_CLAMP);
	Smgr->addSkyDomeSceneNode(sky, 16, 8, 1.0, 1.0);
	const f32 tenDegrees = std::tan(10 * 3.14159265f / 180);
	const struct
	{
		const char* what;
		core::vector3df direction;
		int r, g, b;
	} views[] = {
	    {"up", {0, 1, 0}, 255, 0, 0},
	    {"ten degrees above the horizon", {0, tenDegrees, 1}, 0, 0, 255},
	    {"the other way", {0, tenDegrees, -1}, 0, 0, 255},
	    {"thirty degrees down, below the dome", {0.5f, -0.577f, 0}, 40, 40, 40},
	};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.what);
		cameraLooking(Smgr, core::vector3df(-500, 300, 20), view.direction);
		drawFrame(video::SColor(255, 40, 40, 40));
		EXPECT_TRUE(near(pixel(160, 240), view.r, view.g, view.b)) << pixel(160, 240);
	}
	scene::ICameraSceneNode* orthogonal = cameraLooking(Smgr, core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
	orthogonal->setProjectionMatrix(core::matrix4(), true);
	drawFrame(video::SColor(255, 40, 40, 40));
	EXPECT_TRUE(near(pixel(160, 240), 40, 40, 40)) << pixel(160, 240);
}

TEST_F(GeometryNodesOnTheRealDriver, CubeShowsItsOutsideAndIsEmptyFromInside)
{
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(10, nullptr, -1, core::vector3df(0, 0, 30));
	cube->setMaterialFlag(video::EMF_LIGHTING, false);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 30));
	drawFrame(video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(near(pixel(160, 240), 255, 255, 255)) << pixel(160, 240);
	// The near face spans 5 units at 25 ahead.
	const SSeen edge = seenAt(6, 0, 25);
	EXPECT_TRUE(near(pixel(edge.x, edge.y), 0, 0, 0)) << pixel(edge.x, edge.y);

	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 30), core::vector3df(1, 2, 60));
	drawFrame(video::SColor(255, 0, 0, 0));
	int lit = 0;
	for (int y = 0; y < 480; y += 4)
		for (int x = 0; x < 320; x += 4)
			lit += pixel(x, y).R > 100;
	EXPECT_EQ(lit, 0) << "from inside every face turns its back";
}

TEST_F(GeometryNodesOnTheRealDriver, VolumeLightFootBlendsItsColourSquaredOverTheBackgroundTimesItsAlpha)
{
	// Without subdivisions the slices stand at the foot's edges only, so its middle is blended once: the
	// source colour weighs itself and the background is weighed by the source alpha.
	Smgr->addVolumeLightSceneNode(nullptr, -1, 0, 0, video::SColor(64, 200, 0, 0), video::SColor(0, 0, 0, 0),
	                              core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(40, 1, 40));
	cameraLookingDown(core::vector3df(0, 30, 0));
	drawFrame(video::SColor(255, 0, 0, 255));
	const Pixel middle = pixel(160, 240);
	EXPECT_TRUE(near(middle, 200 * 200 / 255, 0, 255 * 64 / 255)) << middle;
}

TEST_F(GeometryNodesOnTheRealDriver, SkyBoxFacingFrontHasTheLeftFaceOnTheLeftAndThePictureUnmirrored)
{
	// The front picture: left half red, right half blue.
	video::ITexture* front =
	    Driver->getTexture(image("front.png", "-size 16x16 xc:'#0000FF' -fill '#FF0000' -draw 'rectangle 0,0 7,15'").c_str());
	video::ITexture* left = Driver->getTexture(image("left.png", "-size 8x8 xc:'#00FF00'").c_str());
	video::ITexture* right = Driver->getTexture(image("right.png", "-size 8x8 xc:'#FFFF00'").c_str());
	Smgr->addSkyBoxSceneNode(nullptr, nullptr, left, right, front, nullptr);

	// Facing front, towards -Z: +X is on the right of the picture.
	cameraLooking(Smgr, core::vector3df(5, 0, 5), core::vector3df(0, 0, -1));
	drawFrame(video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(near(pixel(100, 240), 255, 0, 0)) << pixel(100, 240);
	EXPECT_TRUE(near(pixel(220, 240), 0, 0, 255)) << pixel(220, 240);

	// Turned 45 degrees to the left, the left edge of the picture meets the left face.
	cameraLooking(Smgr, core::vector3df(0, 0, 0), core::vector3df(-1, 0, -1));
	drawFrame(video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(near(pixel(10, 240), 0, 255, 0)) << pixel(10, 240);
	EXPECT_TRUE(near(pixel(310, 240), 255, 0, 0)) << pixel(310, 240);
	// Turned to the right, the right edge meets the right face.
	cameraLooking(Smgr, core::vector3df(0, 0, 0), core::vector3df(1, 0, -1));
	drawFrame(video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(near(pixel(10, 240), 0, 0, 255)) << pixel(10, 240);
	EXPECT_TRUE(near(pixel(310, 240), 255, 255, 0)) << pixel(310, 240);
}

TEST_F(GeometryNodesOnTheRealDriver, SkyDomeTextureRunsToTheRightSeenFromInside)
{
	// Four upright stripes: red, green, blue, white from u = 0 to 1.
	video::ITexture* sky = Driver->getTexture(
	    image("stripes.png", "-size 16x4 xc:white -fill '#FF0000' -draw 'rectangle 0,0 3,3' -fill '#00FF00' "
	                         "-draw 'rectangle 4,0 7,3' -fill '#0000FF' -draw 'rectangle 8,0 11,3'")
	        .c_str());
	Smgr->addSkyDomeSceneNode(sky, 32, 8, 1.0, 1.0);
	// Looking towards -X, a quarter turn from the seam at +Z: u = 0.25 at the centre, growing to the right.
	cameraLooking(Smgr, core::vector3df(0, 0, 0), core::vector3df(-1, 0.2f, 0));
	drawFrame(video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(near(pixel(40, 240), 255, 0, 0, 40)) << pixel(40, 240);
	EXPECT_TRUE(near(pixel(280, 240), 0, 255, 0, 40)) << pixel(280, 240);
}

TEST_F(GeometryNodesOnTheRealDriver, OctTreeNodeTurnedAndScaledIsDrawnWhereItStands)
{
	scene::IAnimatedMesh* ball = Smgr->addSphereMesh("ball", 1.5f, 16, 16);
	Smgr->getMeshManipulator()->setVertexColors(ball->getMesh(0), video::SColor(255, 255, 0, 0));
	scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(ball, nullptr, -1, 32);
	tree->setMaterialFlag(video::EMF_LIGHTING, false);
	tree->setPosition(core::vector3df(12, 6, 40));
	tree->setRotation(scene::ISceneNode::quaternionFromEulerRadians(core::vector3df(0, 1.2f, 0.4f)));
	tree->setScale(core::vector3df(2, 2, 2));
	tree->updateAbsolutePosition(false);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	drawFrame(video::SColor(255, 0, 0, 0));
	// Looking down +Z, world +X is on the left.
	const SSeen centre = seenAt(-12, 6, 40), rim = seenAt(-12 + 2.5f, 6, 40), outside = seenAt(-12 + 3.5f, 6, 40);
	EXPECT_TRUE(near(pixel(centre.x, centre.y), 255, 0, 0)) << pixel(centre.x, centre.y);
	EXPECT_TRUE(near(pixel(rim.x, rim.y), 255, 0, 0)) << "scaled to radius 3: " << pixel(rim.x, rim.y);
	EXPECT_TRUE(near(pixel(outside.x, outside.y), 0, 0, 0)) << pixel(outside.x, outside.y);
	EXPECT_TRUE(near(pixel(319 - centre.x, 479 - centre.y), 0, 0, 0));
}
} // namespace
} // namespace test
} // namespace zaz
