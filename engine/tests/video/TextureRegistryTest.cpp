// The texture registry: case-blind look-ups, loading on demand, the native path by content, renames,
// removal by reference and the sorted order.
#include "CNullDriver.h"
#include "FakeTexture.h"
#include "ImageTestSupport.h"
#include "../LogCapture.h"
#include "fixtures/ImageFileWriter.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
//! A null driver that makes textures, marking those made from native texture files.
class TexturingDriver : public video::CNullDriver
{
public:
	explicit TexturingDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(4, 4)) {}

	// Counts the call before it decides on refusal, so a test can tell an image that reached the
	// driver from one that never decoded. The new texture's first reference passes to the caller.
	video::ITexture* createDeviceDependentTexture(video::IImage*, const c8* name) override
	{
		++ImageTextures;
		return RefuseImages ? nullptr : new FakeTexture(name);
	}
	// Never opens the file: the tests only ask which of the two paths the registry chose.
	video::ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8* name, bool) override
	{
		++NativeTextures;
		return new FakeTexture(name);
	}

	int ImageTextures = 0;
	int NativeTextures = 0;
	bool RefuseImages = false;
};

// GoogleTest builds a new fixture for every test, so each starts with an empty registry, zeroed
// counters and its own folder.
class TextureRegistry : public ::testing::Test
{
protected:
	TextureRegistry() : FileSystem(io::createFileSystem()), Driver(new TexturingDriver(FileSystem)) {}
	~TextureRegistry() override
	{
		// The driver goes before the file system it was built on, and the folder, a member, is
		// destroyed only after this body.
		Driver->drop();
		FileSystem->drop();
	}

	std::string bitmapFile(const std::string& name)
	{
		fixtures::ImageFileWriter::Bmp bmp;
		bmp.width = 1;
		bmp.height = 1;
		bmp.data = {1, 2, 3, 0};
		const std::vector<u8> bytes = fixtures::ImageFileWriter::bmp(bmp).take();
		writeWholeFile(Folder / name, std::string(bytes.begin(), bytes.end()));
		return Folder / name;
	}

	// Members are initialised in the order declared here, and Driver's initialiser uses
	// FileSystem, so FileSystem must stay above it.
	ScratchFolder Folder;
	io::IFileSystem* FileSystem;
	TexturingDriver* Driver;
};

TEST_F(TextureRegistry, NamesAreFoundWhateverTheirCase)
{
	const std::string path = bitmapFile("Road.BMP");
	video::ITexture* first = Driver->getTexture(path.c_str());
	ASSERT_NE(first, nullptr);
	std::string upper(path);
	for (char& c : upper)
		c = static_cast<char>(toupper(c));
	// Looking up by name opens no file, so the upper-case path works even where the disk tells
	// case apart. The repeated getTexture() must find the entry too, which is why only one texture
	// was made.
	EXPECT_EQ(Driver->findTexture(upper.c_str()), first);
	EXPECT_EQ(Driver->getTexture(path.c_str()), first);
	EXPECT_EQ(Driver->getTextureCount(), 1u);
	EXPECT_EQ(Driver->ImageTextures, 1);
	EXPECT_EQ(first->getReferenceCount(), 1) << "the registry holds the only reference";
}

// A failed load leaves no entry behind, so the second request tries the file again and logs a
// second warning.
TEST_F(TextureRegistry, MissingFilesAreLoggedOnEveryRequest)
{
	LogCapture log;
	const std::string missing = Folder / "missing.tga";
	EXPECT_EQ(Driver->getTexture(missing.c_str()), nullptr);
	EXPECT_EQ(Driver->getTexture(missing.c_str()), nullptr);
	ASSERT_EQ(log.Lines.size(), 2u);
	EXPECT_EQ(log.Lines[1], "Could not open file of texture: " + missing);
	EXPECT_EQ(log.Levels[1], ELL_WARNING);
}

TEST_F(TextureRegistry, FilesThatNoLoaderReadsGiveNoTextureAndNoSuccessLine)
{
	writeWholeFile(Folder / "garbage.png", "this is no image at all");
	LogCapture log;
	EXPECT_EQ(Driver->getTexture((Folder / "garbage.png").c_str()), nullptr);
	EXPECT_EQ(Driver->ImageTextures, 0);
	// A loader may log lines of its own about the bad data, so all lines are searched for a false
	// success and only the last one is compared exactly.
	for (const std::string& line : log.Lines)
		EXPECT_EQ(line.find("Loaded texture"), std::string::npos);
	EXPECT_EQ(log.Lines.back(), "Could not load texture: " + (Folder / "garbage.png"));
}

TEST_F(TextureRegistry, AnImageTheDriverMakesNoTextureOfEndsInTheLoadError)
{
	const std::string path = bitmapFile("refused.bmp");
	Driver->RefuseImages = true;
	LogCapture log;
	EXPECT_EQ(Driver->getTexture(path.c_str()), nullptr);
	// One call shows that the file decoded and reached the driver, so the failure comes from the
	// refusal and not from the loader.
	EXPECT_EQ(Driver->ImageTextures, 1);
	// The loading step reports its image as loaded whatever the driver made of it; the registry then
	// reports that no texture came of it.
	ASSERT_GE(log.Lines.size(), 2u);
	EXPECT_EQ(log.Lines[log.Lines.size() - 2], "Loaded texture: " + path);
	EXPECT_EQ(log.Lines.back(), "Could not load texture: " + path);
	EXPECT_EQ(log.Levels.back(), ELL_ERROR);
	EXPECT_EQ(Driver->getTextureCount(), 0u);
}

