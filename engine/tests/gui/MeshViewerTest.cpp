// The mesh viewer: the frame it shows at each time, how it draws each buffer, and the real picture: the mesh
// only inside the viewer's visible part, the driver's viewport put back afterwards.
#include "../scene/MeshFixtures.h"
#include "../video/gles/GLESDriverTestSupport.h"
#include "CGUIEnvironment.h"
#include "GUITestSupport.h"
#include "IGUIImage.h"
#include "IGUIMeshViewer.h"
#include "SAnimatedMesh.h"

namespace zaz
{
namespace test
{
namespace
{
//! Keeps its viewport, and notes what each primitive draw asked for and which viewport held during it.
class DrawNotingDriver : public RecordingDriver
{
public:
	using RecordingDriver::RecordingDriver;
	void setViewPort(const core::rect<s32>& area) override { Area = area; }
	const core::rect<s32>& getViewPort() const override { return Area; }
	void drawVertexPrimitiveList(const void*, const void*, u32, u32, u32 primitiveCount, video::E_VERTEX_TYPE,
	                             scene::E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE,
	                             video::IDriverBinding**) override
	{
		Draws.push_back({primitiveCount, pType, getViewPort()});
	}
	struct SDraw
	{
		u32 Primitives;
		scene::E_PRIMITIVE_TYPE Type;
		core::rect<s32> ViewPort;
	};
	std::vector<SDraw> Draws;
	core::rect<s32> Area;
};

//! Ten frames; frame k is one buffer of 3k + 4 indices, so that it draws k + 1 triangles.
scene::SAnimatedMesh* makeCountingMesh()
{
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh();
	for (u16 k = 0; k < 10; ++k)
	{
		StandardBuffer* buffer = makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0)}, {});
		for (u32 i = 0; i < 3u * k + 4u; ++i)
			buffer->Indices.push_back(static_cast<u16>(i % 3));
		scene::SMesh* mesh = makeMesh({buffer});
		animated->addMesh(mesh);
		mesh->drop();
	}
	return animated;
}

class MeshViewers : public ::testing::Test
{
protected:
	MeshViewers()
	    : FileSystem(io::createFileSystem()), Driver(new DrawNotingDriver(FileSystem)),
	      Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr))
	{
		os::Timer::setTime(0);
	}
	~MeshViewers() override
	{
		Environment->drop();
		Driver->drop();
		FileSystem->drop();
	}

	io::IFileSystem* FileSystem;
	DrawNotingDriver* Driver;
	gui::IGUIEnvironment* Environment;
};

TEST_F(MeshViewers, ShowsOneFrameEveryTwentyMillisecondsAsTriangles)
{
	gui::IGUIMeshViewer* viewer = Environment->addMeshViewer(core::rect<s32>(10, 20, 110, 90));
	scene::SAnimatedMesh* mesh = makeCountingMesh();
	viewer->setMesh(mesh);
	mesh->drop();
	const core::rect<s32> before(0, 0, 480, 320);
	Driver->setViewPort(before);

	const struct
	{
		u32 Time, Frame;
	} cases[] = {{0, 0}, {19, 0}, {20, 1}, {139, 6}, {199, 9}, {200, 0}, {1234, 1}};
	for (const auto& c : cases)
	{
		os::Timer::setTime(c.Time);
		Driver->Draws.clear();
		viewer->draw();
		ASSERT_EQ(Driver->Draws.size(), 1u) << c.Time;
		EXPECT_EQ(Driver->Draws[0].Primitives, c.Frame + 1) << c.Time;
		EXPECT_EQ(Driver->Draws[0].Type, scene::EPT_TRIANGLES);
		EXPECT_EQ(Driver->Draws[0].ViewPort, core::rect<s32>(11, 21, 109, 89));
	}
	EXPECT_EQ(Driver->getViewPort(), before);
	EXPECT_TRUE(Driver->getTransform(video::ETS_WORLD).isIdentity());

	viewer->setMesh(nullptr);
	Driver->Draws.clear();
	Driver->Calls.clear();
	viewer->draw();
	EXPECT_TRUE(Driver->Draws.empty());
	EXPECT_EQ(Driver->Calls.size(), 4u) << "only the frame's four bands";
}

