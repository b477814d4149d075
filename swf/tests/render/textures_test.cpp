// The player's bitmaps as engine textures: pixels converted at once, textures made on first use, native
// texture files from the custom bitmap tag, textures given to a bitmap, filters.
#include "render_test_support.h"

#include "base/image.h"
#include "base/smart_ptr.h"
#include "fixtures/NativeTextureWriter.h"
#include "fixtures/SwfWriter.h"
#include "player/bitmap_character.h"
#include "player/movie_test_support.h"
#include "render/bitmap_info_ogl.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace render_test
{
namespace
{
using swf::bitmap_info_ogl;

//! A 2 x 2 native texture file (RGBA8888) of one colour.
std::vector<uint8_t> native_file(uint8_t r, uint8_t g, uint8_t b)
{
	fixtures::NativeTextureHeader header;
	header.width = header.height = 2;
	header.pixelFormatFlags = 0x12;
	header.bitsPerPixel = 32;
	// Four texels of four bytes each. Starting at 255 leaves every alpha byte opaque, since the
	// loop writes only bytes 0 to 2 of each texel.
	std::vector<uint8_t> texels(16, 255);
	for (int i = 0; i < 4; ++i)
	{
		texels[4 * i] = r;
		texels[4 * i + 1] = g;
		texels[4 * i + 2] = b;
	}
	return fixtures::NativeTextureWriter::write(header, {texels});
}

class PlayerTextures : public RendererTest
{
protected:
	// The cast gives null for a bitmap of another class, so a test that cannot be sure of the
	// class checks the result before using it.
	bitmap_info_ogl* own(swf::bitmap_info* bi) { return dynamic_cast<bitmap_info_ogl*>(bi); }

	// Draws the whole bitmap over a 40 x 40 pixel square whose top left corner is (x, y) in movie
	// pixels. Coordinates go in as twips, 20 to a pixel, so x = 10 spans 200 to 1000. The white
	// colour leaves the texels as they are.
	void draw_bitmap_at(swf::bitmap_info* bi, float x, float y)
	{
		swf::rect coords, uv;
		coords.m_x_min = 20 * x;
		coords.m_y_min = 20 * y;
		coords.m_x_max = 20 * (x + 40);
		coords.m_y_max = 20 * (y + 40);
		uv.m_x_max = uv.m_y_max = 1.0f;
		Handler->draw_bitmap(swf::matrix(), bi, coords, uv, swf::rgba(255, 255, 255, 255));
	}
};

TEST_F(PlayerTextures, ABitmapNeverDrawnMakesNoTexture)
{
	// Counts are compared with this starting value, because the driver may already hold textures
	// that have nothing to do with the test.
	const zaz::u32 textures = Driver->getTextureCount();
	swf::image_rgba image(4, 4);
	swf::smart_ptr<swf::bitmap_info> bitmap(Handler->create_bitmap_info_rgba(&image));
	swf::smart_ptr<swf::bitmap_info> alpha(Handler->create_bitmap_info_alpha(4, 4, nullptr));
	// A frame without any draw: neither creating the bitmaps nor running a frame may add to the
	// driver's list.
	begin_movie();
	end_movie();
	EXPECT_EQ(Driver->getTextureCount(), textures);
	EXPECT_EQ(own(bitmap.get_ptr())->get_texture(), nullptr);
	EXPECT_NE(own(bitmap.get_ptr())->pending_image(), nullptr);

	// Drawing turns the pending image into a texture and lets go of the image. The count rises by
	// one only, as the alpha bitmap is still undrawn.
	begin_movie();
	draw_bitmap_at(bitmap.get_ptr(), 10, 10);
	end_movie();
	EXPECT_EQ(Driver->getTextureCount(), textures + 1);
	EXPECT_NE(own(bitmap.get_ptr())->get_texture(), nullptr);
	EXPECT_EQ(own(bitmap.get_ptr())->pending_image(), nullptr);
	// This was the last reference, so the bitmap goes and takes the texture it made out of the
	// driver.
	bitmap = nullptr;
	EXPECT_EQ(Driver->getTextureCount(), textures);
}

TEST_F(PlayerTextures, NativeImageTagsBecomeTexturesOfTheirOwn)
{
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 24.0, 1);
	movie.nativeImage(12, 2, 2, false, native_file(255, 0, 0));
	movie.nativeImage(13, 2, 2, true, native_file(0, 0, 255));
	movie.showFrame().end();
	const zaz::u32 textures = Driver->getTextureCount();
	swf::smart_ptr<swf::movie_def_impl> definition = movie_test::load_movie(movie.fws());
	ASSERT_NE(definition->get_bitmap_character(12), nullptr);
	ASSERT_NE(definition->get_bitmap_character(13), nullptr);
	// Plain pointers into bitmaps the definition keeps; they are used only while it is in scope.
	bitmap_info_ogl* first = own(definition->get_bitmap_character(12)->get_bitmap_info());
	bitmap_info_ogl* second = own(definition->get_bitmap_character(13)->get_bitmap_info());
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(Driver->getTextureCount(), textures);

	begin_movie();
	// The squares span x 20 to 60 and 100 to 140, both y 20 to 60, so they do not overlap and the
	// probes at (40, 40) and (120, 40) fall in their middles.
	draw_bitmap_at(first, 20, 20);
	draw_bitmap_at(second, 100, 20);
	end_movie();
	ASSERT_NE(first->get_texture(), nullptr);
	ASSERT_NE(second->get_texture(), nullptr);
	EXPECT_NE(first->get_texture(), second->get_texture());
	// The driver finds textures by name, so two bitmaps sharing one name could not be told apart
	// there.
	EXPECT_STRNE(first->get_texture()->getName().c_str(), second->get_texture()->getName().c_str());
	// Room for the 18 characters of the prefix, up to 16 hexadecimal digits of a 64-bit address
	// and the terminator: 35 in all.
	char name[48];
	snprintf(name, sizeof(name), "bitmap_info_ogl_0x%" PRIxPTR, reinterpret_cast<uintptr_t>(first));
	EXPECT_EQ(std::string(first->get_texture()->getName().c_str()), name) << "named by the bitmap's address";
	EXPECT_EQ(first->get_width(), 2);
	EXPECT_TRUE(same(at_window(40, 40), 255, 0, 0)) << at_window(40, 40);
	EXPECT_TRUE(same(at_window(120, 40), 0, 0, 255)) << at_window(120, 40);
}

TEST_F(PlayerTextures, PixelsKeepTheirColoursAndPaddedRowsDoNotShear)
{
	// Width 3: rows of 9 bytes padded to 12 in the source.
	swf::image_rgb rgb(3, 2);
	ASSERT_EQ(rgb.m_pitch, 12);
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 3; ++x)
		{
			unsigned char* p = swf::scanline(&rgb, y) + 3 * x;
			// Red differs at every pixel: 0, 10, 20 in the first row and 100, 110, 120 in the
			// second. Stepping 9 bytes a row instead of 12 would start the second row in the
			// padding and miss the 100.
			p[0] = uint8_t(10 * x + 100 * y), p[1] = 1, p[2] = 2;
		}
	swf::smart_ptr<swf::bitmap_info> from_rgb(Handler->create_bitmap_info_rgb(&rgb));
	zaz::video::IImage* image = own(from_rgb.get_ptr())->pending_image();
	ASSERT_NE(image, nullptr);
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 3; ++x)
		{
			const zaz::video::SColor c = image->getPixel(x, y);
			EXPECT_EQ(int(c.getRed()), 10 * x + 100 * y) << x << ", " << y;
			// The source has no alpha channel, so the conversion has to fill in opaque.
			EXPECT_EQ(int(c.getAlpha()), 255);
		}

	swf::image_rgba rgba(1, 1);
	unsigned char* p = swf::scanline(&rgba, 0);
	p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 40;
	swf::smart_ptr<swf::bitmap_info> from_rgba(Handler->create_bitmap_info_rgba(&rgba));
	zaz::video::IImage* argb = own(from_rgba.get_ptr())->pending_image();
	const unsigned char* bytes = static_cast<const unsigned char*>(argb->lock());
	// A8R8G8B8 is a 32-bit value with alpha on top, which little-endian memory holds as blue,
	// green, red, alpha. Red 10 and blue 30 therefore change places.
	EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{30, 20, 10, 40}));
	argb->unlock();
}

