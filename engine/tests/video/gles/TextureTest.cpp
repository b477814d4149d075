// Textures on the real driver: power-of-two storage, upload byte orders, locks, limits, bad images and
// render targets, checked by drawing them and reading the frame back.
#include "GLESDriverTestSupport.h"
#include "CCommonGLTexture.h"
#include "CImage.h"
#include "../../LogCapture.h"

namespace zaz
{
namespace test
{
namespace
{
// Draws small pictures through the driver and reads frame pixels back, so a wrong byte order,
// scale or flip shows as a wrong colour at a known place. The usual path is that halves builds the
// picture, textureOf hands it to the driver, and drawWhole draws it and ends the frame, after
// which pixel can be probed. Options, disabled features and size limits are set on the shared
// Driver before the texture they concern is made. Tests that count GL calls or references work on
// the same objects without needing a drawing.
class Textures : public GLESSceneTest
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		// With EOO_0 the 2D coordinates are the frame's own pixels, so a rectangle drawn at x = 10
		// is probed at x = 10. The base set-up may leave Driver null, hence the test.
		if (Driver)
			Driver->setOrthoOrientation(video::EOO_0);
	}

	//! An image whose left half is red and right half green, opaque.
	video::IImage* halves(const core::dimension2d<s32>& size, video::ECOLOR_FORMAT format = video::ECF_A8R8G8B8)
	{
		// The new image carries one reference, which the caller must drop or pass on to textureOf.
		// For a width of 100, columns 0 to 49 are red and 50 to 99 green.
		auto* image = new video::CImage(format, size);
		for (s32 y = 0; y < size.Height; ++y)
			for (s32 x = 0; x < size.Width; ++x)
				image->setPixel(x, y, x < size.Width / 2 ? video::SColor(255, 255, 0, 0) : video::SColor(255, 0, 255, 0));
		return image;
	}

	// Uses up the caller's reference to the image, even when no texture comes back, so the image
	// must not be touched afterwards.
	video::ITexture* textureOf(video::IImage* image, const c8* name)
	{
		video::ITexture* texture = Driver->addTexture(name, image);
		image->drop();
		return texture;
	}

	// Stretches the whole picture over dest. The texture must not be null, and the frame is
	// finished on return, so the pixels can be read at once.
	void drawWhole(video::ITexture* texture, const core::rect<s32>& dest, bool alpha = false)
	{
		Driver->beginScene2D();
		const core::dimension2d<s32>& size = texture->getOriginalSize();
		Driver->draw2DImage(texture, dest, core::rect<s32>(0, 0, size.Width, size.Height), nullptr, nullptr, alpha);
		Driver->endScene2D();
		frame();
	}
};

// A 100 x 60 picture needs 128 x 64 storage here. The test checks that this larger size reaches
// neither the size queries nor the drawing.
TEST_F(Textures, WithoutNPOTStorageIsRoundedUpAndDrawsWhole)
{
	Driver->disableFeature(video::EVDF_TEXTURE_NPOT);
	video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(100, 60)), "halves");
	ASSERT_NE(texture, nullptr);
	// The picture's size, whatever OpenGL stores.
	EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(100, 60));
	EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(100, 60));
	drawWhole(texture, core::rect<s32>(0, 0, 100, 60));
	EXPECT_TRUE(near(pixel(10, 30), 255, 0, 0)) << pixel(10, 30);
	// The probes at 45 and 55 sit on either side of the edge at 50. Were the picture padded to 128
	// columns and the storage drawn whole, the edge would fall at 50 * 100 / 128 = 39 and pixel 45
	// would be green.
	EXPECT_TRUE(near(pixel(45, 30), 255, 0, 0)) << pixel(45, 30);
	EXPECT_TRUE(near(pixel(55, 30), 0, 255, 0)) << pixel(55, 30);
	EXPECT_TRUE(near(pixel(95, 55), 0, 255, 0)) << pixel(95, 55);
	EXPECT_TRUE(near(pixel(105, 30), 0, 0, 0)) << pixel(105, 30);

	// A caller that takes its source rectangle from getSize draws the picture once, at its own size.
	clearTo(video::SColor(255, 0, 0, 0));
	const core::dimension2d<s32> size = texture->getSize();
	Driver->beginScene2D();
	Driver->draw2DImage(texture, core::position2d<s32>(0, 100), core::rect<s32>(0, 0, size.Width, size.Height));
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(10, 130), 255, 0, 0)) << pixel(10, 130);
	EXPECT_TRUE(near(pixel(95, 155), 0, 255, 0)) << pixel(95, 155);
	// A getSize of 128 would carry the quad over x = 110.
	EXPECT_TRUE(near(pixel(110, 130), 0, 0, 0)) << pixel(110, 130);
	EXPECT_TRUE(near(pixel(50, 165), 0, 0, 0)) << pixel(50, 165);
}

