// The intro-movie state: starts the movie, waits while it plays, moves on when it stops or the screen is
// touched, and ends the program cleanly while no main menu exists.
#include "core/ApplicationFixture.h"
#include "core/IMediaPlayer.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "input/TouchScreenSDL.h"
#include "io/FileSystemSDL.h"
#include "states/GSMoviePlayer.h"
#include "states/StateMachine.h"
#include "support/TempAppFolder.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands in for the platform's player and logs each play, stop and destroy in order, so a test can
// compare the whole sequence. DestroyMe only logs, which lets the fixture own the player as a
// plain member.
class FakeMediaPlayer : public IMediaPlayer
{
public:
	void playMovie(const char* name) override
	{
		calls.push_back(std::string("play ") + name);
		playing = true;
	}
	void stopMovie() override
	{
		calls.push_back("stop");
		playing = false;
	}
	bool IsPlaying() override { return playing; }
	void DestroyMe() override { calls.push_back("destroy"); }

	std::vector<std::string> calls;
	// Nothing ends a movie by itself: a test clears this flag to act out the movie reaching its
	// end.
	bool playing = false;
};

class MainMenuStandIn : public StateBase
{
};

// Empties the whole SDL queue instead of stopping at the first quit, so a call also discards older
// events. SetUp relies on that to keep an earlier quit out of the test's result.
bool quitIsQueued()
{
	SDL_Event event;
	bool quit = false;
	while (SDL_PollEvent(&event))
		quit = quit || event.type == SDL_QUIT;
	return quit;
}

class MoviePlayerStateTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		app.m_mediaPlayer = &player;
		GSMoviePlayer::s_createMainMenu = []() -> StateBase* { return new MainMenuStandIn(); };
		quitIsQueued();
	}

	void TearDown() override
	{
		// The states go first, while the player, the touch screen and the menu hook they may use
		// are still set.
		sm.reset();
		GSMoviePlayer::s_createMainMenu = nullptr;
		app.m_mediaPlayer = nullptr;
		app.m_touchScreen = nullptr;
		ApplicationFixture::TearDown();
	}

	// Call useTouchScreen, or change the player or the menu hook, before this: the movie starts
	// here, ahead of the first update.
	void startMovie()
	{
		sm = std::make_unique<StateMachine>();
		sm->switchState<GSMoviePlayer>()->setMovie("zlogo.m4v");
	}

	void useTouchScreen()
	{
		// The table has to be on disk before PyDataConstants is constructed below.
		folder.write("system_pycst.bin",
		             fixtures::ConstantTableWriter().group("TouchScreen", {{"MaxInputs", 8}}).bytes());
		testing::internal::CaptureStderr(); // the two optional tables are missing
		constants = std::make_unique<PyDataConstants>(fs, reloader);
		testing::internal::GetCapturedStderr();
		touches = std::make_unique<TouchScreenSDL>(*constants);
		app.m_touchScreen = touches.get();
	}

	bool onMainMenu() const { return dynamic_cast<MainMenuStandIn*>(sm->getTopState()) != nullptr; }

	FakeMediaPlayer player;
	std::unique_ptr<StateMachine> sm;
	TempAppFolder folder;
	FileSystemSDL fs;
	// Built from fs, so it must stay declared after it; likewise touches follows constants and is
	// destroyed before it.
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	std::unique_ptr<TouchScreenSDL> touches;
};

TEST_F(MoviePlayerStateTest, MovieEndingMovesOnToTheMainMenuAndReleasesThePlayer)
{
	startMovie();
	EXPECT_EQ(std::vector<std::string>{"play zlogo.m4v"}, player.calls);
	sm->update(33);
	EXPECT_FALSE(onMainMenu()) << "nothing happens while the movie plays";
	player.playing = false;
	sm->update(33);
	EXPECT_TRUE(onMainMenu());
	// The state calls stop even though the movie has already ended, and only then destroy.
	EXPECT_EQ((std::vector<std::string>{"play zlogo.m4v", "stop", "destroy"}), player.calls);
}

TEST_F(MoviePlayerStateTest, TouchHeldOnTheScreenSkipsTheMovieAndIsForgotten)
{
	useTouchScreen();
	startMovie();
	touches->touchBegan(TouchScreenBase::Point(240, 160), 0);
	touches->update(16);
	sm->update(33);
	EXPECT_TRUE(onMainMenu());
	// The list is emptied although the finger was never lifted, so the same touch cannot carry
	// over into the main menu.
	EXPECT_TRUE(touches->getTouchIDList().empty());
}

TEST_F(MoviePlayerStateTest, PushedOverStopsTheMovieAndResumedPlaysItAgain)
{
	startMovie();
	sm->_pushState(new MainMenuStandIn());
	sm->popState();
	// The second play shows that the state keeps the movie's name while it is covered.
	EXPECT_EQ((std::vector<std::string>{"play zlogo.m4v", "stop", "play zlogo.m4v"}), player.calls);
}

TEST_F(MoviePlayerStateTest, WithoutAPlayerTheStateMovesOnAtOnce)
{
	app.m_mediaPlayer = nullptr;
	startMovie();
	sm->update(33);
	EXPECT_TRUE(onMainMenu());
}

TEST_F(MoviePlayerStateTest, WithoutAMainMenuTheProgramIsAskedToQuit)
{
	GSMoviePlayer::s_createMainMenu = nullptr;
	startMovie();
	// With the movie over, one update takes the moving-on path; having no menu to create, it
	// leaves the stack empty and queues SDL_QUIT.
	player.playing = false;
	sm->update(33);
	EXPECT_TRUE(sm->isEmpty());
	EXPECT_TRUE(quitIsQueued());
}
} // namespace
