// ITexture: lower-cased names and the dirty bits of the sampling parameters.
#include "FakeTexture.h"

#include <gtest/gtest.h>

using zaz::test::FakeTexture;
using namespace zaz::video;

// The bytes 0xC9 and 0xE9 are outside ASCII and must pass through unchanged; lowering by a Latin-1
// locale would turn the first into the second.
TEST(TextureParameters, NameLowersOnlyAsciiCapitals)
{
	FakeTexture t("Data/WALL_\xC9t\xE9.PNG");
	EXPECT_STREQ(t.getName().c_str(), "data/wall_\xC9t\xE9.png");
}

TEST(TextureParameters, NewTextureHasEveryParameterDirty)
{
	FakeTexture t;
	// All eight low bits are set, among them the six that the setters below raise, so a new
	// texture counts as having nothing sent yet.
	EXPECT_EQ(t.Flags, 0xFFu);
	EXPECT_EQ(t.MinFilter, ETFT_LINEAR);
	EXPECT_EQ(t.MagFilter, ETFT_LINEAR);
	EXPECT_EQ(t.WrapS, ETC_REPEAT);
	EXPECT_EQ(t.WrapT, ETC_REPEAT);
	EXPECT_EQ(t.Anisotropy, 1.f);
	EXPECT_FALSE(t.hasMipMaps());
	EXPECT_FALSE(t.isRenderTarget());
}

TEST(TextureParameters, OnlyRealChangesRaiseTheirBit)
{
	struct Case
	{
		const char* name;
		// A plain function pointer is enough, as the lambdas below capture nothing.
		void (*change)(ITexture&);
		unsigned expectedFlags;
	};
	const Case cases[] = {
	    {"same wrap S", [](ITexture& t) { t.setWrapS(ETC_REPEAT); }, 0x000},
	    {"wrap S", [](ITexture& t) { t.setWrapS(ETC_CLAMP_TO_EDGE); }, 0x004},
	    {"wrap T", [](ITexture& t) { t.setWrapT(ETC_MIRROR); }, 0x008},
	    {"min filter", [](ITexture& t) { t.setMinFilter(ETFT_LINEAR_MIPMAP_LINEAR); }, 0x001},
	    {"same mag filter", [](ITexture& t) { t.setMagFilter(ETFT_LINEAR); }, 0x000},
	    {"mag filter", [](ITexture& t) { t.setMagFilter(ETFT_NEAREST); }, 0x002},
	    {"anisotropy", [](ITexture& t) { t.setAnisotropy(4.f); }, 0x010},
	    {"LOD bias", [](ITexture& t) { t.setLODBias(-0.5f); }, 0x020},
	};
	for (const Case& c : cases)
	{
		FakeTexture t;
		t.Flags = ETF_HAS_MIPMAPS; // parameters sent, mip-maps present
		c.change(t);
		// The whole value is compared, so a setter that raises a second bit or clears the mip-map
		// flag fails as well.
		EXPECT_EQ(t.Flags, ETF_HAS_MIPMAPS | c.expectedFlags) << c.name;
	}
}
