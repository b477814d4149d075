// The pause menu's replay player over a real recording and its upload through the replay-upload observer
// against the stand-in web service on 127.0.0.1: the window, the halts, the marker, the login and upload
// states, the error codes the movie gets and the credentials' length.
#include "menus/InGameMenuTestSupport.h"

#include "core/AppPath.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayProbe.h"
#include "replay/ZelReplayObserver.h"
#include "replay/ZelServerConfigObserver.h"

#include "CapturedOutput.h"
#include "CZovoSocket.h"
#include "GameDate.h"
#include "OvrinHost.h"
#include "OvrinSereverConfig.h"
#include "OvrinTestPeer.h"
#include "OvrinYoutube.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace igm_test;

namespace
{
// The menu is driven as the movie would drive it, by fscommands, over a real replay manager and
// observer. The tests read the outcome from the menu's state, the movie's members and the calls
// made into the movie.
class ReplayControls : public PauseMenuTest
{
protected:
	void SetUp() override
	{
		PauseMenuTest::SetUp();
		// The menu reaches both through static pointers, which have to be set before a test opens
		// it.
		InGameMenu::s_replayManager = &replay;
		InGameMenu::s_replayObserver = &upload;
	}
	void TearDown() override
	{
		// The base class is torn down before the pointers are cleared, so the menu can still reach
		// the manager and the observer until then.
		PauseMenuTest::TearDown();
		InGameMenu::s_replayManager = nullptr;
		InGameMenu::s_replayObserver = nullptr;
	}

	//! A recording of `seconds` in frames of 0.1 s; the player opened on it.
	RecordingMenu& openOn(int seconds)
	{
		// An ASSERT would not compile here, since it returns without a value and this function
		// returns a reference.
		EXPECT_TRUE(replay.Init(nullptr));
		replay.Register(&probe);
		replay.SwitchState(ReplayManager::RECORD);
		// One update more than the length needs: 4 seconds take 41 updates. Checks on recorded
		// times therefore allow a little over one frame, 0.11 s.
		for (int i = 0; i < seconds * 10 + 1; ++i)
			replay.update(0.1);
		RecordingMenu& m = open();
		m.OnFSCommand("replay", "enter");
		// The calls made while opening are thrown away, so a test sees only those that follow.
		m.take();
		return m;
	}

	//! One game frame: the replay manager and the menu.
	void frame(RecordingMenu& m)
	{
		// The clock takes milliseconds and the replay manager seconds, so both move by the same
		// tenth of a second. The manager goes first, so the menu sees this frame's position.
		tick(100);
		replay.update(0.1);
		m.Update();
	}

	ReplayManager replay;
	ReplayProbe probe{32, false, 0x5A};
	ZelReplayObserver upload;
};
} // namespace

TEST_F(ReplayControls, UploadNeedsAWindowLongerThanFiveSeconds)
{
	struct Case
	{
		int seconds;
		const char* begin;
		const char* end;
		bool opensForm;
	};
	// The ends are percentages of the recording. Of 12 seconds, 10 to 50 is 4.8 s and is refused,
	// while 10 to 60 is 6 s and opens the form.
	for (const Case& c : {Case{4, "0", "100", false}, Case{6, "0", "100", true}, Case{12, "10", "50", false},
	                      Case{12, "10", "60", true}})
	{
		RecordingMenu& m = openOn(c.seconds);
		EXPECT_NEAR(replay.m_recordTime, c.seconds, 0.11) << c.seconds;
		m.OnFSCommand("setReplayBegin", c.begin);
		m.OnFSCommand("setReplayEnd", c.end);
		m.OnFSCommand("replay", "youtube");
		EXPECT_EQ(m.member("youtube_err"), c.opensForm ? "0" : "1") << c.seconds << " s " << c.begin << "-" << c.end;
		EXPECT_EQ(m.m_replayState, c.opensForm ? InGameMenu::REPLAY_LOGIN : InGameMenu::REPLAY_PLAYER);
		if (c.opensForm)
		{
			EXPECT_EQ(m.take(), std::vector<std::string>{"mc_youtube.nextSection:"});
			// For the last case the window runs from about 1.2 s to 7.2 s on the manager's own
			// clock.
			EXPECT_NEAR(replay.GetPlaybackStart(), 0.01 * std::atoi(c.begin) * replay.m_recordTime, 0.11);
			EXPECT_NEAR(replay.GetPlaybackEnd(), 0.01 * std::atoi(c.end) * replay.m_recordTime, 0.11);
		}
		// Each case records anew. The menu is closed first, then the manager is stopped and the
		// probe taken off, because openOn registers it again.
		menu->Deinit();
		menu.reset();
		replay.SwitchState(ReplayManager::IDLE);
		replay.Unregister(&probe);
	}
}

