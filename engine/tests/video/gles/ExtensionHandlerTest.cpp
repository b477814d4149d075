// The extension handler: version text, extension names into bits, limits of the real context, feature answers.
#include "CCommonGLExtensionHandler.h"
#include "GLESDriverTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace video
{
namespace
{
//! The handheld's OpenGL ES 1.1 extension list.
const c8 HandheldExtensions[] =
    "GL_OES_blend_equation_separate GL_OES_blend_func_separate GL_OES_blend_subtract GL_OES_byte_coordinates "
    "GL_OES_compressed_paletted_texture GL_OES_draw_texture GL_OES_fixed_point GL_OES_framebuffer_object "
    "GL_OES_matrix_get GL_OES_matrix_palette GL_OES_point_size_array GL_OES_point_sprite GL_OES_read_format "
    "GL_OES_rgb8_rgba8 GL_OES_texture_mirrored_repeat GL_EXT_texture_filter_anisotropic GL_EXT_texture_lod_bias "
    "GL_IMG_read_format GL_IMG_texture_compression_pvrtc GL_IMG_texture_format_BGRA8888";

// The second name ends at the string terminator, not at a space. A parser that stored a name only
// on meeting a space would keep GL_OES_point_sprite, lose GL_OES_texture_npot and fail the last
// two checks.
TEST(ExtensionNames, LastNameWithoutTrailingSpaceCounts)
{
	CCommonGLExtensionHandler handler;
	handler.parseExtensions("GL_OES_point_sprite GL_OES_texture_npot");
	EXPECT_TRUE(handler.hasExtension(EOFB_OES_point_sprite));
	EXPECT_TRUE(handler.hasExtension(EOFB_OES_texture_npot));
	EXPECT_TRUE(handler.queryFeature(EVDF_TEXTURE_NPOT));
}

// The text holds one float texture name followed by a space and one that ends the string, and
// neither may set a bit. The loop walks the whole feature table instead of two chosen bits, so a
// name landing on a wrong bit fails as well, and the message prints that table entry.
TEST(ExtensionNames, EntriesWithTrailingSpaceNeverMatch)
{
	CCommonGLExtensionHandler handler;
	handler.parseExtensions("GL_OES_texture_float GL_OES_texture_float_linear");
	for (u32 bit = 0; bit < OPENGL_FEATURE_COUNT; ++bit)
		EXPECT_FALSE(handler.hasExtension(bit)) << OpenGLFeatureStrings[bit];
}

TEST(ExtensionNames, HandheldListSetsItsBitsOnly)
{
	CCommonGLExtensionHandler handler;
	handler.parseExtensions(HandheldExtensions);
	EXPECT_TRUE(handler.hasExtension(EOFB_IMG_texture_compression_pvrtc));
	EXPECT_TRUE(handler.hasExtension(EOFB_OES_matrix_palette));
	EXPECT_TRUE(handler.AnisotropicFilterExtension);
	// The list has no non-power-of-two name, so both the bit and the feature derived from it must
	// be off, while GL_OES_framebuffer_object alone is enough for the framebuffer answer below.
	EXPECT_FALSE(handler.hasExtension(EOFB_OES_texture_npot));
	EXPECT_FALSE(handler.queryFeature(EVDF_TEXTURE_NPOT));
	EXPECT_TRUE(handler.queryFeature(EVDF_FRAMEBUFFER_OBJECT));
	// Parsing again replaces the set: nothing of the first list stays.
	handler.parseExtensions("");
	// Both answers were true after the first list, so false here can only come from the second
	// parse clearing them.
	EXPECT_FALSE(handler.hasExtension(EOFB_IMG_texture_compression_pvrtc));
	EXPECT_FALSE(handler.queryFeature(EVDF_FRAMEBUFFER_OBJECT));
	// A null list has to be accepted like an empty one. The anisotropic flag is a member of its
	// own beside the bits and was true after the first list, so it must be reset too.
	handler.parseExtensions(nullptr);
	EXPECT_FALSE(handler.AnisotropicFilterExtension);
}

// No list is parsed here, so each true answer holds without any extension. EVDF_COUNT is asked as
// well and must give false.
TEST(ExtensionFeatures, AnswersByFeatureNumber)
{
	CCommonGLExtensionHandler handler;
	const struct
	{
		E_VIDEO_DRIVER_FEATURE feature;
		bool answer;
	} cases[] = {{EVDF_RENDER_TO_TARGET, true},  {EVDF_HARDWARE_TL, false},         {EVDF_MULTITEXTURE, true},
	             {EVDF_BILINEAR_FILTER, true},   {EVDF_MIP_MAP, true},              {EVDF_MIP_MAP_AUTO_UPDATE, true},
	             {EVDF_STENCIL_BUFFER, false},   {EVDF_VERTEX_BUFFER_OBJECT, true}, {EVDF_TEXTURE_NPOT, false},
	             {EVDF_FRAMEBUFFER_OBJECT, false}, {EVDF_COUNT, false}};
	for (const auto& c : cases)
		EXPECT_EQ(handler.queryFeature(c.feature), c.answer) << c.feature;
}

// Two names can switch on each feature, and one is enough. The last row has names that look
// related but count for neither feature.
TEST(ExtensionFeatures, EitherExtensionOffersNpotAndFramebufferObjects)
{
	const struct
	{
		const c8* extensions;
		bool npot;
		bool framebufferObject;
	} cases[] = {{"GL_ARB_texture_non_power_of_two", true, false},
	             {"GL_OES_texture_npot", true, false},
	             {"GL_EXT_framebuffer_object", false, true},
	             {"GL_OES_framebuffer_object GL_ARB_texture_non_power_of_two", true, true},
	             {"GL_ARB_framebuffer_object GL_NV_texture_rectangle", false, false}};
	for (const auto& c : cases)
	{
		// A new handler for each row keeps the bits of one row from answering for the next.
		CCommonGLExtensionHandler handler;
		handler.parseExtensions(c.extensions);
		EXPECT_EQ(handler.queryFeature(EVDF_TEXTURE_NPOT), c.npot) << c.extensions;
		EXPECT_EQ(handler.queryFeature(EVDF_FRAMEBUFFER_OBJECT), c.framebufferObject) << c.extensions;
		// These two answers stay the same whatever the list says.
		EXPECT_TRUE(handler.queryFeature(EVDF_MULTITEXTURE)) << c.extensions;
		EXPECT_FALSE(handler.queryFeature(EVDF_STENCIL_BUFFER)) << c.extensions;
	}
}

// The whole part counts in hundreds, so "2.0" gives 200, and 1.5 gives 105. Text before the number
// is skipped. Null, text without digits and a fraction without a leading digit all give 0.
TEST(ExtensionVersion, VersionTextsGiveTheirNumbers)
{
	const struct
	{
		const c8* text;
		u32 version;
	} cases[] = {{"OpenGL ES-CM 1.1 Mesa 22.3.6", 102}, {"OpenGL ES-CM 1.0", 100}, {"2.0", 200},
	             {"no number here", 0},                   {nullptr, 0},             {".5", 0},
	             // The engine's reader takes an exponent only after a lower-case 'e' and without '+': 1.5 and 2.0.
	             {"OpenGL ES-CM 1.5E1 Mesa", 105},        {"OpenGL ES-CM 2.0e+1", 200}};
	for (const auto& c : cases)
		EXPECT_EQ(CCommonGLExtensionHandler::parseVersion(c.text), c.version) << (c.text ? c.text : "null");
}

using ExtensionLimits = test::GLESDriverTest;

// Most limits depend on the OpenGL implementation, so they are checked as ranges. The version must
// be above 100, which rules out a context reporting 1.0.
TEST_F(ExtensionLimits, RealContextGivesVersionUnitsAndLights)
{
	const CCommonGLExtensionHandler& handler = Driver->getExtensionHandler();
	EXPECT_GT(handler.Version, 100u);
	EXPECT_GE(handler.MaxTextureUnits, 2u);
	EXPECT_LE(handler.MaxTextureUnits, 4u);
	EXPECT_GE(handler.MaxLights, 8u);
	EXPECT_EQ(handler.MaxUserClipPlanes, 0u);
	EXPECT_GT(handler.MaxTextureSize, 0u);
	// The driver's public light count has to agree with the limit the handler holds.
	EXPECT_EQ(Driver->getMaximalDynamicLightAmount(), handler.MaxLights);
}
} // namespace
} // namespace video
} // namespace zaz
