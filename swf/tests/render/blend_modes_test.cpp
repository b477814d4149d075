// Multiply, screen and overlay over 50% grey, textured (premultiplied) and untextured, and the blend state the
// material renderer leaves behind.
#include "render_test_support.h"

#include "CCommonGLDriver.h"
#include "CNullDriver.h"
#include "base/image.h"
#include "base/smart_ptr.h"
#include "display/bitmap_info.h"

#include <algorithm>
#include <cmath>

namespace render_test
{
namespace
{
// Draws translucent red over a grey frame in each blend mode and compares the pixel read back with
// the mode's formula worked out in floating point. The other tests look at the state around the
// blending: which material type a mode selects, also while a mask is submitted or on a driver
// without the blend renderer, and what is left in OpenGL afterwards. The handler's material is
// reached through a static function, so a test reads it right after the call that should have
// changed it.
const int grey = 128;

class BlendModes : public RendererTest
{
protected:
	// GoogleTest constructs the fixture before it calls SetUp, so the grey is already in place by
	// then.
	BlendModes() { Background = zaz::video::SColor(255, grey, grey, grey); }

	//! A 1 x 1 bitmap of red at alpha 128.
	swf::bitmap_info* half_red_bitmap()
	{
		swf::image_rgba image(1, 1);
		unsigned char* p = swf::scanline(&image, 0);
		// Red is stored at its full 255 beside alpha 128; the textured cases expect it to reach
		// blending as 128.
		p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 128;
		return Handler->create_bitmap_info_rgba(&image);
	}

	//! One blended rectangle over the grey frame; answers the picture at its middle.
	Pixel draw_blended(int mode, swf::bitmap_info* bitmap)
	{
		// Each call starts from fresh grey, otherwise a case would blend over the result of the
		// one before.
		clearTo(Background);
		begin_movie();
		Handler->set_blend_mode(mode);
		if (bitmap != nullptr)
			Handler->fill_style_bitmap(0, bitmap, swf::matrix(), swf::render_handler::WRAP_CLAMP);
		else
			Handler->fill_style_color(0, swf::rgba(255, 0, 0, 128));
		strip_rect(100, 100, 300, 200);
		// Back to normal only after the rectangle is submitted, so the reading also shows that a
		// later mode change does not reach it.
		Handler->set_blend_mode(1);
		end_movie();
		return at_window(200, 150);
	}