TEST_F(MeshViewers, ViewportIsClippedToTheVisiblePart)
{
	gui::IGUIElement* parent = Environment->addImage(core::rect<s32>(0, 0, 150, 150));
	gui::IGUIMeshViewer* inside = Environment->addMeshViewer(core::rect<s32>(100, 100, 200, 200), parent);
	gui::IGUIMeshViewer* outside = Environment->addMeshViewer(core::rect<s32>(160, 160, 200, 200), parent);
	scene::SAnimatedMesh* mesh = makeCountingMesh();
	inside->setMesh(mesh);
	outside->setMesh(mesh);
	mesh->drop();
	inside->draw();
	outside->draw();
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[0].ViewPort, core::rect<s32>(101, 101, 150, 150));
	EXPECT_EQ(Driver->Draws[1].ViewPort.getArea(), 0) << Driver->Draws[1].ViewPort.UpperLeftCorner.X;
}

class MeshViewerPictures : public GLESSceneTest
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		if (!Driver)
			return;
		Driver->setOrthoOrientation(video::EOO_0);
		Environment = new gui::CGUIEnvironment(FileSystem, Driver, nullptr);
	}
	void TearDown() override
	{
		if (Environment)
			Environment->drop();
		GLESSceneTest::TearDown();
	}

	gui::IGUIEnvironment* Environment = nullptr;
};

TEST_F(MeshViewerPictures, MeshFillsOnlyTheViewersVisibleInside)
{
	gui::IGUISkin* skin = Environment->getSkin();
	skin->setColor(gui::EGDC_3D_SHADOW, video::SColor(255, 255, 0, 0));
	skin->setColor(gui::EGDC_3D_HIGH_LIGHT, video::SColor(255, 0, 255, 0));
	// A parent that cuts the viewer off at x 160: the mesh must not show beyond it.
	gui::IGUIElement* parent = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment,
	                                                Environment->getRootGUIElement(), -1,
	                                                core::rect<s32>(0, 0, 160, 480));
	parent->drop();
	gui::IGUIMeshViewer* viewer = Environment->addMeshViewer(core::rect<s32>(100, 200, 200, 300), parent);

	// Two blue triangles over the whole 2D area (front faces as seen, culling kept on), which the viewer's
	// viewport squeezes into its inside.
	const video::SColor blue(255, 0, 0, 255);
	StandardBuffer* buffer = makeBuffer({video::S3DVertex(0, 0, 0, 0, 0, 1, blue, 0, 0),
	                                     video::S3DVertex(0, 480, 0, 0, 0, 1, blue, 0, 0),
	                                     video::S3DVertex(320, 0, 0, 0, 0, 1, blue, 0, 0),
	                                     video::S3DVertex(320, 480, 0, 0, 0, 1, blue, 0, 0)},
	                                    {0, 1, 2, 2, 1, 3});
	scene::SMesh* mesh = makeMesh({buffer});
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	mesh->drop();
	viewer->setMesh(animated);
	animated->drop();
	video::SMaterial material;
	material.setFlag(video::EMF_LIGHTING, false);
	viewer->setMaterial(material);

	const core::rect<s32> before = Driver->getViewPort();
	Driver->beginScene2D();
	Environment->drawAll();
	Driver->endScene2D();
	EXPECT_EQ(Driver->getViewPort(), before);
	frame();

	const struct
	{
		int X, Y, R, G, B;
	} probes[] = {{130, 250, 0, 0, 255}, {102, 202, 0, 0, 255}, {158, 298, 0, 0, 255}, // inside
	              {130, 200, 255, 0, 0}, {100, 250, 255, 0, 0},                       // shadow bands
	              {130, 299, 0, 255, 0},                                              // highlight band
	              {170, 250, 0, 0, 0},   {130, 310, 0, 0, 0},   {130, 190, 0, 0, 0},   // outside
	              {90, 250, 0, 0, 0}};
	for (const auto& p : probes)
		EXPECT_TRUE(near(pixel(p.X, p.Y), p.R, p.G, p.B)) << p.X << ", " << p.Y << ": " << pixel(p.X, p.Y);
}
} // namespace
} // namespace test
} // namespace zaz
