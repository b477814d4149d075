// Test support of the 3D carousels: a wheel of five slots, a camera in front of it, a library of eight
// item models (an "L" in one colour per item: a stem and a foot to its right, with a "lock" mark) written to the
// application folder, the scene managers on the real OpenGL ES driver and a clock the tests move.
#ifndef GAME_TESTS_MENUS_CAROUSEL_TEST_SUPPORT_H
#define GAME_TESTS_MENUS_CAROUSEL_TEST_SUPPORT_H

#include "menus/MenuTestSupport.h"

#include "ColladaTestSupport.h"
#include "fixtures/CarouselWriter.h"
#include "fixtures/EquipmentFileWriter.h"
#include "fixtures/SyntheticLevelWriter.h"
#include "menus/SpinMenu.h"

#include "CSceneManager.h"
#include "osTimer.h"

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace carousel_test
{
namespace bdae = fixtures::bdae;

constexpr int ITEM_COUNT = 8;
constexpr int SLOT_COUNT = 5;
//! Units between slots, and the camera's distance and field of view: 1.44 units a pixel at the wheel.
constexpr float SPACING = 120.0f;
constexpr float CAMERA_DISTANCE = 600.0f;
constexpr float CAMERA_FOV = 60.0f;

//! The colour of item i.
inline bdae::Color stemColour(int i)
{
	const bdae::Color colours[ITEM_COUNT] = {{255, 0, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255}, {255, 0, 255, 255},
	                                         {0, 255, 255, 255}, {255, 128, 0, 255}, {128, 0, 255, 255}, {255, 255, 255, 255}};
	return colours[i];
}

//! Item i: a stem 15 x 90 units left of the node's centre and a foot at its bottom reaching 35 units to
//! the right (+X); a small "lock" box at the top right when `lock`.
inline bdae::Scene itemScene(int i, bool lock)
{
	std::vector<fixtures::level::Piece> pieces = {
		{"stem", "", {{-25, -5, -45}, {-10, 5, 45}}, stemColour(i), {}},
		{"foot", "", {{-10, -5, -45}, {35, 5, -30}}, stemColour(i), {}},
	};
	if (lock)
		pieces.push_back({"lock", "", {{20, -5, 30}, {30, 5, 40}}, stemColour(i), {}});
	return fixtures::level::piecesScene(pieces);
}

inline fixtures::carousel::Description description()
{
	fixtures::carousel::Description d;
	d.cameraFilename = "carousel_camera.bdae";
	d.carousselAnimFilename = "carousel_wheel.bdae";
	d.carousselMeshFilename = "carousel_wheel.bdae";
	d.nodeFormat = "slot_%02d";
	d.numNodes = SLOT_COUNT;
	d.screenX0 = 40;
	d.screenX1 = 440;
	d.screenY0 = 80;
	d.screenY1 = 240;
	return d;
}

//! Writes the carousel's files into the folder: "carousel.array" (from `d`), the wheel, the camera,
//! "item0.bdae" .. and the library "items.gmap" of `items` models.
inline void writeCarousel(const TempAppFolder& app, const fixtures::carousel::Description& d, int items = ITEM_COUNT)
{
	app.write("carousel.array", fixtures::carousel::descriptionFile(d));
	std::vector<std::string> slots;
	for (int i = 1; i <= SLOT_COUNT; ++i)
		slots.push_back("slot_0" + std::to_string(i));
	app.write("carousel_wheel.bdae", bdae::writeBdae(fixtures::carousel::wheelScene(slots, SPACING)));
	app.write("carousel_camera.bdae", bdae::writeBdae(fixtures::carousel::cameraScene(CAMERA_DISTANCE, CAMERA_FOV)));
	std::vector<fixtures::EquipmentFileWriter::LibraryItem> library;
	for (int i = 0; i < items; ++i)
	{
		const std::string file = "item" + std::to_string(i) + ".bdae";
		app.write(file, bdae::writeBdae(itemScene(i, i % 2 == 1)));
		library.push_back({file, "", file, "item" + std::to_string(i), i, {}});
	}
	app.write("items.gmap", fixtures::EquipmentFileWriter::library(library));
}

//! The deck carousel the main and pause menus build ("./SkateboardCaroussel.array" over
//! "SkateboardDeckLibrary.gmap") made this wheel and camera over the demo's four decks, Plank, Sunrise,
//! Harbour and Comet, each drawn as item 0 .. 3 with its "lock" mark. Files of the resource map are the
//! caller's to refresh.
inline void writeDeckCarouselWithLockMarks(const TempAppFolder& app)
{
	writeCarousel(app, description());
	app.write("SkateboardCaroussel.array", fixtures::carousel::descriptionFile(description()));
	const char* const decks[] = {"Plank", "Sunrise", "Harbour", "Comet"};
	std::vector<fixtures::EquipmentFileWriter::LibraryItem> library;
	for (int i = 0; i < 4; ++i)
	{
		const std::string file = "deck_with_lock" + std::to_string(i) + ".bdae";
		app.write(file, bdae::writeBdae(itemScene(i, true)));
		library.push_back({file, "", file, decks[i], i, {}});
	}
	app.write("SkateboardDeckLibrary.gmap", fixtures::EquipmentFileWriter::library(library));
}

//! Where the lock mark of the item `slots` slots right of the front (negative: left) is drawn on the
//! landscape screen: 14 to 21 pixels right of the item's centre, 21 to 28 above it; the slots 83 apart.
struct LockMarkAt
{
	int x, y;
};
inline LockMarkAt lockMarkOfSlot(int slots)
{
	return {240 + 83 * slots + 17, 135};
}

//! What the carousels stand on in a test: a scene-file device over the real driver, the scene manager they
//! make theirs from, and the application folder as the working folder, for the helper's life.
class CarouselScenes
{
public:
	CarouselScenes(zaz::video::IVideoDriver* driver, zaz::io::IFileSystem* files, const std::string& folder)
		: m_device(new zaz::test::ColladaTestDevice(driver)), m_scenes(new zaz::scene::CSceneManager(driver, files, nullptr))
	{
		char previous[4096];
		m_previousFolder = getcwd(previous, sizeof(previous)) ? previous : ".";
		m_inFolder = chdir(folder.c_str()) == 0;
		SpinMenu::s_deviceSceneManager = m_scenes;
	}
	~CarouselScenes()
	{
		SpinMenu::s_deviceSceneManager = nullptr;
		m_scenes->drop();
		m_device->drop();
		if (chdir(m_previousFolder.c_str()) != 0)
			m_previousFolder.clear();
	}
	CarouselScenes(const CarouselScenes&) = delete;
	CarouselScenes& operator=(const CarouselScenes&) = delete;

	bool InFolder() const { return m_inFolder; }

private:
	zaz::test::ColladaTestDevice* m_device;
	zaz::scene::CSceneManager* m_scenes;
	std::string m_previousFolder;
	bool m_inFolder = false;
};

//! The menu layer's test on the real driver, plus the carousels' scenes and the engine clock held still.
class CarouselTest : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		scenes = std::make_unique<CarouselScenes>(Driver, FileSystem, app.path(""));
		ASSERT_TRUE(scenes->InFolder());
		m_savedTime = zaz::os::Timer::getTime();
		zaz::os::Timer::setTime(now);
	}

	void TearDown() override
	{
		zaz::os::Timer::setTime(m_savedTime);
		scenes.reset();
		GameMenuTest::TearDown();
	}

	//! The engine clock moves on by ms, and the touch tracker with it.
	void tick(int ms)
	{
		now += static_cast<zaz::u32>(ms);
		zaz::os::Timer::setTime(now);
		touches->update(ms);
	}
	void moveFinger(long finger, short x, short y) { touches->touchMoved(TouchScreenBase::Point(x, y), finger); }

	std::unique_ptr<CarouselScenes> scenes;
	zaz::u32 now = 500000;

private:
	zaz::u32 m_savedTime = 0;
};
} // namespace carousel_test

#endif
