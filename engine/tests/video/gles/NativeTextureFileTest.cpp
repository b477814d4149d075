// Native texture files on the real driver: every uncompressed pixel type with its full mip chain sampled at each
// level, and refusals of PVRTC without support and of files that lie about their sizes.
#include "GLESDriverTestSupport.h"
#include "CCommonGLTexture.h"
#include "../../LogCapture.h"
#include "fixtures/NativeTextureWriter.h"

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using fixtures::NativeTextureHeader;
using fixtures::NativeTextureWriter;

struct Rgba
{
	u8 r, g, b, a;
};

//! One texel of a colour in the byte layout of a pixel type, little-endian for the 16-bit ones.
std::vector<uint8_t> texel(u32 type, Rgba c)
{
	auto u16le = [](u32 v) { return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
	switch (type)
	{
	case 0x01:
	case 0x11: return u16le((c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 | (c.a ? 1 : 0));
	case 0x10: return u16le((c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | c.a >> 4);
	case 0x12: return {c.r, c.g, c.b, c.a};
	case 0x13: return u16le((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
	case 0x15: return {c.r, c.g, c.b};
	case 0x16: return {c.r};
	case 0x17: return {c.r, c.a};
	default: return {};
	}
}

bool isLuminance(u32 type) { return type == 0x16 || type == 0x17; }

//! An 8 x 8 texture whose four levels are each one colour: red, green, blue, white (greys for luminance).
std::vector<uint8_t> mipChainFile(u32 type)
{
	const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
	const Rgba greys[4] = {{255, 0, 0, 255}, {170, 0, 0, 255}, {85, 0, 0, 255}, {0, 0, 0, 255}};
	std::vector<std::vector<uint8_t>> levels;
	for (u32 level = 0, side = 8; level < 4; ++level, side /= 2)
	{
		const std::vector<uint8_t> one = texel(type, isLuminance(type) ? greys[level] : colours[level]);
		std::vector<uint8_t> bytes;
		for (u32 i = 0; i < side * side; ++i)
			bytes.insert(bytes.end(), one.begin(), one.end());
		levels.push_back(bytes);
	}
	NativeTextureHeader header;
	header.width = header.height = 8;
	header.mipMapCount = 3;
	header.pixelFormatFlags = type;
	header.bitsPerPixel = NativeTextureWriter::bytesPerPixel(type) * 8;
	return NativeTextureWriter::write(header, levels);
}

class NativeTextureFiles : public GLESSceneTest
{
protected:
	NativeTextureFiles() { Background = video::SColor(255, 40, 40, 40); }

	void SetUp() override
	{
		GLESSceneTest::SetUp();
		if (Driver)
			Driver->setOrthoOrientation(video::EOO_0);
	}

	video::ITexture* load(std::vector<uint8_t> bytes, const c8* name)
	{
		Files.push_back(std::move(bytes));
		io::IReadFile* file = FileSystem->createMemoryReadFile(Files.back().data(), static_cast<s32>(Files.back().size()),
		                                                      name, false);
		video::ITexture* texture = Driver->getTexture(file);
		file->drop();
		return texture;
	}

	std::vector<std::vector<uint8_t>> Files;
};

TEST_F(NativeTextureFiles, EveryUncompressedTypeSamplesEachLevel)
{
	const u32 types[] = {0x01, 0x10, 0x11, 0x12, 0x13, 0x15, 0x16, 0x17};
	s32 row = 0;
	for (u32 type : types)
	{
		video::ITexture* texture = load(mipChainFile(type), ("level" + std::to_string(type) + ".btex").c_str());
		ASSERT_NE(texture, nullptr) << std::hex << type;
		EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(8, 8));
		EXPECT_EQ(texture->MinFilter, video::ETFT_LINEAR_MIPMAP_NEAREST);
		texture->setMinFilter(video::ETFT_NEAREST_MIPMAP_NEAREST);
		texture->setMagFilter(video::ETFT_NEAREST);
		Driver->beginScene2D();
		// A quad of side 8 >> level samples exactly that level.
		for (s32 level = 0, x = 0; level < 4; ++level, x += 20)
		{
			const s32 side = 8 >> level;
			Driver->draw2DImage(texture, core::rect<s32>(x, row, x + side, row + side), core::rect<s32>(0, 0, 8, 8));
		}
		Driver->endScene2D();
		row += 12;
	}
	frame();
	row = 0;
	for (u32 type : types)
	{
		const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
		const int greys[4] = {255, 170, 85, 0};
		for (s32 level = 0, x = 0; level < 4; ++level, x += 20)
		{
			const Pixel seen = pixel(x, row);
			const bool ok = isLuminance(type) ? near(seen, greys[level], greys[level], greys[level], 12)
			                                  : near(seen, expected[level][0], expected[level][1], expected[level][2], 17);
			EXPECT_TRUE(ok) << "type " << std::hex << type << std::dec << " level " << level << " " << seen;
		}
		row += 12;
	}
}

TEST_F(NativeTextureFiles, OneLevelFilesGetNoMipMapFilter)
{
	NativeTextureHeader header;
	header.width = header.height = 4;
	header.pixelFormatFlags = 0x12;
	header.bitsPerPixel = 32;
	video::ITexture* texture = load(NativeTextureWriter::write(header, {std::vector<uint8_t>(64, 255)}), "one.btex");
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->MinFilter, video::ETFT_LINEAR);
	EXPECT_FALSE(texture->hasMipMaps());
	EXPECT_EQ(texture->getColorFormat(), video::ECF_A8R8G8B8);
}

TEST_F(NativeTextureFiles, PVRTCWithoutSupportIsRefusedAndOnlyTheRegistryLogsIt)
{
	ASSERT_FALSE(Driver->getExtensionHandler().hasExtension(video::EOFB_IMG_texture_compression_pvrtc));
	LogCapture log;
	NativeTextureHeader header;
	header.width = header.height = 8;
	header.pixelFormatFlags = 0x19 | 0x8000;
	header.bitsPerPixel = 4;
	const u32 before = Driver->getTextureCount();
	EXPECT_EQ(load(NativeTextureWriter::write(header, {std::vector<uint8_t>(32, 0)}), "pvrtc.btex"), nullptr);
	EXPECT_EQ(Driver->getTextureCount(), before);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "Could not load texture: pvrtc.btex");
}

TEST_F(NativeTextureFiles, FilesThatLieAreRefused)
{
	NativeTextureHeader valid;
	valid.width = valid.height = 4;
	valid.pixelFormatFlags = 0x13;
	valid.bitsPerPixel = 16;
	const std::vector<uint8_t> level(32, 0x55);
	const struct
	{
		const char* what;
		void (*change)(NativeTextureHeader&);
		size_t cut;
	} cases[] = {
	    {"data size one byte off", [](NativeTextureHeader& h) { h.dataSize = 33; }, 0},
	    {"unlisted pixel type", [](NativeTextureHeader& h) { h.pixelFormatFlags = 0x14; }, 0},
	    {"kind not ended by zero", [](NativeTextureHeader& h) { h.kindTerminator = '1'; }, 0},
	    {"header size", [](NativeTextureHeader& h) { h.headerSize = 44; }, 0},
	    {"magic", [](NativeTextureHeader& h) { h.magic[3] = '?'; }, 0},
	    {"zero width", [](NativeTextureHeader& h) { h.width = 0; }, 0},
	    {"zero height", [](NativeTextureHeader& h) { h.height = 0; }, 0},
	    {"more levels than sizes", [](NativeTextureHeader& h) { h.mipMapCount = 40; }, 0},
	    {"levels past the data", [](NativeTextureHeader& h) { h.mipMapCount = 2; }, 0},
	    {"side beyond any texture", [](NativeTextureHeader& h) { h.width = 0x40000000; h.bitsPerPixel = 32; }, 0},
	    {"truncated header", [](NativeTextureHeader&) {}, 70},
	};
	for (const auto& c : cases)
	{
		NativeTextureHeader header = valid;
		c.change(header);
		std::vector<uint8_t> bytes = NativeTextureWriter::write(header, {level});
		if (c.cut)
			bytes.resize(bytes.size() - c.cut);
		EXPECT_EQ(load(bytes, (std::string(c.what) + ".btex").c_str()), nullptr) << c.what;
	}
	EXPECT_NE(load(NativeTextureWriter::write(valid, {level}), "valid.btex"), nullptr);

	// 8 bits per pixel for a 16-bit type: the file holds the 16 bytes its header claims for the 4 x 4 level,
	// while OpenGL reads 32 for it.
	NativeTextureHeader narrow = valid;
	narrow.bitsPerPixel = 8;
	EXPECT_EQ(load(NativeTextureWriter::write(narrow, {std::vector<uint8_t>(16, 0x55)}), "narrow.btex"), nullptr);
}

TEST(NativeTextureLevelSizes, CompressedLevelsCountWholeBlocksAndAtLeastTwoASide)
{
	// A 256 x 256 PVRTC file of 4 bits per pixel (4 x 4 blocks of 16): (256 / 4)^2 x 16 x 4 / 8 bytes at
	// the base, a quarter at each level down to 8 x 8, where 2 x 2 blocks remain the least.
	const u64 fourBit[] = {32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
	for (u32 level = 0, side = 256; level < 9; ++level, side = side > 1 ? side / 2 : 1)
		EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x19, side, side, 4), fourBit[level]) << "level " << level;
	// 2 bits per pixel, 8 x 4 blocks of 32: max(128 / 8, 2) x max(32 / 4, 2) x 32 x 2 / 8.
	EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x18, 128, 32, 2), 1024u);
	EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x18, 4, 64, 2), 2u * 16 * 32 * 2 / 8);
	// Uncompressed: texels times bits.
	EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x12, 5, 3, 32), 60u);
	EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x14, 8, 8, 16), 0u);
}

TEST(NativeTextureLevelSizes, SizesBeyond32BitsDoNotWrap)
{
	// 16384 x 16384 texels of 16 bits are 2^32 bits before the division by 8, 0 in 32-bit arithmetic: a
	// reader counting so would take an empty file for the whole level and upload from past its end.
	EXPECT_EQ(video::CCommonGLTexture::nativeLevelSize(0x13, 16384, 16384, 16), u64(1) << 29);
	// Sides a header can claim when the implementation's limit is not known: more than any file holds.
	EXPECT_GT(video::CCommonGLTexture::nativeLevelSize(0x12, 0xFFFFFFFFu, 0xFFFFFFFFu, 32), u64(1) << 62);
	EXPECT_GT(video::CCommonGLTexture::nativeLevelSize(0x18, 0xFFFFFFFFu, 0xFFFFFFFFu, 32), u64(1) << 62);
}

} // namespace
} // namespace test
} // namespace zaz
