// The null driver: image loading in two passes, safe image writing, frame statistics on an injected clock,
// options, material renderers, lights, hardware-buffer ageing, video modes and shader refusals.
#include "CFPSCounter.h"
#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CNullMaterialRenderer.h"
#include "CVideoModeList.h"
#include "CZazFactory.h"
#include "ImageTestSupport.h"
#include "osTimer.h"
#include "../LogCapture.h"
#include "fixtures/ImageFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace zaz
{
namespace test
{
namespace
{
using video::CNullDriver;

class NullDriver : public ::testing::Test
{
protected:
	// FileSystem is created first because the driver is built on it. The cast from the interface
	// gives the tests access to members that only CNullDriver has.
	NullDriver()
	    : FileSystem(io::createFileSystem()),
	      Driver(static_cast<CNullDriver*>(video::createNullDriver(FileSystem, core::dimension2d<s32>(480, 320))))
	{
	}
	~NullDriver() override
	{
		// The driver goes before the file system it was given, the reverse of the order of
		// creation.
		Driver->drop();
		FileSystem->drop();
	}

	// Members are initialised in the order of declaration, so FileSystem has to stay above Driver.
	io::IFileSystem* FileSystem;
	CNullDriver* Driver;
	ScratchFolder Folder;
};

std::string smallBitmap()
{
	fixtures::ImageFileWriter::Bmp bmp;
	bmp.width = 1;
	bmp.height = 1;
	// BMP stores blue, green, red, so this pixel reads back as red 0x10, green 0x20, blue 0x30.
	// The fourth byte brings the row to the multiple of four that the format requires.
	bmp.data = {0x30, 0x20, 0x10, 0};
	const std::vector<u8> bytes = fixtures::ImageFileWriter::bmp(bmp).take();
	return std::string(bytes.begin(), bytes.end());
}

TEST_F(NullDriver, FileWithTheWrongExtensionLoadsOnTheSecondPass)
{
	writeWholeFile(Folder / "really-a-bitmap.png", smallBitmap());
	LogCapture log;
	video::IImage* image = Driver->createImageFromFile((Folder / "really-a-bitmap.png").c_str());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getPixel(0, 0), video::SColor(255, 0x10, 0x20, 0x30));
	// The refusal is searched for in the whole log, since other lines may follow it.
	bool pngRefused = false;
	for (const std::string& line : log.Lines)
		pngRefused |= line.find("not really a png") != std::string::npos;
	EXPECT_TRUE(pngRefused) << "the PNG loader is tried first, by extension";
	image->drop();

	EXPECT_EQ(Driver->createImageFromFile((Folder / "missing.bmp").c_str()), nullptr);
	EXPECT_EQ(log.Lines.back(), "Could not open file of image: " + (Folder / "missing.bmp"));
	// The cast selects the overload that takes a name; a bare nullptr would fit the one taking an
	// open file as well.
	EXPECT_EQ(Driver->createImageFromFile(static_cast<const c8*>(nullptr)), nullptr);
}

// Calling back() on an empty vector is undefined, so a call that logged nothing gives an empty
// string and a readable test failure.
std::string lastLine(const LogCapture& log) { return log.Lines.empty() ? "" : log.Lines.back(); }

TEST_F(NullDriver, ADriverMadeWithoutAFileSystemFindsNoFileByName)
{
	// The file really exists, so the failures below come from the absent file system and not from
	// a wrong path.
	writeWholeFile(Folder / "plain.bmp", smallBitmap());
	video::IVideoDriver* bare = video::createNullDriver(nullptr, core::dimension2d<s32>(8, 8));
	CNullDriver* driver = static_cast<CNullDriver*>(bare);
	EXPECT_EQ(driver->getFileSystem(), nullptr);
	LogCapture log;
	EXPECT_EQ(bare->createImageFromFile((Folder / "plain.bmp").c_str()), nullptr);
	EXPECT_EQ(lastLine(log), "Could not open file of image: " + (Folder / "plain.bmp"));
	EXPECT_EQ(bare->getTexture((Folder / "plain.bmp").c_str()), nullptr);
	EXPECT_EQ(lastLine(log), "Could not open file of texture: " + (Folder / "plain.bmp"));
	EXPECT_EQ(driver->addShaderMaterialFromFiles(
	              (Folder / "plain.bmp").c_str(), static_cast<const c8*>(nullptr), nullptr, video::EMT_SOLID, 0),
	          -1);
	EXPECT_EQ(lastLine(log), "Could not open vertex shader program file: " + (Folder / "plain.bmp"));
	// What needs no file still works: an image made in memory, and one read from an open file.
	video::IImage* shot = bare->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	// Writing by name needs the file system as well: the call reports false, and no file may
	// appear on disk.
	EXPECT_FALSE(bare->writeImageToFile(shot, (Folder / "shot.bmp").c_str()));
	EXPECT_FALSE(std::ifstream(Folder / "shot.bmp").good());
	shot->drop();
	// This free function opens the file without the driver's help, and decoding then works from
	// the open file alone.
	io::IReadFile* file = io::createReadFile((Folder / "plain.bmp").c_str());
	ASSERT_NE(file, nullptr);
	video::IImage* image = bare->createImageFromFile(file);
	// The file is released before the pixel is read, so the image must not depend on it once
	// loading is done.
	file->drop();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getPixel(0, 0), video::SColor(255, 0x10, 0x20, 0x30));
	image->drop();
	bare->drop();
}

//! A writer for ".fail" names that writes some bytes and then reports failure.
class FailingWriter : public video::IImageWriter
{
public:
	// The match is anywhere in the name and not just at its end, so "keep.fail.part" would be
	// accepted too.
	bool isAWriteableFileExtension(const c8* name) const override { return strstr(name, ".fail") != nullptr; }
	bool writeImage(io::IWriteFile* file, video::IImage*, u32) const override
	{
		// Some bytes are written before the failure, so a driver that wrote straight into the
		// target would visibly damage it.
		file->write("partial", 7);
		return false;
	}
};

TEST_F(NullDriver, ImagesAreWrittenWholeOrNotAtAll)
{
	video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 2));
	EXPECT_TRUE(Driver->writeImageToFile(image, (Folder / "shot.png").c_str()));
	EXPECT_TRUE(std::filesystem::exists(Folder / "shot.png"));
	// Output goes to a name ending in ".part" first, and nothing under that name may remain after
	// success.
	EXPECT_FALSE(std::filesystem::exists(Folder / "shot.png.part"));

	// No writer accepts this extension, so the call fails without leaving an empty file behind.
	EXPECT_FALSE(Driver->writeImageToFile(image, (Folder / "shot.unknown").c_str()));
	EXPECT_FALSE(std::filesystem::exists(Folder / "shot.unknown"));

	FailingWriter* writer = new FailingWriter();
	Driver->addExternalImageWriter(writer);
	// The driver keeps its own reference to the writer, so the test can give up its one at once.
	writer->drop();
	writeWholeFile(Folder / "keep.fail", "earlier content");
	EXPECT_FALSE(Driver->writeImageToFile(image, (Folder / "keep.fail").c_str()));
	// The earlier content must survive, as the seven bytes of the failed attempt went to the
	// temporary file, which is removed.
	EXPECT_EQ(readWholeFile(Folder / "keep.fail"), "earlier content");
	EXPECT_FALSE(std::filesystem::exists(Folder / "keep.fail.part"));
	image->drop();
}

