// The game's whole frame on the demo data, headless on Mesa: a logic step (the world with its physics steps
// and the skater), the park drawn from the chase camera, the HUD movie advanced and drawn, finished with
// glFinish and read back as the buffer swap does. Rows: the park as it is, with 100 and with 1,000 extra boxes
// in one static batch, the pause menu and the main menu. The peer is the same frame kept as plain OpenGL ES
// 1.1 calls with copies of every buffer they read, played back; before timing, the frame played back over a
// magenta screen must give the game's own pixels, or the row fails.
#include "GLFrameRecorder.h"
#include "PeerComparison.h"
#include "game_frame/GameFrameSession.h"
#include "platform/screen_turn.h"
#include "platform/window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
//! Pixels whose colour differs between two frames.
size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
	size_t differ = 0;
	for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
		differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
	return differ;
}

//! Distinct colours of a frame: a frame of one or two colours shows nothing worth comparing.
size_t colours(const std::vector<uint8_t>& frame)
{
	std::vector<bool> seen(1 << 15);
	size_t count = 0;
	for (size_t i = 0; i + 3 < frame.size(); i += 4)
	{
		const size_t key = (frame[i] >> 3) << 10 | (frame[i + 1] >> 3) << 5 | frame[i + 2] >> 3;
		count += !seen[key];
		seen[key] = true;
	}
	return count;
}

//! Keeps one frame of the game and checks that playing it back draws the same pixels; false (with the
//! benchmark's error set) when it cannot be kept or draws otherwise.
bool keepReplayableFrame(benchmark::State& state, GameFrameSession& session, GLFrameRecorder& recorder)
{
	recorder.begin();
	session.frame();
	recorder.end();
	if (!recorder.unreplayable().empty())
	{
		state.SkipWithError(("the frame cannot be played back: " + recorder.unreplayable()).c_str());
		return false;
	}
	const std::vector<uint8_t> game = GameFrameSession::readFrame();
	GameFrameSession::clearToMagenta();
	recorder.replay();
	GameFrameSession::swapBuffers();
	const std::vector<uint8_t> played = GameFrameSession::readFrame();
	const size_t differ = differingPixels(game, played);
	state.counters["pixels_differing"] = double(differ);
	state.counters["gl_calls_per_frame"] = double(recorder.calls().size());
	if (differ)
	{
		state.SkipWithError(("the played-back frame differs in " + std::to_string(differ) + " pixels").c_str());
		return false;
	}
	if (colours(game) < 8)
	{
		state.SkipWithError("the frame shows next to nothing");
		return false;
	}
	return true;
}

void gameFrame(benchmark::State& state, GameFrameSession::Screen screen, int extraBoxes)
{
	GameFrameSession& session = GameFrameSession::instance();
	if (!session.reach(screen))
	{
		state.SkipWithError(("the game did not reach the screen: " + session.error()).c_str());
		return;
	}
	if (screen == GameFrameSession::PARK && !session.setExtraBoxes(extraBoxes))
	{
		state.SkipWithError("the boxes could not be put in the park");
		return;
	}
	// Frames enough for the new batch to be drawn and the HUD to settle.
	for (int i = 0; i < 10; ++i)
		session.frame();
	GLFrameRecorder recorder;
	if (!keepReplayableFrame(state, session, recorder))
		return;
	compareWithPeer(
	    state,
	    [&] {
		    session.frame();
		    return true;
	    },
	    [&] {
		    recorder.replay();
		    GameFrameSession::swapBuffers();
		    return true;
	    });
}

void BM_ParkFrame(benchmark::State& state) { gameFrame(state, GameFrameSession::PARK, 0); }
void BM_ParkFrameWithExtraBoxes(benchmark::State& state)
{
	gameFrame(state, GameFrameSession::PARK, int(state.range(0)));
}
void BM_PauseMenuFrame(benchmark::State& state) { gameFrame(state, GameFrameSession::PAUSE_MENU, 0); }
void BM_MainMenuFrame(benchmark::State& state) { gameFrame(state, GameFrameSession::MAIN_MENU, 0); }

// In this order: the game moves from the park to the pause menu and on to the main menu, never back.
//! Showing the game's frame (of the screen the session stands on) in the window as each buffer swap does
//! (one pass that turns it and writes the window's channel order), against the way it was shown before:
//! turned into RGBA, then converted onto the window by SDL's blit. Last: its window takes over the game's.
void BM_PresentFrame(benchmark::State& state)
{
	GameFrameSession& session = GameFrameSession::instance();
	if (!session.error().empty())
		return state.SkipWithError(session.error().c_str());
	session.frame();
	const std::vector<uint8_t> frame = GameFrameSession::readFrame();
	platform::window shown;
	if (!shown.open())
		return state.SkipWithError(shown.error().c_str());
	SDL_Surface* screen = SDL_GetVideoSurface();
	std::vector<uint8_t> landscape(size_t(platform::landscapeWidth) * platform::landscapeHeight * platform::bytesPerPixel);
	const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
	SDL_Surface* picture = SDL_CreateRGBSurfaceFrom(
	    landscape.data(), platform::landscapeWidth, platform::landscapeHeight, 32,
	    platform::landscapeWidth * platform::bytesPerPixel, littleEndian ? 0x000000FFu : 0xFF000000u,
	    littleEndian ? 0x0000FF00u : 0x00FF0000u, littleEndian ? 0x00FF0000u : 0x0000FF00u, 0);
	compareWithPeer(
	    state, [&] { return shown.present(frame.data()); },
	    [&] {
		    platform::turnFrameToLandscape(frame.data(), landscape.data());
		    const bool blitted = SDL_BlitSurface(picture, nullptr, screen, nullptr) == 0;
		    SDL_UpdateRect(screen, 0, 0, 0, 0);
		    return blitted;
	    });
	SDL_FreeSurface(picture);
}

BENCHMARK(BM_ParkFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParkFrameWithExtraBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);
} // namespace
