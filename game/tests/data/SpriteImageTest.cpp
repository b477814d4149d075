// Sprite loading: the image found beside the sprite file in extension order, missing and damaged files,
// reading from a stream, and the texture given back to the driver.
#include "data/ASprite.h"

#include "data/SpriteTestSupport.h"
#include "support/Python.h"

#include <map>
#include <set>

namespace
{
//! A 1 x 1 PNG made by python3's zlib and struct.
std::vector<uint8_t> pngImage()
{
	// A chunk's length counts its data alone, while its CRC also covers the four-letter kind. The
	// single row is a filter byte 0 followed by one red RGB pixel. Output goes through
	// sys.stdout.buffer because the bytes are not text.
	const std::string png = pythonOutput(
		"import struct, sys, zlib\n"
		"def chunk(kind, data):\n"
		"    body = kind + data\n"
		"    return struct.pack(\">I\", len(data)) + body + struct.pack(\">I\", zlib.crc32(body) & 0xFFFFFFFF)\n"
		"ihdr = struct.pack(\">IIBBBBB\", 1, 1, 8, 2, 0, 0, 0)\n"
		"idat = zlib.compress(bytes([0, 255, 0, 0]))\n"
		"sys.stdout.buffer.write(b\"\\x89PNG\\r\\n\\x1a\\n\" + chunk(b\"IHDR\", ihdr) + chunk(b\"IDAT\", idat)"
		" + chunk(b\"IEND\", b\"\"))\n");
	return std::vector<uint8_t>(png.begin(), png.end());
}

std::vector<uint8_t> bmpImage()
{
	fixtures::ImageFileWriter::Bmp bmp;
	bmp.width = 1;
	bmp.height = 1;
	// BMP rows take a multiple of four bytes, so even a single pixel needs four.
	bmp.data = {1, 2, 3, 0};
	return fixtures::ImageFileWriter::bmp(bmp).take();
}

std::vector<uint8_t> psdImage()
{
	fixtures::ImageFileWriter::Psd psd;
	psd.width = 1;
	psd.height = 1;
	// PSD keeps its channels apart, hence three planes of one byte each for one pixel.
	psd.planes = {{1}, {2}, {3}};
	return fixtures::ImageFileWriter::psd(psd).take();
}

class SpriteImage : public SpriteFolder
{
protected:
	//! Names of the textures the driver holds.
	std::set<std::string> textures() const
	{
		std::set<std::string> names;
		for (zaz::u32 i = 0; i < driver->getTextureCount(); ++i)
			names.insert(driver->getTextureByIndex(i)->getName().c_str());
		return names;
	}
};
} // namespace

TEST_F(SpriteImage, TheFirstImageFoundInExtensionOrderIsTaken)
{
	const std::map<std::string, std::vector<uint8_t>> images = {
		{"bmp", bmpImage()}, {"png", pngImage()}, {"tga", tgaImage()}, {"psd", psdImage()}};
	// Stops here if python3 gave nothing, as an empty PNG would make the cases below fail for a
	// misleading reason.
	ASSERT_FALSE(images.at("png").empty()) << "python3 made no PNG";
	const struct
	{
		std::string sprite;
		// The first four cases drop the leading extension one at a time, which proves the order
		// bmp, png, tga, psd. Each case has its own stem, because files from earlier cases stay in
		// the folder.
		std::vector<std::string> images;
		const char* taken;
	} cases[] = {
		{"./a.bsprite", {"bmp", "png", "tga", "psd"}, "./a.bmp"},
		{"./b.bsprite", {"png", "tga", "psd"}, "./b.png"},
		{"./c.bsprite", {"tga", "psd"}, "./c.tga"},
		{"./d.bsprite", {"psd"}, "./d.psd"},
		{"e.x.bsprite", {"tga", "x.tga"}, "e.tga"},
		{"sub/f.bsprite", {"tga"}, "sub/f.tga"},
	};
	for (const auto& c : cases)
	{
		// The search starts at 1 to skip the dot of "./": "./a.bsprite" gives "./a.", and
		// "e.x.bsprite" gives "e.". The latter case then has both e.tga and e.x.tga on disk, and
		// e.tga must win.
		const std::string stem = c.sprite.substr(0, c.sprite.find('.', 1) + 1);
		app.write(c.sprite, sampleSprite().bytes());
		// The last three letters pick the contents, so "x.tga" is written with the TGA bytes.
		for (const std::string& extension : c.images)
			app.write(stem + extension, images.at(extension.substr(extension.size() - 3)));
		{
			// The inner scope destroys the sprite before the check that the driver holds no
			// texture any more.
			ASprite sprite(c.sprite.c_str(), files, driver);
			EXPECT_EQ(textures(), std::set<std::string>{c.taken}) << c.sprite;
			driver->draws.clear();
			sprite.PaintModule(0, 0, 0, 0);
			ASSERT_EQ(driver->draws.size(), 1u) << c.sprite;
			EXPECT_EQ(driver->draws[0].texture, c.taken);
		}
		EXPECT_TRUE(textures().empty()) << c.sprite << ": the texture goes with the sprite";
	}
}