// The clock is a plain function without arguments, so the time it reports lives beside it and the
// test moves it by hand.
u32 FakeNow = 0;
u32 fakeClock() { return FakeNow; }

TEST_F(NullDriver, FrameCounterFollowsTheInjectedClock)
{
	// The time source is shared by the whole process, so the previous one is kept and put back at
	// the end; otherwise later tests would run on a stopped clock.
	const os::Timer::RealTimeSource previous = os::Timer::setRealTimeSource(fakeClock);
	// Frames every 33 ms: the 47th, at 1518 ms, is the first past the 1.5 s window.
	for (int frame = 0; frame < 47; ++frame)
	{
		FakeNow = static_cast<u32>(frame) * 33;
		Driver->beginScene();
		Driver->drawVertexPrimitiveList(nullptr, nullptr, 0, 0, 10, video::EVT_STANDARD, scene::EPT_TRIANGLES,
		                                video::EIT_16BIT, nullptr);
		Driver->endScene();
		// Until the first window closes, the counter reports its starting value of 60, whatever
		// the real rate is.
		if (FakeNow <= 1499)
		{
			EXPECT_EQ(Driver->getFPS(), 60) << "at " << FakeNow;
		}
	}
	EXPECT_EQ(Driver->getFPS(), 31); // ceil(47 x 1000 / 1518)
	// Mode 0 gives the last frame's 10 primitives, mode 1 the rate, 470 x 1000 / 1518 = 309.6
	// rounded up to 310, and mode 2 the total, 47 x 10 = 470.
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(0), 10u);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(1), 310u);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(2), 470u);
	// Draw calls are counted for one frame and not summed: 47 frames with one call each still give
	// 1.
	EXPECT_EQ(Driver->getDrawCallCount(), 1u);
	os::Timer::setRealTimeSource(previous);
}

