// The frame's draw passes on the real driver: what the 3D pass may write into the frame, read back.
#include "core/Application.h"
#include "core/IDrawable.h"

#include "IVideoDriver.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "zazDevice.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace
{
//! A 3D quad over the middle of the frame, red with an alpha of 0 at every corner.
class TransparentRedQuad : public IDrawable
{
public:
	explicit TransparentRedQuad(zaz::video::IVideoDriver* driver) : m_driver(driver) {}

	void draw() const override
	{
		const zaz::core::matrix4 identity;
		m_driver->setTransform(zaz::video::ETS_PROJECTION, identity);
		m_driver->setTransform(zaz::video::ETS_VIEW, identity);
		m_driver->setTransform(zaz::video::ETS_WORLD, identity);
		zaz::video::SMaterial material;
		material.setFlag(zaz::video::EMF_LIGHTING, false);
		m_driver->setMaterial(material);
		const zaz::video::SColor clearRed(0, 255, 0, 0);
		// Counter-clockwise as seen, so that back-face culling keeps it.
		const zaz::video::S3DVertex corners[4] = {
			zaz::video::S3DVertex(-0.5f, 0.5f, 0.f, 0.f, 0.f, -1.f, clearRed, 0.f, 0.f),
			zaz::video::S3DVertex(-0.5f, -0.5f, 0.f, 0.f, 0.f, -1.f, clearRed, 0.f, 0.f),
			zaz::video::S3DVertex(0.5f, -0.5f, 0.f, 0.f, 0.f, -1.f, clearRed, 0.f, 0.f),
			zaz::video::S3DVertex(0.5f, 0.5f, 0.f, 0.f, 0.f, -1.f, clearRed, 0.f, 0.f)};
		const zaz::u16 indices[6] = {0, 1, 2, 0, 2, 3};
		m_driver->drawVertexPrimitiveList(corners, indices, 0, 4, 2, zaz::video::EVT_STANDARD,
		                                  zaz::scene::EPT_TRIANGLES, zaz::video::EIT_16BIT, nullptr);
	}
	int getDrawingLayer() const override { return 0; }

private:
	zaz::video::IVideoDriver* m_driver;
};

//! Reads the middle pixel of the frame when the HUD is drawn, before the buffers are swapped.
class MiddlePixelReader : public IDrawable
{
public:
	void draw() const override { glReadPixels(160, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, m_rgba); }
	int getDrawingLayer() const override { return 0; }

	mutable GLubyte m_rgba[4] = {0, 0, 0, 0};
};

TEST(FrameDrawPixels, The3DPassWritesColoursButLeavesTheFramesAlphaAtOne)
{
	zaz::DazizidoDevice* device = zaz::createDevice(zaz::video::EDT_OPENGL,
	                                                zaz::core::dimension2d<zaz::s32>(320, 480), 16, false, false,
	                                                false, nullptr);
	ASSERT_NE(nullptr, device);
	Application& app = Application::GetInstance();
	app.m_zazDevice = device;
	Application::s_videoDriver = device->getVideoDriver();
	GLint alphaBits = 0;
	glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
	TransparentRedQuad quad(device->getVideoDriver());
	MiddlePixelReader reader;
	app.RegisterForDrawingInScene(&quad);
	app.RegisterForDrawingOnHUD(&reader);

	app._Draw();

	app.UnRegisterForDrawingInScene(&quad);
	app.UnRegisterForDrawingOnHUD(&reader);
	app.m_zazDevice = nullptr;
	Application::s_videoDriver = nullptr;
	device->drop();
	ASSERT_GT(alphaBits, 0) << "a frame buffer without alpha cannot show what the 3D pass wrote there";
	EXPECT_GT(reader.m_rgba[0], 200) << "the quad's red reaches the frame";
	EXPECT_EQ(reader.m_rgba[3], 255) << "the quad's alpha of 0 does not";
}
} // namespace