// A texture given to a bitmap brings its size, against which a bitmap fill places its texels.
TEST_F(PlayerTextures, AGivenTextureSetsTheSizeTheFillsAreMappedBy)
{
	zaz::video::IImage* image = Driver->createImage(zaz::video::ECF_A8R8G8B8, zaz::core::dimension2d<zaz::s32>(2, 2));
	image->setPixel(0, 0, zaz::video::SColor(255, 255, 0, 0));
	image->setPixel(1, 0, zaz::video::SColor(255, 0, 255, 0));
	image->setPixel(0, 1, zaz::video::SColor(255, 0, 0, 255));
	image->setPixel(1, 1, zaz::video::SColor(255, 255, 255, 255));
	zaz::video::ITexture* texture = Driver->addTexture("four texels", image);
	image->drop();
	ASSERT_NE(texture, nullptr);
	// Nearest filtering keeps each probe on one texel's pure colour, where linear filtering would
	// mix neighbours. The dirty flags mark the two filters as changed.
	texture->MinFilter = texture->MagFilter = zaz::video::ETFT_NEAREST;
	texture->Flags |= zaz::video::ETF_MIN_FILTER_DIRTY | zaz::video::ETF_MAG_FILTER_DIRTY;

	swf::smart_ptr<swf::bitmap_info> given(Handler->create_bitmap_info_empty());
	ASSERT_EQ(given->get_width(), 0);
	given->set_texture(texture);
	EXPECT_EQ(given->get_width(), 2);
	EXPECT_EQ(given->get_height(), 2);

	// One texel to 20 movie pixels, texel (0, 0) at the movie pixel (100, 100).
	swf::matrix texels;
	// The matrix takes twips to texels: 2000 / 400 - 5 = 0 and 2800 / 400 - 5 = 2, the far edge.
	// Only division by the bitmap's size makes that 1 in texture coordinates, so a wrong size
	// shows in the probes. The probe at pixel 110 is 2200 twips, texel 0.5, the middle of the
	// first.
	texels.m_[0][0] = texels.m_[1][1] = 1.0f / 400.0f;
	texels.m_[0][2] = texels.m_[1][2] = -2000.0f / 400.0f;
	begin_movie();
	Handler->fill_style_bitmap(0, given.get_ptr(), texels, swf::render_handler::WRAP_CLAMP);
	// Strip order, left then right on each row, so that the two triangles fill the square from
	// pixel 100 to 140.
	const float c[8] = {2000, 2000, 2800, 2000, 2000, 2800, 2800, 2800};
	Handler->draw_mesh_strip(c, 4);
	end_movie();
	expect_probes({{110, 110, 255, 0, 0, "texel (0, 0)"},
	               {130, 110, 0, 255, 0, "texel (1, 0)"},
	               {110, 130, 0, 0, 255, "texel (0, 1)"},
	               {130, 130, 255, 255, 255, "texel (1, 1)"}});
	// The bitmap gives up its reference before the driver is told to remove the texture.
	given = nullptr;
	Driver->removeTexture(texture);
}

