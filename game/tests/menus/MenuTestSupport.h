// Test support of the game's menus: the menu layer on the headless OpenGL ES driver and a real touch
// tracker fed with landscape screen points, as the engine device hands them to the game.
#ifndef GAME_TESTS_MENUS_MENU_TEST_SUPPORT_H
#define GAME_TESTS_MENUS_MENU_TEST_SUPPORT_H

#include "menu/menu_test_support.h"

#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "input/TouchScreenSDL.h"
#include "io/FileSystemSDL.h"
#include "menus/SwfMenu.h"
#include "support/TempAppFolder.h"

#include <memory>

class GameMenuTest : public menu_test::MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		app.write("system_pycst.bin", fixtures::ConstantTableWriter().group("TouchScreen", {{"MaxInputs", 8}}).bytes());
		testing::internal::CaptureStderr(); // the two optional tables are missing
		constants = std::make_unique<PyDataConstants>(fs, reloader);
		testing::internal::GetCapturedStderr();
		touches = std::make_unique<TouchScreenSDL>(*constants);
		SwfMenu::s_touchScreen = touches.get();
	}

	void TearDown() override
	{
		SwfMenu::s_touchScreen = nullptr;
		MenuLayerTest::TearDown();
	}

	void press(long finger, short x, short y)
	{
		touches->touchBegan(TouchScreenBase::Point(x, y), finger);
		touches->update(16);
	}
	void lift(long finger)
	{
		const TouchScreenBase::Point* at = touches->getTouchPoint(finger);
		touches->touchEnded(at ? *at : TouchScreenBase::Point(0, 0), finger);
		touches->update(16);
	}

	TempAppFolder app;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	std::unique_ptr<TouchScreenSDL> touches;
};

#endif