TEST_F(Textures, LockOfARoundedUpTextureAnswersThePictureAndItsUnlockFillsTheWholeStorage)
{
	Driver->disableFeature(video::EVDF_TEXTURE_NPOT);
	video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(100, 60)), "halves");
	auto* texels = static_cast<u32*>(texture->lock());
	ASSERT_NE(texels, nullptr);
	// The indexing below relies on rows of 100 texels of 4 bytes. Rows of the 128-wide storage
	// would give a pitch of 512.
	ASSERT_EQ(texture->getPitch(), 400u);
	EXPECT_EQ(texels[10], 0xFFFF0000u);
	// The last texel of the picture, index 5999.
	EXPECT_EQ(texels[59 * 100 + 99], 0xFF00FF00u);
	// The left quarter turns blue.
	for (u32 y = 0; y < 60; ++y)
		for (u32 x = 0; x < 25; ++x)
			texels[y * 100 + x] = 0xFF0000FF;
	texture->unlock();
	drawWhole(texture, core::rect<s32>(0, 0, 100, 60));
	EXPECT_TRUE(near(pixel(10, 50), 0, 0, 255)) << pixel(10, 50);
	// If unlock sent just 100 x 60 texels into the 128 x 64 storage, the red-green edge would be
	// drawn at 39 and this pixel would turn green.
	EXPECT_TRUE(near(pixel(40, 50), 255, 0, 0)) << pixel(40, 50);
	EXPECT_TRUE(near(pixel(90, 50), 0, 255, 0)) << pixel(90, 50);
	EXPECT_TRUE(near(pixel(105, 30), 0, 0, 0)) << pixel(105, 30);
}

TEST_F(Textures, OnlyTheCallersPictureIsKeptAndALockMakesTheOneCopyItNeeds)
{
	// Without the feature the picture is scaled, and its R8G8B8 pixels are converted, for OpenGL.
	Driver->disableFeature(video::EVDF_TEXTURE_NPOT);
	// The test keeps its own reference, unlike the tests that use textureOf, so that it can count
	// who else holds the picture.
	video::IImage* picture = halves(core::dimension2d<s32>(100, 60), video::ECF_R8G8B8);
	video::ITexture* texture = Driver->addTexture("picture", picture);
	ASSERT_NE(texture, nullptr);
	ASSERT_EQ(texture->getColorFormat(), video::ECF_A8R8G8B8);
	EXPECT_EQ(picture->getReferenceCount(), 2) << "the texture keeps the caller's picture, not a copy";
	EXPECT_EQ(texture->getPitch(), 0u) << "nothing in the texture's own format is held before a lock";
	// Even a read-only lock needs a converted copy, because the picture has 3 bytes per texel and
	// the texture's format 4. The opaque alpha in the values below comes from that conversion.
	const auto* texels = static_cast<const u32*>(texture->lock(true));
	ASSERT_NE(texels, nullptr);
	EXPECT_EQ(texels[0], 0xFFFF0000u);
	EXPECT_EQ(texels[99], 0xFF00FF00u);
	EXPECT_EQ(texture->getPitch(), 400u);
	texture->unlock();
	// The one reference left is the test's own, so the drop below frees the picture while the
	// texture lives on.
	EXPECT_EQ(picture->getReferenceCount(), 1) << "the lock's converted copy took the picture's place";
	picture->drop();
}