TEST(FPSCounter, RatesAreCeilingsOverTheWindow)
{
	video::CFPSCounter counter;
	counter.registerFrame(1000, 5, 1, 2, 3);
	EXPECT_EQ(counter.getFPS(), 60);
	// The window is measured from time 0 and not from the first frame: 1500 ms closes it, though
	// the frames are only 500 ms apart. The rate is 2 x 1000 / 1500 = 1.33, rounded up to 2.
	counter.registerFrame(1500, 5, 1, 2, 3);
	EXPECT_EQ(counter.getFPS(), 2); // 2 frames over 1500 ms
	// Ten primitives over the same window give 10 x 1000 / 1500 = 6.67, rounded up to 7.
	EXPECT_EQ(counter.getPrimitiveAverage(), 7u);
	// Bindings are those of the latest frame, so two frames of 3 give 3 and not 6.
	EXPECT_EQ(counter.getTextureBindings(), 3u);
	// This frame is only 500 ms into the next window, so the rate stays at 2, while the total
	// grows at once to 5 + 5 + 1 = 11.
	counter.registerFrame(2000, 1, 1, 2, 3);
	EXPECT_EQ(counter.getFPS(), 2);
	EXPECT_EQ(counter.getPrimitiveTotal(), 11u);
}

TEST_F(NullDriver, OptionsKeepOneTextureFormatChoice)
{
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT | video::EVDO_CREATE_TEXTURE_MIPMAPS));
	// The texture format flags exclude each other: setting 16 bit clears 32 bit. The mipmap flag
	// is not a format and has to stay set.
	Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, true);
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT));
	EXPECT_FALSE(Driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT));
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS));
	// Switching on an option that is no texture format must leave the format choice alone.
	Driver->setOption(video::EVDO_BATCHING, true);
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT));
	EXPECT_TRUE(Driver->getOption(video::EVDO_BATCHING | video::EVDO_RETAIN_BATCH_ON_MISS));
	// Flags can be combined, so a single call switches off both options.
	Driver->setOption(video::EVDO_BATCHING | video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	EXPECT_FALSE(Driver->getOption(video::EVDO_BATCHING | video::EVDO_CREATE_TEXTURE_MIPMAPS));

	// Feature numbers past the switches are ignored rather than written past them.
	Driver->disableFeature(static_cast<video::E_VIDEO_DRIVER_FEATURE>(24));
	// The two calls probe both ends of the range: a number past the last switch and one below
	// zero.
	Driver->disableFeature(static_cast<video::E_VIDEO_DRIVER_FEATURE>(-1));
	EXPECT_FALSE(Driver->queryFeature(video::EVDF_RENDER_TO_TARGET));
}

TEST_F(NullDriver, MaterialRenderersCoverTheBuiltInTypesAndKeepTheirNames)
{
	ASSERT_EQ(Driver->getMaterialRendererCount(), u32(video::EMT_COUNT));
	EXPECT_STREQ(Driver->getMaterialRendererName(video::EMT_TRANSPARENT_ADD_COLOR), "trans_add");
	// The count is one past the last valid index, so both lookups answer null there.
	EXPECT_EQ(Driver->getMaterialRenderer(Driver->getMaterialRendererCount()), nullptr);
	EXPECT_EQ(Driver->getMaterialRendererName(Driver->getMaterialRendererCount()), nullptr);
	EXPECT_EQ(Driver->addMaterialRenderer(nullptr), -1);

	video::CNullMaterialRenderer* renderer = new video::CNullMaterialRenderer();
	// The return value is the material type to use from then on. The built-in renderers take 0 to
	// 26, so the first added one gets 27; the refused null took no slot.
	EXPECT_EQ(Driver->addMaterialRenderer(renderer), 27);
	// One reference is the test's and one the driver's. After the drop below, the driver alone
	// keeps the renderer alive.
	EXPECT_EQ(renderer->getReferenceCount(), 2);
	renderer->drop();
	// A renderer added without a name reports an empty string, unlike an index out of range, which
	// gives null.
	EXPECT_STREQ(Driver->getMaterialRendererName(27), "");
	Driver->setMaterialRendererName(27, "glow");
	EXPECT_STREQ(Driver->getMaterialRendererName(27), "glow");
	// Index 26 is the last built-in renderer, and built-in names cannot be changed; the call is
	// ignored.
	Driver->setMaterialRendererName(26, "renamed");
	EXPECT_STRNE(Driver->getMaterialRendererName(26), "renamed");
	// An index past the end must be ignored without a crash.
	Driver->setMaterialRendererName(28, "past the end");
}

