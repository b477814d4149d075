// GameFrameSession: the whole game in this process on the demo data folder, headless on the off-screen
// OpenGL ES context: started straight into a run of the demo park, its frames driven one logic step at a time
// by a clock of our own, and moved on to the pause menu and the main menu on request.
#ifndef BENCH_GAME_FRAME_SESSION_H
#define BENCH_GAME_FRAME_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

class GS3DStuff;
class GSMainMenu;
class MyBatchNode;
namespace zaz
{
class DazizidoDevice;
}

class GameFrameSession
{
public:
	//! Where the session stands; it only moves forward along this order.
	enum Screen
	{
		STARTING,
		PARK,
		PAUSE_MENU,
		MAIN_MENU
	};

	//! Writes the demo data into a temporary folder and starts the game on it; error() says what failed.
	GameFrameSession();
	~GameFrameSession();
	GameFrameSession(const GameFrameSession&) = delete;
	GameFrameSession& operator=(const GameFrameSession&) = delete;

	//! The one session of the process, made on first use (the game is a set of singletons).
	static GameFrameSession& instance();

	//! "" while the session runs; otherwise what went wrong.
	const std::string& error() const { return m_error; }
	Screen screen() const { return m_screen; }

	//! Brings the game to `screen` (loading what it needs); false when it cannot be reached from where the
	//! session stands, or did not arrive within the frames a load may take.
	bool reach(Screen screen);
	//! In the park: puts `count` boxes into one extra static batch in front of the skater's start, replacing
	//! those put before (0 takes them away).
	bool setExtraBoxes(int count);

	//! One frame of the game as its main loop runs it: a logic step on the game's clock, the scene and the
	//! HUD drawn, the frame finished (glFinish) and read back as the buffer swap does.
	void frame();
	//! Finishes and reads back what is drawn now, as the game's buffer swap does.
	static void swapBuffers();
	//! The frame last drawn, 320 x 480 RGBA rows bottom-up.
	static std::vector<uint8_t> readFrame();
	//! Fills the frame with magenta, a colour the game does not show, leaving GL's clear colour as it was: a
	//! frame played back over it must draw every pixel itself.
	static void clearToMagenta();

private:
	bool writeDemoData();
	bool start();
	bool framesUntil(bool (GameFrameSession::*arrived)() const, int maxFrames);
	bool inPark() const;
	bool inPauseMenu() const;
	bool inMainMenu() const;
	GS3DStuff* runState() const;
	void removeExtraBoxes();

	std::string m_folder;
	std::string m_error;
	Screen m_screen = STARTING;
	zaz::DazizidoDevice* m_device = nullptr;
	MyBatchNode* m_extraBoxes = nullptr;
};

#endif
