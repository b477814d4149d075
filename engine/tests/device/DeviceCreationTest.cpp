// Creating the engine device headless: its record and parts, the clock, quitting, full screen, the process-buffer
// heap, the version check and the failures that give no device.
#include "CProcessBufferHeap.h"
#include "CZazDeviceStub.h"
#include "DeviceTestSupport.h"
#include "IGUIEnvironment.h"
#include "ISceneManager.h"
#include "ITimer.h"
#include "IImage.h"
#include "IVideoDriver.h"
#include "../LogCapture.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zaz
{
namespace
{
// The clock source is a plain function without arguments, so the time it reports has to live
// outside it.
u32 FakeNow = 0;
u32 fakeRealTime()
{
	return FakeNow;
}

class DeviceCreation : public ::testing::Test
{
protected:
	// SDL's event queue belongs to the process, so events left by an earlier test would reach the
	// next device.
	void SetUp() override { test::drainSDLEvents(); }
	// One test installs the fake clock; detaching it here keeps the other tests from running on
	// frozen time, even if that test fails halfway.
	void TearDown() override { os::Timer::setRealTimeSource(nullptr); }
};

const SDazizidoCreationParameters& recordOf(DazizidoDevice* device)
{
	// The cast is unchecked, so the device must really derive from CZazDeviceStub.
	return static_cast<CZazDeviceStub*>(device)->getCreationParameters();
}

// Matches part of a line, so a caller can give just the piece that matters and ignore what
// surrounds it.
bool contains(const std::vector<std::string>& lines, const std::string& text)
{
	for (const std::string& line : lines)
		if (line.find(text) != std::string::npos)
			return true;
	return false;
}
} // namespace

TEST_F(DeviceCreation, NullDeviceKeepsItsRecordAndHasTheCoreParts)
{
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	const SDazizidoCreationParameters& record = recordOf(device);
	EXPECT_EQ(record.DriverType, video::EDT_NULL);
	EXPECT_EQ(record.WindowSize, core::dimension2d<s32>(320, 480));
	EXPECT_EQ(record.Bits, 16);
	EXPECT_EQ(record.ZBufferBits, 16);
	EXPECT_EQ(record.FurtherSignedValues[0], -1);
	EXPECT_EQ(record.FurtherSignedValues[1], -1);
	EXPECT_STREQ(record.SDKVersion, "1.4.2");
	EXPECT_STREQ(device->getVersion(), "1.4.2");
	EXPECT_FALSE(device->isFullscreen());
	// The format follows the 16 bits per pixel of the record: 5 + 6 + 5, with no alpha.
	EXPECT_EQ(device->getColorFormat(), video::ECF_R5G6B5);

	EXPECT_NE(device->getVideoDriver(), nullptr);
	EXPECT_NE(device->getFileSystem(), nullptr);
	EXPECT_NE(device->getTimer(), nullptr);
	EXPECT_NE(device->getCursorControl(), nullptr);
	// These two getters return null on this device, so callers have to test the result.
	EXPECT_EQ(device->getVideoModeList(), nullptr);
	EXPECT_EQ(device->getOSOperator(), nullptr);
	// The default factory's GUI environment draws with the device's driver; the scene manager holds it too.
	ASSERT_NE(device->getGUIEnvironment(), nullptr);
	// Pointers are compared, so this proves that the parts share one driver and one file system
	// and do not hold equal copies.
	EXPECT_EQ(device->getGUIEnvironment()->getVideoDriver(), device->getVideoDriver());
	EXPECT_EQ(device->getGUIEnvironment()->getFileSystem(), device->getFileSystem());
	ASSERT_NE(device->getSceneManager(), nullptr);
	EXPECT_EQ(device->getSceneManager()->getVideoDriver(), device->getVideoDriver());
	EXPECT_TRUE(device->isWindowActive());
	EXPECT_TRUE(device->isWindowFocused());
	EXPECT_FALSE(device->isWindowMinimized());
	EXPECT_TRUE(device->run());
	device->drop();
}

TEST_F(DeviceCreation, EveryRunTicksTheClockOnceAndAdvancesVirtualTime)
{
	// Installed before the device exists, so its timer never sees a real clock value that would
	// spoil the differences below.
	os::Timer::setRealTimeSource(&fakeRealTime);
	FakeNow = 5000;
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	// Virtual time starts from 0 here, so the later readings are plain sums of the steps: 40, then
	// 40 + 25 = 65.
	device->getTimer()->setTime(0);
	// The tick count is static and carries over from other tests, so only its increase is
	// compared.
	const u32 ticksBefore = os::Timer::TickCount;

	FakeNow += 40;
	EXPECT_TRUE(device->run());
	EXPECT_EQ(device->getTimer()->getTime(), 40u);
	// The second run has an event to handle; the total of two ticks for two runs shows that
	// handling it adds none.
	test::pushTouch(SDL_MOUSEMOTION, 0, 10, 10);
	FakeNow += 25;
	EXPECT_TRUE(device->run());
	EXPECT_EQ(device->getTimer()->getTime(), 65u);
	EXPECT_EQ(os::Timer::TickCount - ticksBefore, 2u);
	device->drop();
}

TEST_F(DeviceCreation, QuitEndsTheLoopAndLeavesLaterEventsQueued)
{
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	// The order matters: the touch is queued behind the quit event, so a pump that kept reading
	// would consume it.
	test::pushEventOfType(SDL_QUIT);
	test::pushTouch(SDL_MOUSEBUTTONDOWN, 1, 5, 6);
	EXPECT_FALSE(device->run());
	// The device remembers the quit: a second run also returns false and still leaves the queue
	// alone.
	EXPECT_FALSE(device->run());
	SDL_Event later;
	// Polling both proves that the touch is still queued and removes it.
	ASSERT_EQ(SDL_PollEvent(&later), 1);
	EXPECT_EQ(later.type, SDL_MOUSEBUTTONDOWN);
	device->drop();
}

TEST_F(DeviceCreation, CloseDeviceDoesNotEndTheLoop)
{
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	device->closeDevice();
	EXPECT_TRUE(device->run());
	device->drop();
}

TEST_F(DeviceCreation, FullScreenRecordOpensAFullScreenWindowAndSaysSo)
{
	for (bool fullscreen : {false, true})
	{
		DazizidoDevice* device = test::createNullDevice(nullptr, fullscreen);
		ASSERT_NE(device, nullptr);
		EXPECT_EQ(device->isFullscreen(), fullscreen);
		ASSERT_NE(SDL_GetVideoSurface(), nullptr);
		// The SDL surface is asked directly, because isFullscreen() alone could merely repeat the
		// record without the window following it.
		EXPECT_EQ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0, fullscreen);
		device->drop();
	}
}

