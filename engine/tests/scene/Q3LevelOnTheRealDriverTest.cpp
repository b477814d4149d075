// A Quake 3 level written by python3, loaded through the scene manager and drawn on the real driver with
// culling on: it shows the L it describes unmirrored from its front, and nothing from behind.
#include "../io/FileTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "Q3LevelSupport.h"
#include "SeenByHand.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// An L in the file's plane y = 0, its foot along +X and its leg up +Z (the file's up), facing -Y: seen
// from there, +X is on the right. Quake 3 winds front faces clockwise as seen. Its vertex colour, four
// times as bright, is blue (0, 0, 240); its texture is white and it has no lightmap.
const char* const MakeL = R"PY(
tga('textures/l/white.tga', [[(255, 255, 255)] * 2] * 2)
corners = [(0, 0), (4, 0), (4, 1), (1, 1), (1, 6), (0, 6)]
verts = [vertex((x, 0, z), normal=(0, -1, 0), color=(0, 0, 60, 255)) for (x, z) in corners]
bsp('l.bsp', ['textures/l/white'], [], verts, [0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4], [face(0, 1, 0, 6, 0, 12, -1)])
)PY";

class Q3LevelOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:
	void SetUp() override
	{
		SceneManagerOnTheRealDriver::SetUp();
		ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) + MakeL));
		ASSERT_TRUE(FileSystem->addFolderFileArchive(Folder.Path.c_str(), false, false));
	}

	ScratchFolder Folder;
};

TEST_F(Q3LevelOnTheRealDriver, ALevelShowsItsFrontUnmirroredAndNothingFromBehind)
{
	scene::IAnimatedMesh* level = Smgr->getMesh((Folder / "l.bsp").c_str());
	ASSERT_NE(level, nullptr);
	Smgr->addMeshSceneNode(level->getMesh(0));
	// The file's -Y is the engine's -Z and its X the engine's -X: from the engine's -Z, looking down +Z,
	// the engine's -X is on the right, so the foot points right as in the file seen from its front.
	struct
	{
		const char* what;
		f32 z;
		bool seen;
	} const views[] = {{"front", -10, true}, {"behind", 10, false}};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.what);
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, core::vector3df(-2, 3, view.z), core::vector3df(-2, 3, 0));
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		frame();
		// Seen from the front the viewer's right is the engine's -X, from behind its +X.
		const f32 right = view.z < 0 ? -1.f : 1.f;
		auto seen = [&](f32 fileX, f32 fileZ) { return seenAt(right * (-fileX + 2), fileZ - 3, 10); };
		const SSeen foot = seen(3.5f, 0.5f), leg = seen(0.5f, 5), notch = seen(3, 4);
		const int blue = view.seen ? 240 : 0;
		EXPECT_TRUE(near(pixel(foot.x, foot.y), 0, 0, blue)) << pixel(foot.x, foot.y);
		EXPECT_TRUE(near(pixel(leg.x, leg.y), 0, 0, blue)) << pixel(leg.x, leg.y);
		EXPECT_TRUE(near(pixel(notch.x, notch.y), 0, 0, 0)) << "inside the L's box but not the L";
		if (view.seen)
		{
			EXPECT_GT(foot.x, leg.x) << "the foot points right, as in the file seen from its front";
		}
		camera->remove();
	}
}
} // namespace
} // namespace test
} // namespace zaz