TEST_F(NullDriver, LightsViewportAndPrimitiveLimit)
{
	video::SLight light;
	light.Radius = 7.f;
	Driver->addDynamicLight(light);
	ASSERT_EQ(Driver->getDynamicLightCount(), 1u);
	EXPECT_EQ(Driver->getDynamicLight(0)->Radius, 7.f);
	EXPECT_EQ(Driver->getDynamicLight(1), nullptr);
	Driver->deleteAllDynamicLights();
	EXPECT_EQ(Driver->getDynamicLightCount(), 0u);

	// The viewport covered the whole 480 x 320 screen before the call, so it grows along with the
	// screen.
	Driver->OnResize(core::dimension2d<s32>(800, 600));
	EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 800, 600));
	// The null driver sets no limit, so even the largest u32 passes.
	EXPECT_TRUE(Driver->checkPrimitiveCount(0xFFFFFFFF));

	LogCapture log;
	Driver->printVersion();
	EXPECT_EQ(log.Lines.back(), "Using renderer: Dazizido NullDevice");
}

TEST(NullDriverViewport, ResizeKeepsAViewportSmallerThanTheScreen)
{
	// Deriving from the driver lets the test set the ViewPort member directly, to something
	// smaller than the screen.
	class SmallViewport : public CNullDriver
	{
	public:
		SmallViewport() : CNullDriver(nullptr, core::dimension2d<s32>(480, 320))
		{
			ViewPort = core::rect<s32>(0, 0, 100, 100);
		}
	};
	SmallViewport* driver = new SmallViewport();
	// The viewport differs from the old full screen, so it is taken as a deliberate choice and
	// kept; only the screen size changes.
	driver->OnResize(core::dimension2d<s32>(800, 600));
	EXPECT_EQ(driver->getViewPort(), core::rect<s32>(0, 0, 100, 100));
	EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(800, 600));
	driver->drop();
}

//! A driver that makes hardware links, as a real driver does, and counts what is drawn through them.
class LinkingDriver : public CNullDriver
{
public:
	LinkingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(4, 4)) {}
	// The link must go into HWBufferMap, because looking it up, ageing it and removing it all work
	// through that map.
	SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
	{
		SHWBufferLink* link = new SHWBufferLink(mb);
		HWBufferMap.insert(mb, link);
		return link;
	}
	void drawHardwareBuffer(SHWBufferLink* link) override
	{
		// Setting the age back to zero on each draw is what keeps a used link from expiring.
		link->LastUsed = 0;
		++LinkedDraws;
	}
	u32 linkCount() const { return HWBufferMap.size(); }
	int LinkedDraws = 0;
};

TEST(NullDriverHardwareBuffers, LinksAgeEachFrameAndExpire)
{
	LinkingDriver* driver = new LinkingDriver();
	scene::CMeshBuffer<video::S3DVertex>* kept = new scene::CMeshBuffer<video::S3DVertex>();
	scene::CMeshBuffer<video::S3DVertex>* idle = new scene::CMeshBuffer<video::S3DVertex>();
	// The links are walked in the order of their mesh buffers' addresses: the kept one comes first.
	if (idle < kept)
		std::swap(kept, idle);
	// This buffer gets no mapping hint, so drawing it must not create a link.
	scene::CMeshBuffer<video::S3DVertex>* plain = new scene::CMeshBuffer<video::S3DVertex>();
	kept->setHardwareMappingHint(scene::EHM_STATIC);
	idle->setHardwareMappingHint(scene::EHM_STATIC);

	driver->drawMeshBuffer(plain);
	EXPECT_EQ(driver->getBufferLink(plain), nullptr);
	// The first draw of a hinted buffer creates its link and also draws through it, hence two
	// links and two draws.
	driver->drawMeshBuffer(idle);
	driver->drawMeshBuffer(kept);
	EXPECT_EQ(driver->linkCount(), 2u);
	EXPECT_EQ(driver->LinkedDraws, 2);

	// Each pass adds one to the age. At exactly the maximum age a link still exists; it expires
	// only beyond that.
	for (u32 frame = 0; frame < CNullDriver::HardwareBufferMaxAge; ++frame)
		driver->updateAllHardwareBuffers();
	EXPECT_EQ(driver->getBufferLink(kept)->LastUsed, CNullDriver::HardwareBufferMaxAge);
	// Drawing resets the kept link to 0 while the idle one stays at the limit, so the next pass
	// pushes just the idle one over it.
	driver->drawMeshBuffer(kept);
	driver->updateAllHardwareBuffers();
	// The idle link expired; deleting it started the walk again, so the kept link before it was aged twice.
	EXPECT_EQ(driver->linkCount(), 1u);
	EXPECT_EQ(driver->getBufferLink(kept)->LastUsed, 2u);
	// A link holds a reference to its mesh buffer and gives it back when deleted, so the test's
	// own reference is the only one left.
	EXPECT_EQ(idle->getReferenceCount(), 1);

	driver->removeHardwareBuffer(kept);
	EXPECT_EQ(driver->linkCount(), 0u);
	// Drawing again creates a new link, so that dropping the driver has one to release; the
	// reference count after the drop shows that it did.
	driver->drawMeshBuffer(kept);
	driver->drop();
	EXPECT_EQ(kept->getReferenceCount(), 1);
	kept->drop();
	idle->drop();
	plain->drop();
}