TEST_F(DeviceCreation, MissingDriverKindGivesNoDeviceAndSaysWhy)
{
	// The reason is written to stderr, so capturing has to start before the call and end before
	// the text is examined.
	testing::internal::CaptureStderr();
	DazizidoDevice* device =
	    createDevice(video::EDT_DIRECT3D9, core::dimension2d<s32>(320, 480), 16, false, false, false, nullptr);
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(device, nullptr);
	EXPECT_NE(errors.find("no video driver of type 24"), std::string::npos) << errors;
	// A creation that fails must not leave itself counted, since no device exists to take the
	// count back.
	EXPECT_EQ(DazizidoDevice::ProcessBufferInitCount, 0);
}

// The OpenGL family gets the OpenGL ES driver on the headless frame buffer: a clear reads back.
TEST_F(DeviceCreation, OpenGLDeviceDrawsThroughTheOpenGLESDriver)
{
	DazizidoDevice* device =
	    createDevice(video::EDT_OPENGL, core::dimension2d<s32>(320, 480), 16, false, false, false, nullptr);
	ASSERT_NE(device, nullptr);
	video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	driver->beginScene();
	driver->setClearColor(video::SColor(255, 0, 0, 255));
	driver->clearBuffers(video::EFB_COLOR);
	// The picture is taken before endScene(), while the cleared frame is still the one being
	// drawn.
	video::IImage* shot = driver->createScreenShot();
	driver->endScene();
	ASSERT_NE(shot, nullptr);
	// The middle of the 320 by 480 frame. Blue 255 and red 0 are the ends of their ranges, so a
	// buffer with fewer bits per colour still returns them exactly.
	const video::SColor pixel = shot->getPixel(160, 240);
	EXPECT_EQ(pixel.getBlue(), 255u);
	EXPECT_EQ(pixel.getRed(), 0u);
	// The caller owns the screenshot and has to release it apart from the device.
	shot->drop();
	device->drop();
}

// SDL cannot start its video: no device for a real driver; a null-driver device comes back closed and empty.
TEST_F(DeviceCreation, PlatformFailureIsReportedAndLeavesNoUsableDevice)
{
	// SDL reads SDL_VIDEODRIVER when its video starts, so the running subsystem must be shut down
	// before the bad name can take effect.
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
	testing::internal::CaptureStderr();
	DazizidoDevice* real =
	    createDevice(video::EDT_OPENGL, core::dimension2d<s32>(320, 480), 16, false, false, false, nullptr);
	DazizidoDevice* null = test::createNullDevice();
	const std::string errors = testing::internal::GetCapturedStderr();
	// The headless driver is put back before any check, so a failed assertion cannot leave later
	// tests without video.
	setenv("SDL_VIDEODRIVER", "dummy", 1);

	EXPECT_EQ(real, nullptr);
	EXPECT_NE(errors.find("SDL error: "), std::string::npos) << errors;
	// A pointer that is not null does not prove success here: the device exists without driver or
	// cursor, run() returns false at once, and the caller still has to drop it.
	ASSERT_NE(null, nullptr);
	EXPECT_EQ(null->getVideoDriver(), nullptr);
	EXPECT_EQ(null->getCursorControl(), nullptr);
	EXPECT_FALSE(null->run());
	null->drop();
}

