// The whole-frame benchmark's peer: a frame of the real game on the demo data, kept by the GL frame recorder and
// played back over a screen cleared to magenta, gives the game's own pixels, on each screen the benchmark times;
// and each frame shows what that screen is (the extra boxes in the park, the menus' buttons).
#include "GLFrameRecorder.h"
#include "game_frame/GameFrameSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
struct Rgb
{
	int r, g, b;
};

//! Pixels within 24 of the colour in each channel (the frame keeps 5 or 6 bits a channel).
size_t pixelsNear(const std::vector<uint8_t>& frame, Rgb colour)
{
	size_t count = 0;
	for (size_t i = 0; i + 3 < frame.size(); i += 4)
		count += std::abs(frame[i] - colour.r) <= 24 && std::abs(frame[i + 1] - colour.g) <= 24 &&
		         std::abs(frame[i + 2] - colour.b) <= 24;
	return count;
}

size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
	size_t count = 0;
	for (size_t i = 0; i + 3 < a.size(); i += 4)
		count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
	return count;
}

class GameFrameReplay : public testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(session.error(), ""); }

	//! Keeps the game's next frame, then plays it back over magenta; the game's frame and the played one.
	void keepAndPlay(std::vector<uint8_t>& game, std::vector<uint8_t>& played)
	{
		GLFrameRecorder recorder;
		recorder.begin();
		session.frame();
		recorder.end();
		ASSERT_EQ(recorder.unreplayable(), "");
		game = GameFrameSession::readFrame();
		GameFrameSession::clearToMagenta();
		recorder.replay();
		GameFrameSession::swapBuffers();
		played = GameFrameSession::readFrame();
	}

	GameFrameSession& session = GameFrameSession::instance();
};
} // namespace

TEST_F(GameFrameReplay, TheParkWithExtraBoxesAndTheHudPlaysBackToTheSamePixels)
{
	ASSERT_TRUE(session.reach(GameFrameSession::PARK)) << session.error();
	std::vector<uint8_t> game, played;
	keepAndPlay(game, played);
	EXPECT_EQ(differing(game, played), 0u);
	const size_t orangeBefore = pixelsNear(game, {230, 120, 40});

	ASSERT_TRUE(session.setExtraBoxes(100));
	for (int i = 0; i < 3; ++i)
		session.frame();
	keepAndPlay(game, played);
	EXPECT_EQ(differing(game, played), 0u);
	// The boxes' tops are orange, green and purple; the park shows little orange of its own (the water park's
	// slides, far off).
	EXPECT_LT(orangeBefore, 50u);
	EXPECT_GT(pixelsNear(game, {230, 120, 40}), orangeBefore + 100);
	EXPECT_GT(pixelsNear(game, {60, 160, 90}), 100u);
	EXPECT_EQ(pixelsNear(game, {255, 0, 255}), 0u);
}

TEST_F(GameFrameReplay, ThePauseMenuPlaysBackToTheSamePixels)
{
	ASSERT_TRUE(session.reach(GameFrameSession::PAUSE_MENU)) << session.error();
	std::vector<uint8_t> game, played;
	keepAndPlay(game, played);
	EXPECT_EQ(differing(game, played), 0u);
	EXPECT_GT(pixelsNear(game, {60, 90, 170}), 10000u) << "its six buttons";
}

TEST_F(GameFrameReplay, TheMainMenuPlaysBackToTheSamePixels)
{
	ASSERT_TRUE(session.reach(GameFrameSession::MAIN_MENU)) << session.error();
	std::vector<uint8_t> game, played;
	keepAndPlay(game, played);
	EXPECT_EQ(differing(game, played), 0u);
	EXPECT_GT(pixelsNear(game, {230, 120, 20}), 10000u) << "its four buttons";
}