// A bitmap that made its own texture and is then given another lets go of the given one as a reference it
// took: the given texture stays in the driver's list for its maker, which can look it up and free it.
TEST_F(PlayerTextures, AGivenTextureStaysInTheDriverWhenABitmapThatHadMadeItsOwnGoes)
{
	const zaz::u32 textures = Driver->getTextureCount();
	// 4 x 2 differs from the bitmap's own 2 x 2, so the width of 4 checked below can only come
	// from the given texture.
	zaz::video::IImage* image = Driver->createImage(zaz::video::ECF_A8R8G8B8, zaz::core::dimension2d<zaz::s32>(4, 2));
	zaz::video::ITexture* given = Driver->addTexture("given by the host", image);
	image->drop();
	ASSERT_NE(given, nullptr);

	swf::image_rgba pixels(2, 2);
	swf::smart_ptr<swf::bitmap_info> bitmap(Handler->create_bitmap_info_rgba(&pixels));
	// Makes the texture without a draw, so the count now includes the given texture and the
	// bitmap's own.
	bitmap->layout();
	ASSERT_EQ(Driver->getTextureCount(), textures + 2) << "the bitmap made its own";
	bitmap->set_texture(given);
	EXPECT_EQ(Driver->getTextureCount(), textures + 1) << "its own went with it";
	EXPECT_EQ(bitmap->get_width(), 4);
	bitmap = nullptr;

	EXPECT_EQ(Driver->getTextureCount(), textures + 1);
	EXPECT_EQ(Driver->findTexture("given by the host"), given);
	// One reference too many would mean the bitmap never dropped its own.
	EXPECT_EQ(given->getReferenceCount(), 1) << "the driver's list holds it alone";
	Driver->removeTexture(given);
	EXPECT_EQ(Driver->getTextureCount(), textures);
}

TEST_F(PlayerTextures, AFilterSetBeforeTheTextureExistsIsAppliedWhenItIsMade)
{
	swf::image_rgba image(2, 2);
	swf::smart_ptr<swf::bitmap_info> later(Handler->create_bitmap_info_rgba(&image));
	// There is no texture yet to carry the filter, so the bitmap has to remember it until layout()
	// makes one.
	later->set_min_filter(swf::bitmap_info::filter_mode(5));
	later->layout();
	ASSERT_NE(own(later.get_ptr())->get_texture(), nullptr);
	EXPECT_EQ(own(later.get_ptr())->get_texture()->MinFilter, zaz::video::ETFT_LINEAR_MIPMAP_LINEAR);

	// The opposite order: the texture exists already and the filter has to reach it at once,
	// without another layout().
	swf::smart_ptr<swf::bitmap_info> now(Handler->create_bitmap_info_rgba(&image));
	now->layout();
	now->set_mag_filter(swf::bitmap_info::FILTER_NEAREST);
	EXPECT_EQ(own(now.get_ptr())->get_texture()->MagFilter, zaz::video::ETFT_NEAREST);
}
} // namespace
} // namespace render_test
