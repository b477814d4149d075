// Test fixture of the touch tracker: a real constant table with the given "MaxInputs" and a tracker over it.
#ifndef GAME_TESTS_INPUT_TOUCH_TRACKER_FIXTURE_H
#define GAME_TESTS_INPUT_TOUCH_TRACKER_FIXTURE_H

#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "input/TouchScreenSDL.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <memory>

class TouchTracker : public testing::Test
{
protected:
	void SetUp() override { useMaxInputs(8); }

	//! Rebuilds the table and a fresh tracker over it.
	void useMaxInputs(int maxInputs)
	{
		tracker.reset();
		app.write("system_pycst.bin",
		          fixtures::ConstantTableWriter().group("TouchScreen", {{"MaxInputs", maxInputs}}).bytes());
		testing::internal::CaptureStderr(); // the two optional tables are missing
		constants = std::make_unique<PyDataConstants>(fs, reloader);
		testing::internal::GetCapturedStderr();
		tracker = std::make_unique<TouchScreenSDL>(*constants);
	}

	//! A finger goes down and the frame's update settles the slots.
	void press(long finger, short x, short y)
	{
		tracker->touchBegan(TouchScreenBase::Point(x, y), finger);
		tracker->update(16);
	}

	void move(long finger, short x, short y) { tracker->touchMoved(TouchScreenBase::Point(x, y), finger); }

	static zaz::core::rect<float> rect(float left, float top, float right, float bottom)
	{
		return zaz::core::rect<float>(left, top, right, bottom);
	}

	TempAppFolder app;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	std::unique_ptr<TouchScreenSDL> tracker;
};

#endif