TEST_F(ReplayControls, WindowIsHeldToTheRecordingAndPlaybackStopsAtItsEnd)
{
	RecordingMenu& m = openOn(6);
	EXPECT_EQ(replay.m_state, ReplayManager::PLAYBACK);
	EXPECT_EQ(replay.m_playbackRate, 0.0f) << "the player opens halted at the start";
	// Values outside the recording are held to 0 and 100, and the letters after a number are
	// ignored: "250xyz" counts as 250 and becomes 100.
	m.OnFSCommand("setReplayBegin", "-20");
	m.OnFSCommand("setReplayEnd", "250xyz");
	EXPECT_EQ(m.m_replayBegin, 0.0f);
	EXPECT_EQ(m.m_replayEnd, 100.0f);
	// Thirty percent of 6 seconds puts the window's end near 1.8 s.
	m.OnFSCommand("setReplayEnd", "30");

	frame(m);
	EXPECT_EQ(m.takeOf("mc_youtube.resetBtns"), std::vector<std::string>{"mc_youtube.resetBtns:"});
	m.OnFSCommand("replay", "reverse");
	EXPECT_EQ(replay.m_playbackRate, 0.0f) << "at the window's start reverse only halts";
	m.OnFSCommand("replay", "play");
	EXPECT_EQ(replay.m_playbackRate, 1.0f);
	const size_t before = probe.applied.size();
	// Thirty frames are 3 seconds, well past the window's end, so the halt checked below has to
	// come from the menu and not from the loop running out.
	for (int i = 0; i < 30; ++i)
		frame(m);
	EXPECT_GT(probe.applied.size(), before) << "the recorded frames are played back";
	EXPECT_EQ(replay.m_playbackRate, 0.0f) << "halted at the window's end";
	EXPECT_NEAR(m.m_replayPosition, 30.0f, 0.5f);
	std::vector<std::string> markers;
	for (const std::string& e : m.take())
		if (e.rfind("moveMarker", 0) == 0)
			markers.push_back(e);
	ASSERT_FALSE(markers.empty());
	EXPECT_EQ(markers.back(), "moveMarker:31") << "near(end) + 1";

	m.OnFSCommand("replay", "rewind");
	EXPECT_NEAR(replay.GetCurTime(), 0.0, 0.11);
	m.OnFSCommand("replay", "exit");
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_NONE);
}

// The marker's place is the position rounded, 1 to 101: played to the end of the whole recording it reaches 101.
TEST_F(ReplayControls, PlayedToTheRecordingsEndTheMarkerReachesItsLastPlace)
{
	RecordingMenu& m = openOn(2);
	ASSERT_EQ(m.m_replayEnd, 100.0f);
	m.OnFSCommand("replay", "play");
	// Three seconds of frames for a recording of two, so playback meets the recording's end inside
	// the loop.
	for (int i = 0; i < 30; ++i)
		frame(m);
	EXPECT_EQ(replay.m_playbackRate, 0.0f) << "halted at the end";
	std::vector<std::string> markers;
	for (const std::string& e : m.take())
		if (e.rfind("moveMarker", 0) == 0)
			markers.push_back(e);
	ASSERT_GE(markers.size(), 2u);
	EXPECT_EQ(markers.front(), "moveMarker:6") << "a tenth of a second of two: near(5) + 1";
	EXPECT_EQ(markers.back(), "moveMarker:101");
	m.OnFSCommand("replay", "exit");
}

TEST_F(ReplayControls, ObserverErrorsReachTheMovieAsItsCodes)
{
	RecordingMenu& m = openOn(8);
	// An account is entered first, because login does not start without one.
	m.OnFSCommand("e-mail", "skater");
	m.OnFSCommand("password", "pa55word");
	// The observer's error number is the index, and entry 0 is not used. Only error 2 reaches the
	// movie as 1; errors 1, 3 and 4 become 2.
	const int expected[] = {0, 2, 1, 2, 2};
	for (int error = 1; error <= 4; ++error)
	{
		// Each round goes back to the player, since the round before it ends on the login form.
		m.SwitchReplayState(InGameMenu::REPLAY_PLAYER);
		m.OnFSCommand("replay", "youtube");
		ASSERT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGIN);
		m.OnFSCommand("replay", "login");
		ASSERT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGGING_IN) << error;
		// The error is put straight into the observer, and the menu picks it up at its next
		// update.
		upload.m_error = error;
		frame(m);
		EXPECT_EQ(m.member("youtube_err"), std::to_string(expected[error])) << error;
		EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGIN) << "the form again";
		m.OnFSCommand("replay", "login");
		EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGIN) << "not while an error shows";
		// Putting the focus in a field clears the code shown by the movie. The observer's own
		// error is reset separately below, so that the next round starts without one.
		m.OnFSCommand("replayFocus", "username");
		EXPECT_EQ(m.member("youtube_err"), "0");
		upload.m_error = 0;
	}
}