// The first device sizes the heap to 64 KiB; the application later asks for 128 KiB, which later devices keep.
TEST_F(DeviceCreation, FirstDeviceSizesTheProcessBufferHeapAndTheLastReleasesIt)
{
	DazizidoDevice* first = test::createNullDevice();
	ASSERT_NE(first, nullptr);
	// The size is kept in words of four bytes, so 65536 bytes are 16384 words.
	EXPECT_EQ(ProcessBufferHeap.getSizeInWords() * 4, 65536u);
	// Resized while the first device is alive; creating the second must not set it back to 64 KiB.
	ASSERT_EQ(setProcessBufferHeapSize(131072), CProcessBufferHeap::ESSR_OK);
	DazizidoDevice* second = test::createNullDevice();
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(ProcessBufferHeap.getSizeInWords() * 4, 131072u);
	// One device is still alive, so the heap must survive this drop; only the next one brings it
	// to 0.
	first->drop();
	EXPECT_EQ(ProcessBufferHeap.getSizeInWords() * 4, 131072u);
	second->drop();
	EXPECT_EQ(ProcessBufferHeap.getSizeInWords(), 0u);
}

TEST_F(DeviceCreation, LastDeviceListsBuffersStillOutAndKeepsTheHeap)
{
	// Declared before the device and so destroyed after it, which lets it record what the device
	// logs while going away.
	test::LogCapture log;
	DazizidoDevice* device = test::createNullDevice(&log);
	ASSERT_NE(device, nullptr);
	void* buffer = allocProcessBuffer(100);
	// A buffer from outside the arena would not hold the heap back, and the checks below would
	// then test nothing.
	ASSERT_TRUE(ProcessBufferHeap.isInArena(buffer));
	device->drop();
	EXPECT_TRUE(contains(log.Lines, "Failed to free process buffer heap due to the following allocated blocks:"));
	// The report pads the size, so the spaces are part of the match for the 100 bytes requested.
	EXPECT_TRUE(contains(log.Lines, ":      100"));
	EXPECT_EQ(ProcessBufferHeap.getSizeInWords() * 4, 65536u);
	// The heap can be resized to 0 only after its last buffer is back; this order leaves no heap
	// behind for the next test.
	releaseProcessBuffer(buffer);
	EXPECT_EQ(setProcessBufferHeapSize(0), CProcessBufferHeap::ESSR_OK);
}

TEST_F(DeviceCreation, AdoptsAnInstalledLoggerAndWarnsOfAnotherVersion)
{
	test::LogCapture log;
	SDazizidoCreationParameters params;
	params.DriverType = video::EDT_NULL;
	params.EventReceiver = &log;
	params.SDKVersion = "1.3.0";
	DazizidoDevice* device = createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(device->getLogger(), log.Logger);
	// One reference belongs to the capture and one to the device; after the drop below only the
	// capture's is left.
	EXPECT_EQ(log.Logger->getReferenceCount(), 2);
	EXPECT_TRUE(contains(log.Lines, "Dazizido Engine version 1.4.2"));
	EXPECT_TRUE(contains(log.Lines, "Warning: The library version of the Dazizido Engine (1.4.2) does not match the "
	                                "version the application was compiled with (1.3.0). This may cause problems."));
	// The record ends up with the engine's own version, not the "1.3.0" that was passed in.
	EXPECT_STREQ(recordOf(device).SDKVersion, "1.4.2");

	CZazDeviceStub* stub = static_cast<CZazDeviceStub*>(device);
	// Counting lines shows that a matching version logs nothing and a different one logs exactly
	// one line.
	const size_t linesBefore = log.Lines.size();
	EXPECT_TRUE(stub->checkVersion("1.4.2"));
	EXPECT_EQ(log.Lines.size(), linesBefore);
	// "1.4.20" begins with "1.4.2", so comparing only the first characters would wrongly accept
	// it.
	EXPECT_FALSE(stub->checkVersion("1.4.20"));
	EXPECT_EQ(log.Lines.size(), linesBefore + 1);
	device->drop();
	EXPECT_EQ(log.Logger->getReferenceCount(), 1);
	// The logger stays installed because the capture still holds it; the next test covers the case
	// where nobody else does.
	EXPECT_EQ(os::Printer::Logger, log.Logger);
}
} // namespace zaz

namespace zaz
{
// A device that holds the installed logger's last reference takes it away with itself.
TEST_F(DeviceCreation, LoggerLeftOnlyToTheDeviceIsUninstalledWithIt)
{
	// The installed logger is global, so the previous one is saved here and put back at the end.
	ILogger* previous = os::Printer::Logger;
	CLogger* logger = new CLogger(nullptr);
	// Installed before the device is created, because the device takes its reference to the logger
	// during creation.
	os::Printer::Logger = logger;
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	// Gives up the test's own reference. The logger lives on only through the device, so creating
	// the device had to come first.
	logger->drop();
	EXPECT_EQ(os::Printer::Logger, logger);
	device->drop();
	// Dropping the device also destroys the logger, so a pointer left in place would dangle.
	EXPECT_EQ(os::Printer::Logger, nullptr);
	os::Printer::Logger = previous;
}
} // namespace zaz