TEST(VideoModeList, ModesAreUniqueAndSorted)
{
	video::CVideoModeList* modes = new video::CVideoModeList();
	modes->addMode(core::dimension2d<s32>(640, 480), 16);
	modes->addMode(core::dimension2d<s32>(320, 480), 32);
	modes->addMode(core::dimension2d<s32>(640, 480), 16);
	modes->addMode(core::dimension2d<s32>(320, 480), 16);
	// Four additions leave three modes, as 640 x 480 at 16 bits came twice. The order is by
	// resolution and then by depth: 320 x 480 at 16, the same at 32, then 640 x 480.
	ASSERT_EQ(modes->getVideoModeCount(), 3);
	EXPECT_EQ(modes->getVideoModeResolution(0), core::dimension2d<s32>(320, 480));
	EXPECT_EQ(modes->getVideoModeDepth(0), 16);
	EXPECT_EQ(modes->getVideoModeDepth(1), 32);
	// With three modes the valid indices are 0 to 2. Index 3 and index -1 give zero values instead
	// of reading outside the list.
	EXPECT_EQ(modes->getVideoModeResolution(3), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(modes->getVideoModeDepth(-1), 0);
	modes->setDesktop(24, core::dimension2d<s32>(1920, 1080));
	EXPECT_EQ(modes->getDesktopDepth(), 24);
	modes->drop();
}

TEST_F(NullDriver, ShaderMaterialsAreRefused)
{
	LogCapture log;
	EXPECT_EQ(Driver->addShaderMaterial("v", "p", nullptr, video::EMT_SOLID, 0), -1);
	EXPECT_EQ(log.Lines.back(), "Shader materials not implemented yet in this driver, sorry.");
	// The vertex file is missing, so the call stops there and names that file.
	EXPECT_EQ(Driver->addHighLevelShaderMaterialFromFiles((Folder / "none.vert").c_str(), "main", 0,
	                                                      (Folder / "none.frag").c_str(), "main", 0, nullptr,
	                                                      video::EMT_SOLID, 0),
	          -1);
	EXPECT_EQ(log.Lines.back(), "Could not open vertex shader program file: " + (Folder / "none.vert"));
	writeWholeFile(Folder / "both.glsl", "void main() {}");
	// Both files can be read this time, so the -1 comes from the refusal to make shader materials
	// and not from opening files.
	EXPECT_EQ(Driver->addShaderMaterialFromFiles((Folder / "both.glsl").c_str(), (Folder / "both.glsl").c_str(),
	                                             nullptr, video::EMT_SOLID, 0),
	          -1);
	EXPECT_EQ(Driver->getGPUProgrammingServices(), nullptr);
}
// A game's factory supplies the texture registry. Registered for the rest of the process, it behaves as
// the default one.
class RegistryCountingFactory : public CZazFactory
{
public:
	// The count is the only addition; the registry itself is still made by the default factory.
	video::CTextureManager* createTextureManager(video::CNullDriver* driver) override
	{
		++Made;
		return CZazFactory::createTextureManager(driver);
	}
	int Made = 0;
};

TEST(NullDriverRegistry, TheRegistryComesFromTheEngineFactory)
{
	// The factory stays registered after this test ends, so it must be static: a local object
	// would leave the engine with a pointer to a destroyed one.
	static RegistryCountingFactory factory;
	video::IVideoDriver* driver = video::createNullDriver(nullptr, core::dimension2d<s32>(4, 4));
	// Making one driver asks the factory for exactly one registry.
	EXPECT_EQ(factory.Made, 1);
	driver->drop();
}
} // namespace
} // namespace test
} // namespace zaz