TEST_F(ReplayControls, LongCredentialsAreCutTo254Characters)
{
	RecordingMenu& m = open();
	// Both texts are longer than the limit, and the 256-byte buffers have room for more than 254
	// characters, so the cut comes from the menu and not from the reader.
	const std::string longText(300, 'k');
	m.OnFSCommand("e-mail", longText.c_str());
	m.OnFSCommand("password", (std::string(300, 'p')).c_str());
	char user[256], password[256];
	g_GetYouTubeUser(user, sizeof(user));
	g_GetYouTubePassword(password, sizeof(password));
	EXPECT_EQ(std::string(user), std::string(254, 'k'));
	EXPECT_EQ(std::string(password), std::string(254, 'p'));
	// Eight bytes hold seven characters and the closing zero.
	char small[8];
	g_GetYouTubeUser(small, sizeof(small));
	EXPECT_EQ(std::string(small), "kkkkkkk") << "a smaller buffer is never overrun";
	m.OnFSCommand("e-mail", "");
	m.OnFSCommand("replay", "login");
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_NONE) << "no login without an account";
}

TEST_F(ReplayControls, LoginThenUploadAgainstTheWebServiceEndsTheTransfer)
{
	OvrinHost::SetCurrentPath([](const char* name) {
		// The path comes back as an array the caller has to free, so it is held here while its
		// text is copied.
		std::unique_ptr<char[]> path(GetCurrentPath(name));
		return std::string(path.get());
	});
	// The configuration is shared by the whole process, so it is reset before the test and again
	// after it.
	OvrinSereverConfig::ResetForTest();
	ASSERT_TRUE(CZovoSocket::Startup());
	// One reply for each request the test expects: one at start-up, one for the login and one for
	// the upload.
	OvrinTestPeer peer({{"normal", "f|104|r|s|"}, {"normal", "f|105|r|s|vid|V9|u|4711|"}, {"normal", "f|106|r|s|"}});
	ASSERT_TRUE(peer.Running());
	app.write("oconf.bar", std::string("GGI: 4242\nGameVer: 1.0.3\n"));
	app.write("serverConfig.sav", "GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 1-1\r\ntype: t\r\nOvrinURL: " + peer.Url() +
	                                  "\r\nOVPHPVerNo: 5\r\n");
	ZelServerConfigObserver config;
	Application& game = Application::GetInstance();
	game.m_replayObserver = &upload;
	game.m_replayManager = &replay;
	CapturedOutput printed(CapturedOutput::Stdout);
	CapturedOutput errors(CapturedOutput::Stderr);
	config.Init();
	// Today is given the same 1-1 as the date in the saved configuration, so the result does not
	// depend on the day the test runs.
	config.m_OvrinSereverConfig->SetToday(GameDate{1, 1});
	config.update(33.0);
	upload.update(33.0);
	// Runs the observer until the condition holds or 5000 rounds have passed, with a millisecond's
	// sleep in each. The condition is asked once more at the end, so success in the last round
	// still counts.
	const auto pump = [&](const std::function<bool()>& done) {
		for (int i = 0; i < 5000 && !done(); ++i)
		{
			upload.update(1.0);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return done();
	};
	// The start-up request has to be finished before the menu is opened, so that the login is the
	// second request, the one read below as Request(1).
	ASSERT_TRUE(pump([&] { return peer.RequestCount() == 1 && !upload.m_OvrinYoutube->IsBusy(); }));

	RecordingMenu& m = openOn(8);
	m.OnFSCommand("e-mail", "skater");
	m.OnFSCommand("password", "pa55word");
	m.OnFSCommand("replay", "youtube");
	m.OnFSCommand("replay", "login");
	ASSERT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGGING_IN);
	// An error ends the wait as well, so a failed login shows at once in the state check below and
	// not after the full wait.
	ASSERT_TRUE(pump([&] { return upload.m_bRequestDone || upload.GetError() != 0; }));
	frame(m);
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_UPLOADING);
	EXPECT_EQ(m.member("youtube_err"), "0");
	// The menu's frame above moved on to uploading, so the same flag is now awaited for the
	// upload.
	ASSERT_TRUE(pump([&] { return upload.m_bRequestDone || upload.GetError() != 0; }));
	// Earlier calls are dropped, so the count below covers only the frame in which the menu learns
	// that the upload has ended.
	m.take();
	frame(m);
	const std::vector<std::string> calls = m.take();
	printed.text();
	errors.text();
	EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("mc_youtube_upload.transfer_end:")), 1)
		<< "no argument when the upload succeeded";
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_NONE);
	EXPECT_EQ(peer.RequestCount(), 3);
	EXPECT_EQ(peer.Request(1)["request"].substr(0, 6), "f|105|");

	// The application object outlives the manager and the observer, so its pointers are cleared.
	game.m_replayObserver = nullptr;
	game.m_replayManager = nullptr;
	// The observers are closed while the sockets are still up; the shared settings are put back
	// last.
	upload.Uninit();
	config.Uninit();
	CZovoSocket::Clearup();
	OvrinSereverConfig::ResetForTest();
	OvrinHost::Reset();
}