TEST_F(TextureRegistry, NativeHeaderGoesToTheNativePathWhateverTheExtension)
{
	// The length is passed because the header contains a zero byte: without it the string would
	// end after "BTEXpvr", 7 of the 12 bytes. The .png name must not send the file to the image
	// loaders.
	writeWholeFile(Folder / "native.png", std::string("BTEXpvr\0rest", 12));
	EXPECT_NE(Driver->getTexture((Folder / "native.png").c_str()), nullptr);
	EXPECT_EQ(Driver->NativeTextures, 1);
	EXPECT_EQ(Driver->ImageTextures, 0);

	io::IReadFile* file = io::createReadFile(bitmapFile("plain.bmp").c_str());
	LogCapture log;
	EXPECT_NE(Driver->getTexture(file, false), nullptr);
	EXPECT_EQ(Driver->ImageTextures, 1);
	EXPECT_EQ(log.Lines.back(), "Loaded texture: " + (Folder / "plain.bmp"));
	// A second request with the same open file returns the texture registered under its name. The
	// file still belongs to the test, which drops it.
	EXPECT_EQ(Driver->getTexture(file, false), Driver->findTexture(file->getFileName()));
	file->drop();
}

TEST_F(TextureRegistry, RenamedTexturesAreFoundUnderTheirNewName)
{
	FakeTexture* a = new FakeTexture("a");
	FakeTexture* m = new FakeTexture("m");
	Driver->addTexture(a);
	Driver->addTexture(m);
	// The new name moves the texture from the front of the list to the back, so a rename has to
	// restore the order as well as change the name. It is lowered like any other name, and the old
	// one is forgotten.
	Driver->renameTexture(a, "Z_Last");
	EXPECT_EQ(Driver->findTexture("z_last"), a);
	EXPECT_EQ(Driver->findTexture("Z_LAST"), a);
	EXPECT_EQ(Driver->findTexture("a"), nullptr);
	EXPECT_EQ(Driver->getTextureByIndex(0), m);
	EXPECT_EQ(Driver->getTextureByIndex(1), a);
	EXPECT_EQ(Driver->getTextureByIndex(2), nullptr);
	a->drop();
	m->drop();
}

TEST_F(TextureRegistry, RemovalDropsOneReferencePerEntry)
{
	FakeTexture* twice = new FakeTexture("twice");
	Driver->addTexture(twice);
	Driver->addTexture(twice);
	// One reference is the test's own from `new`, and each of the two entries adds one. A single
	// removal takes out both entries and drops both references, which leaves the test's, so the
	// count can still be read afterwards.
	EXPECT_EQ(twice->getReferenceCount(), 3);
	Driver->removeTexture(twice);
	EXPECT_EQ(twice->getReferenceCount(), 1);
	EXPECT_EQ(Driver->getTextureCount(), 0u);
	// Null is ignored by both calls; the cast picks the overload that takes a texture.
	Driver->removeTexture(nullptr);
	Driver->addTexture(static_cast<video::ITexture*>(nullptr));
	twice->drop();
}

TEST_F(TextureRegistry, RegistrationKeepsTheListSorted)
{
	const char* names[] = {"delta", "alpha", "echo", "charlie", "bravo", "alpha"};
	for (const char* name : names)
	{
		FakeTexture* texture = new FakeTexture(name);
		Driver->addTexture(texture);
		// Gives up the creating reference, so the registry is the only owner and
		// removeAllTextures() ends the textures.
		texture->drop();
	}
	// Both textures named "alpha" are kept: registering does not merge equal names. The order
	// check below therefore asks only that no name is less than the one before it.
	ASSERT_EQ(Driver->getTextureCount(), 6u);
	for (u32 i = 1; i < Driver->getTextureCount(); ++i)
		EXPECT_FALSE(Driver->getTextureByIndex(i)->getName() < Driver->getTextureByIndex(i - 1)->getName());
	EXPECT_NE(Driver->findTexture("charlie"), nullptr);
	Driver->removeAllTextures();
	EXPECT_EQ(Driver->getTextureCount(), 0u);
}

TEST_F(TextureRegistry, EmptyTexturesNeedANameAndBelongToTheRegistry)
{
	EXPECT_EQ(Driver->addTexture(core::dimension2d<s32>(8, 8), nullptr), nullptr);
	video::ITexture* texture = Driver->addTexture(core::dimension2d<s32>(8, 8), "Blank", video::ECF_A1R5G5B5);
	ASSERT_NE(texture, nullptr);
	// The registry holds the single reference, so the test must not drop the texture. The image
	// further down is different: it stays the caller's and is dropped here.
	EXPECT_EQ(texture->getReferenceCount(), 1);
	EXPECT_EQ(Driver->findTexture("blank"), texture);

	video::IImage* image = Driver->createImage(video::ECF_R8G8B8, core::dimension2d<s32>(2, 2));
	video::ITexture* fromImage = Driver->addTexture("From Image", image);
	ASSERT_NE(fromImage, nullptr);
	EXPECT_EQ(fromImage->getReferenceCount(), 1);
	EXPECT_EQ(Driver->addTexture(static_cast<const c8*>(nullptr), image), nullptr);
	image->drop();
}
} // namespace
} // namespace test
} // namespace zaz