TEST_F(Textures, UploadOrdersOfEveryImageFormatDrawTheRightColours)
{
	// Each row gives the driver's extensions, the creation options, the image's format and the
	// texture format these must lead to. NO_ALPHA turns the 32-bit choice into R8G8B8 and the
	// 16-bit one into R5G6B5.
	const struct
	{
		const c8* extensions;
		u32 options;
		video::ECOLOR_FORMAT source, expected;
	} cases[] = {
	    {"GL_EXT_texture_format_BGRA8888", video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, video::ECF_A8R8G8B8,
	     video::ECF_A8R8G8B8},
	    {"", video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, video::ECF_A8R8G8B8, video::ECF_A8R8G8B8},
	    {"", video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, video::ECF_A8R8G8B8, video::ECF_A1R5G5B5},
	    {"", video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT | video::EVDO_CREATE_TEXTURE_NO_ALPHA, video::ECF_R5G6B5,
	     video::ECF_R8G8B8},
	    {"", video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT | video::EVDO_CREATE_TEXTURE_NO_ALPHA, video::ECF_R8G8B8,
	     video::ECF_R5G6B5},
	};
	// Left edge of the current case: squares 32 wide with a gap of 8, so x / 40 is the case's
	// number in the messages.
	s32 x = 0;
	for (const auto& c : cases)
	{
		Driver->getExtensionHandler().parseExtensions(c.extensions);
		// Clears what the previous case switched on, so that each row's options stand alone.
		Driver->setOption(0xF | video::EVDO_CREATE_TEXTURE_NO_ALPHA, false);
		Driver->setOption(c.options, true);
		video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(16, 16), c.source), "case");
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->getColorFormat(), c.expected) << x;
		// Drawn with alpha, so a conversion that lost the opaque alpha would fail as well as one
		// that swapped red and blue.
		drawWhole(texture, core::rect<s32>(x, 0, x + 32, 32), true);
		EXPECT_TRUE(near(pixel(x + 4, 16), 255, 0, 0)) << "case " << x / 40 << " " << pixel(x + 4, 16);
		EXPECT_TRUE(near(pixel(x + 28, 16), 0, 255, 0)) << "case " << x / 40 << " " << pixel(x + 28, 16);
		// The next case registers its texture under the same name, so this one leaves the registry
		// first.
		Driver->removeTexture(texture);
		x += 40;
	}
}

TEST_F(Textures, TransparentTexelsOf16BitTexturesStayTransparent)
{
	Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, true);
	auto* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
	// White with alpha 0: if the single alpha bit came out set, the square would be white instead
	// of leaving the black background.
	image->fill(video::SColor(0, 255, 255, 255));
	video::ITexture* texture = textureOf(image, "clear");
	ASSERT_EQ(texture->getColorFormat(), video::ECF_A1R5G5B5);
	drawWhole(texture, core::rect<s32>(0, 0, 32, 32), true);
	EXPECT_TRUE(near(pixel(16, 16), 0, 0, 0)) << pixel(16, 16);
}

TEST_F(Textures, LockAnswersTheTexelsAndUnlockUploadsChanges)
{
	video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(8, 8)), "locked");
	const auto* texels = static_cast<const u8*>(texture->lock(true));
	ASSERT_NE(texels, nullptr);
	// A8R8G8B8 in memory: blue, green, red, alpha.
	EXPECT_EQ(texels[2], 255);
	EXPECT_EQ(texels[1], 0);
	// Counting starts after the lock, so the sum below holds what unlock alone sends. Both upload
	// calls are added, since either would count as an upload.
	video::CGLCallRecorder::reset();
	texture->unlock();
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_TexSubImage2D) + calls(video::CGLCallRecorder::EGC_TexImage2D), 0u);

	auto* writable = static_cast<u32*>(texture->lock());
	for (u32 i = 0; i < 64; ++i)
		writable[i] = 0xFF0000FF;
	texture->unlock();
	// The counter still runs from before the read-only unlock, so this one call is the total of
	// both unlocks.
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_TexSubImage2D), 1u);
	drawWhole(texture, core::rect<s32>(0, 0, 16, 16));
	EXPECT_TRUE(near(pixel(2, 8), 0, 0, 255)) << pixel(2, 8);
	EXPECT_TRUE(near(pixel(14, 8), 0, 0, 255)) << pixel(14, 8);
}

TEST_F(Textures, LargeImagesAreScaledToTheMaximumSize)
{
	// Only the width of 64 exceeds the limit. The reported size must stay the picture's, and the
	// colours must still meet at x = 32.
	Driver->setMaxTextureSize(core::dimension2d<s32>(32, 32));
	video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(64, 16)), "wide");
	EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(64, 16));
	drawWhole(texture, core::rect<s32>(0, 0, 64, 16));
	EXPECT_TRUE(near(pixel(8, 8), 255, 0, 0)) << pixel(8, 8);
	EXPECT_TRUE(near(pixel(56, 8), 0, 255, 0)) << pixel(56, 8);
}

TEST_F(Textures, EmptyImagesMakeNoTexture)
{
	LogCapture log;
	auto* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(0, 10));
	// Made directly rather than through addTexture, so the test drops the texture itself. The
	// driver answers an object that is not valid, not null.
	video::ITexture* texture = Driver->createDeviceDependentTexture(image, "empty");
	image->drop();
	ASSERT_NE(texture, nullptr);
	EXPECT_FALSE(static_cast<video::CCommonGLTexture*>(texture)->isValid());
	texture->drop();
	// Guards the back() below, which is undefined on an empty list.
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_EQ(log.Lines.back(), "Invalid size of image for OpenGL Texture.");
}