TEST_F(SpriteImage, MissingOrDamagedFilesLeaveAnEmptySpriteWithAnErrorLine)
{
	std::vector<uint8_t> damaged = sampleSprite().bytes();
	// One missing byte at the end is enough for the file to be refused.
	damaged.resize(damaged.size() - 1);
	app.write("damaged.bsprite", damaged);
	// A usable image lies beside the damaged sprite, so the empty texture list below shows that it
	// was not even loaded.
	app.write("damaged.tga", tgaImage());
	for (const char* name : {"./missing.bsprite", "./damaged.bsprite"})
	{
		testing::internal::CaptureStderr();
		ASprite sprite(name, files, driver);
		const std::string errors = testing::internal::GetCapturedStderr();
		EXPECT_NE(errors.find("ERROR: "), std::string::npos) << name;
		EXPECT_NE(errors.find(name), std::string::npos) << errors;
		EXPECT_EQ(sprite.GetAnimIdx("walk"), -1) << name;
		EXPECT_EQ(sprite.GetAnimDuration(0), 0) << name;
		EXPECT_EQ(sprite.GetAFrame(0, 0), -1) << name;
		// Painting without data must simply return.
		sprite.PaintFrame(0, 0, 0, 0);
	}
	EXPECT_TRUE(textures().empty()) << "no image is looked for without sprite data";
	EXPECT_TRUE(driver->draws.empty());
}

TEST_F(SpriteImage, ASpriteWithoutAnImageAnswersQueriesAndPaintsNothing)
{
	app.write("bare.bsprite", sampleSprite().bytes());
	testing::internal::CaptureStderr();
	ASprite sprite("./bare.bsprite", files, driver);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("No image for sprite file: ./bare.bsprite"), std::string::npos);
	EXPECT_EQ(sprite.GetAnimIdx("walk"), 0);
	// The two animation frames last 3 and 5 ticks.
	EXPECT_EQ(sprite.GetAnimDuration(0), 8);
	// Frame 1 does contain modules, so the lack of draws comes from the lack of an image.
	sprite.PaintFrame(1, 0, 0, 0);
	EXPECT_TRUE(driver->draws.empty());
}

TEST_F(SpriteImage, TwoSpritesOfOneFileShareTheTextureSafely)
{
	writeHero();
	// On the heap, so that it can be destroyed while the second sprite is still in use.
	ASprite* first = new ASprite("./hero.bsprite", files, driver);
	ASprite second("./hero.bsprite", files, driver);
	// Both sprites ask for the same image name, and the driver keeps one texture for it.
	EXPECT_EQ(textures().size(), 1u);
	delete first;
	EXPECT_TRUE(textures().empty()) << "the first sprite took the texture out of the driver";
	second.PaintModule(0, 0, 0, 0);
	ASSERT_EQ(driver->draws.size(), 1u);
	EXPECT_EQ(driver->draws[0].texture, "./hero.tga") << "the second still holds the texture";

	// Afterwards the sprite answers like an empty one: "body" was frame 1 and is now -1. The draw
	// count stays at 1 because the list was not cleared.
	second._erasePtr();
	EXPECT_EQ(second.GetFrameIdx("body"), -1);
	second.PaintModule(0, 0, 0, 0);
	EXPECT_EQ(driver->draws.size(), 1u);
}

TEST_F(SpriteImage, AStreamIsReadWholeAndLeftWhereItWas)
{
	writeHero();
	IFileStream* stream = files.openResource("./hero.bsprite");
	ASSERT_NE(stream, nullptr);
	// Any position other than the start would do: the constructor has to read from the beginning
	// and then put the stream back.
	stream->seek(7);
	ASprite sprite(stream);
	EXPECT_EQ(stream->tell(), 7u);
	// Closed before the queries, so the sprite has to live on its own data and not on the stream.
	files.closeFile(stream);
	EXPECT_EQ(sprite.GetFrameIdx("body"), 1);
	EXPECT_EQ(sprite.GetAnimDuration(0), 8);

	ASprite copy(sprite);
	EXPECT_EQ(copy.GetAnimIdx("walk"), 0) << "a copy shares the data";

	// The cast selects the stream constructor; a null stream gives an empty sprite.
	ASprite none(static_cast<IFileStream*>(nullptr));
	EXPECT_EQ(none.GetAnimIdx("walk"), -1);
}