	// Clamps as the frame buffer does, then rounds: textured overlay red is 64.25 + 128 = 192.25,
	// giving 192, and the untextured 1.004 gives 255.
	int byte_of(double unit) const { return int(std::lround(std::min(1.0, std::max(0.0, unit)) * 255.0)); }
};

TEST_F(BlendModes, EachModeBlendsItsSourceWithTheGreyAsItsFormulaSays)
{
	const double a = 128.0 / 255.0, d = grey / 255.0;
	// S is the source colour as it reaches blending: premultiplied by alpha when textured, plain when not.
	struct
	{
		int mode;
		bool textured;
		// The source has no green or blue, so the second value shows what the mode leaves of the
		// grey and serves for both channels. It is needed to tell modes apart: textured screen and
		// normal blending both give red 192, but green 128 against 64.
		double red, green; // expected, from S, a and D
		const char* what;
	} const cases[] = {
		{3, true, a * d + d * (1 - a), d * (1 - a), "multiply S.D + D.(1 - a), textured"},
		{3, false, 1 * d + d * (1 - a), d * (1 - a), "multiply, untextured"},
		{4, true, a + d * (1 - a), d, "screen S + D.(1 - S), textured"},
		{4, false, 1.0, d, "screen, untextured"},
		{13, true, a * d + d, d, "overlay S.D + D, textured"},
		{13, false, 1.0, d, "overlay, untextured (saturates)"},
		{1, true, a + d * (1 - a), d * (1 - a), "normal alpha blending"},
		{14, false, a + d * (1 - a), d * (1 - a), "hard light: drawn as normal"},
	};
	swf::smart_ptr<swf::bitmap_info> bitmap(half_red_bitmap());
	for (const auto& c : cases)
	{
		const Pixel p = draw_blended(c.mode, c.textured ? bitmap.get_ptr() : nullptr);
		EXPECT_NEAR(p.R, byte_of(c.red), 1) << c.what;
		EXPECT_NEAR(p.G, byte_of(c.green), 1) << c.what;
		EXPECT_NEAR(p.B, byte_of(c.green), 1) << c.what;
	}
}

TEST_F(BlendModes, ScreenWithAnOpaqueWhiteSourceIsWhiteAndWithATransparentOneLeavesTheGrey)
{
	// The two ends of S + D.(1 - S): with S = 1 the grey drops out and 255 remains, with S = 0 the
	// grey stays at 128.
	for (const auto& c : {std::make_pair(swf::rgba(255, 255, 255, 255), 255), std::make_pair(swf::rgba(0, 0, 0, 0), grey)})
	{
		clearTo(Background);
		begin_movie();
		Handler->set_blend_mode(4);
		fill_rect(100, 100, 300, 200, c.first);
		end_movie();
		const Pixel p = at_window(200, 150);
		EXPECT_NEAR(p.R, c.second, 1);
		EXPECT_NEAR(p.G, c.second, 1);
	}
}

TEST_F(BlendModes, AMaskBeingSubmittedIgnoresBlendModes)
{
	begin_movie();
	Handler->begin_submit_mask();
	// While a mask is submitted the material stays solid whatever mode is asked for. The mode is
	// set again after end_submit_mask, and only then is the blend renderer's type expected.
	Handler->set_blend_mode(3);
	EXPECT_EQ(swf::render_handler_dazizido::material().MaterialType, zaz::video::EMT_SOLID);
	Handler->end_submit_mask();
	Handler->set_blend_mode(3);
	EXPECT_EQ(int(swf::render_handler_dazizido::material().MaterialType), Handler->blend_material_type());
	Handler->set_blend_mode(1);
	EXPECT_EQ(swf::render_handler_dazizido::material().MaterialType, zaz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
	Handler->disable_mask();
	end_movie();
}

TEST_F(BlendModes, TheRendererIsRegisteredOnceAndFoundAgainByLaterHandlers)
{
	const zaz::s32 type = Handler->blend_material_type();
	ASSERT_GE(type, 0);
	EXPECT_STREQ(Driver->getMaterialRendererName(type), "MaterialRenderer_Swf");
	const zaz::u32 count = Driver->getMaterialRendererCount();
	// A second handler on the same driver must reuse the registered type; if it did not, the
	// renderer count would grow with every handler made.
	swf::render_handler_dazizido second(Driver);
	EXPECT_EQ(second.blend_material_type(), type);
	EXPECT_EQ(Driver->getMaterialRendererCount(), count);
}

TEST(BlendModesWithoutOpenGL, EveryModeIsNormalBlendingOnADriverThatCannotHaveTheRenderer)
{
	zaz::video::IVideoDriver* null_driver = zaz::video::createNullDriver(nullptr, zaz::core::dimension2d<zaz::s32>(4, 4));
	{
		// The inner scope destroys the handler before the driver it was given is dropped.
		swf::render_handler_dazizido handler(null_driver);
		// -1 stands for no blend renderer, and multiply then has to fall back to the normal alpha
		// material.
		EXPECT_EQ(handler.blend_material_type(), -1);
		handler.begin_display(swf::rgba(), 0, 0, 4, 4, 0.0f, 80.0f, 0.0f, 80.0f);
		handler.set_blend_mode(3);
		EXPECT_EQ(swf::render_handler_dazizido::material().MaterialType,
		          zaz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
		handler.end_display();
	}
	null_driver->drop();
}

TEST_F(BlendModes, AfterABlendModeTheDriversRecordOfTheTextureUnitsIsTheRealState)
{
	swf::smart_ptr<swf::bitmap_info> bitmap(half_red_bitmap());
	draw_blended(13, bitmap.get_ptr());
	// The next material of the driver's own draws: the blend renderer has been unset.
	Driver->setMaterial(zaz::video::SMaterial());
	zaz::video::S3DVertex v[3];
	const zaz::u16 indices[3] = {0, 1, 2};
	// Setting a material is not enough: this draw and the flush make the driver apply it, so that
	// the OpenGL state can be read.
	Driver->drawVertexPrimitiveList(v, indices, 0, 3, 1, zaz::video::EVT_STANDARD, zaz::scene::EPT_TRIANGLES,
	                                zaz::video::EIT_16BIT, nullptr);
	Driver->flush();
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	const zaz::video::CCommonGLDriver::SShadowState& shadow = Driver->getShadowState();
	for (GLenum unit : {GLenum(GL_TEXTURE0), GLenum(GL_TEXTURE1)})
	{
		const auto& env = shadow.TexEnv[unit - GL_TEXTURE0];
		// glGetTexEnv answers for the active unit only. The unit is switched behind the driver's
		// back, so the end of the test puts back the one its record names.
		glActiveTexture(unit);
		GLint mode = 0, combine = 0, operand0 = 0, src1 = 0;
		GLfloat scale = 0.0f;
		glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
		glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
		glGetTexEnviv(GL_TEXTURE_ENV, GL_OPERAND0_RGB, &operand0);
		glGetTexEnviv(GL_TEXTURE_ENV, GL_SRC1_RGB, &src1);
		glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
		EXPECT_EQ(GLuint(mode), env.Mode) << unit - GL_TEXTURE0;
		EXPECT_EQ(GLuint(combine), env.CombineRGB) << unit - GL_TEXTURE0;
		EXPECT_EQ(GLuint(operand0), env.Operand0RGB) << unit - GL_TEXTURE0;
		EXPECT_EQ(GLuint(src1), env.Src1RGB) << unit - GL_TEXTURE0;
		// An exact comparison works because OpenGL allows only the scales 1, 2 and 4.
		EXPECT_EQ(scale, env.RGBScale) << unit - GL_TEXTURE0;
	}
	// Record and real state could also agree on a leftover combine mode, so the second unit is
	// checked against GL_MODULATE, OpenGL's default, as well.
	EXPECT_EQ(shadow.TexEnv[1].Mode, GLuint(GL_MODULATE));
	glActiveTexture(Driver->getExtensionHandler().ShadowState.ActiveTexture);
}
} // namespace
} // namespace render_test