TEST_F(Textures, FirstBindSendsEveryParameter)
{
	video::ITexture* texture = textureOf(halves(core::dimension2d<s32>(4, 4)), "parameters");
	texture->setMinFilter(video::ETFT_NEAREST);
	texture->setWrapT(video::ETC_CLAMP_TO_EDGE);
	// The queries below read whichever texture is bound, so this bind must both leave the texture
	// bound and send the parameters set before it.
	ASSERT_TRUE(Driver->setTexture(0, texture));
	GLint value = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
	EXPECT_EQ(value, GL_NEAREST);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
	EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
	EXPECT_EQ(texture->Flags & video::ETF_PARAMETERS_DIRTY, 0u);
}

TEST_F(Textures, RenderTargetTakesWhatWasDrawnIntoIt)
{
	const u32 before = Driver->getTextureCount();
	video::ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(64, 64));
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->getName(), "rt");
	EXPECT_EQ(Driver->getTextureCount(), before + 1);
	EXPECT_EQ(target->getReferenceCount(), 1) << "the registry holds the only reference";
	// Green with a red band along the top and a blue block in the bottom-right corner: a flip or a mirror
	// of the target's picture moves them.
	ASSERT_TRUE(Driver->setRenderTarget(target, 0));
	clearTo(video::SColor(255, 0, 255, 0));
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 64, 16));
	Driver->draw2DRectangle(video::SColor(255, 0, 0, 255), core::rect<s32>(40, 40, 64, 64));
	Driver->endScene2D();
	ASSERT_TRUE(Driver->setRenderTarget(nullptr, video::EFB_COLOR | video::EFB_DEPTH));
	clearTo(video::SColor(255, 0, 0, 0));
	drawWhole(target, core::rect<s32>(0, 0, 64, 64));
	const struct
	{
		int x, y, r, g, b;
	} probes[] = {{32, 6, 255, 0, 0}, {20, 32, 0, 255, 0}, {10, 54, 0, 255, 0}, {54, 54, 0, 0, 255}, {54, 24, 0, 255, 0}};
	// The probe at (10, 54) catches both faults: a flip would move the red band to rows 48 to 63,
	// and a mirror would move the blue block to columns 0 to 23.
	for (const auto& p : probes)
		EXPECT_TRUE(near(pixel(p.x, p.y), p.r, p.g, p.b)) << p.x << "," << p.y << ": " << pixel(p.x, p.y);
	EXPECT_TRUE(near(pixel(100, 32), 0, 0, 0)) << pixel(100, 32);
}
TEST_F(Textures, WithoutFramebufferObjectsATargetIsARegistryTextureTheCallerAlsoHolds)
{
	Driver->disableFeature(video::EVDF_FRAMEBUFFER_OBJECT);
	const u32 before = Driver->getTextureCount();
	video::ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(32, 32));
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->getName(), "rt");
	EXPECT_EQ(Driver->getTextureCount(), before + 1);
	EXPECT_EQ(Driver->findTexture("rt"), target);
	ASSERT_EQ(target->getReferenceCount(), 2) << "the registry's reference and the caller's";
	EXPECT_NE(target->Flags & video::ETF_RENDER_TARGET, 0u);
	EXPECT_EQ(target->getSize(), core::dimension2d<s32>(32, 32));
	// The count can be read after the removal because the caller's reference keeps the target
	// alive. The drop that follows gives up that last one.
	Driver->removeTexture(target);
	EXPECT_EQ(target->getReferenceCount(), 1);
	target->drop();
}

TEST_F(Textures, RenderTargetRefusesLocksAndKeepsItsPicture)
{
	video::ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(64, 64));
	ASSERT_NE(target, nullptr);
	ASSERT_TRUE(Driver->setRenderTarget(target, 0));
	clearTo(video::SColor(255, 0, 255, 0));
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 64, 16));
	Driver->endScene2D();
	ASSERT_TRUE(Driver->setRenderTarget(nullptr, video::EFB_COLOR | video::EFB_DEPTH));
	// OpenGL ES holds the target's only copy: a lock cannot answer it, and a writing lock must not
	// replace it with anything.
	LogCapture log;
	EXPECT_EQ(target->lock(true), nullptr);
	EXPECT_EQ(target->lock(), nullptr);
	// An unlock after refused locks must leave the picture alone too, which the red band and green
	// ground drawn below confirm.
	target->unlock();
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_NE(log.Lines.back().find("Could not lock texture"), std::string::npos) << log.Lines.back();
	clearTo(video::SColor(255, 0, 0, 0));
	drawWhole(target, core::rect<s32>(0, 0, 64, 64));
	EXPECT_TRUE(near(pixel(32, 6), 255, 0, 0)) << pixel(32, 6);
	EXPECT_TRUE(near(pixel(32, 40), 0, 255, 0)) << pixel(32, 40);
}

} // namespace
} // namespace test
} // namespace zaz
