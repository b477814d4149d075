// The Quake 3 shader node on the real driver: a lightmapped quad drawn through a "$lightmap" stage, with
// culling on, shows its lightmap unmirrored and the right way up.
#include "SceneManagerOnTheRealDriver.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "IQ3Shader.h"
#include "SeenByHand.h"

#include <gtest/gtest.h>

#include <string>

namespace zaz
{
namespace test
{
namespace
{
class Q3ShaderNodeOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:
	void TearDown() override
	{
		if (Shader.VarGroup)
			Shader.VarGroup->drop();
		SceneManagerOnTheRealDriver::TearDown();
	}

	scene::quake3::SShader Shader;
};

TEST_F(Q3ShaderNodeOnTheRealDriver, ALightmapStageShowsTheLightmapUnmirrored)
{
	// Lightmap texels: red, green on the top row; blue, white below.
	auto* quarters = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	quarters->setPixel(0, 0, video::SColor(255, 255, 0, 0));
	quarters->setPixel(1, 0, video::SColor(255, 0, 255, 0));
	quarters->setPixel(0, 1, video::SColor(255, 0, 0, 255));
	quarters->setPixel(1, 1, video::SColor(255, 255, 255, 255));
	video::ITexture* lightmap = Driver->addTexture("level.bsp.lightmap.0", quarters);
	quarters->drop();

	// A quad in the plane z = 0 facing -Z, where the camera stands; from there world +X is on the left, so
	// the lightmap's left edge (u = 0) lies at x = +2. Its first coordinates point elsewhere.
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
	const f32 corners[4][2] = {{2, -2}, {-2, -2}, {-2, 2}, {2, 2}};
	for (const auto& c : corners)
	{
		video::S3DVertex2TCoords v;
		v.Pos.set(c[0], c[1], 0);
		v.Normal.set(0, 0, -1);
		v.Color = video::SColor(255, 90, 90, 90);
		v.TCoords.set(0.5f, 0.5f);
		v.TCoords2.set((2 - c[0]) / 4, (2 - c[1]) / 4);
		buffer->Vertices.push_back(v);
	}
	const u16 indices[] = {0, 1, 2, 0, 2, 3};
	for (u16 i : indices)
		buffer->Indices.push_back(i);
	buffer->Material.setTexture(1, lightmap);

	const std::string script = "textures/x/lit\n{\n{\nmap $lightmap\n}\n}\n";
	core::array<scene::quake3::SVarGroupList*> blocks;
	scene::quake3::parseScript(script.c_str(), u32(script.size()), blocks);
	ASSERT_EQ(blocks.size(), 1u);
	Shader = {0, "textures/x/lit", blocks[0]};
	ASSERT_NE(Smgr->addQuake3SceneNode(buffer, &Shader), nullptr);
	buffer->drop();

	const struct
	{
		const char* what;
		f32 z;
		bool seen;
	} views[] = {{"front", -10, true}, {"behind", 10, false}};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.what);
		scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, view.z), core::vector3df(0, 0, 0));
		Smgr->setActiveCamera(camera);
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		frame();
		const f32 right = view.z < 0 ? -1.f : 1.f;
		const struct
		{
			f32 x, y;
			int r, g, b;
		} points[] = {{1, 1, 255, 0, 0}, {-1, 1, 0, 255, 0}, {1, -1, 0, 0, 255}, {-1, -1, 255, 255, 255}};
		for (const auto& p : points)
		{
			const SSeen at = seenAt(right * p.x, p.y, 10);
			const int shown = view.seen ? 1 : 0;
			EXPECT_TRUE(near(pixel(at.x, at.y), p.r * shown, p.g * shown, p.b * shown))
			    << p.x << ", " << p.y << ": " << pixel(at.x, at.y);
		}
		camera->remove();
	}
}
} // namespace
} // namespace test
} // namespace zaz
