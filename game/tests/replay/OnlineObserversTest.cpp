// The server-configuration and replay-upload observers against the stand-in web service on 127.0.0.1: the
// configuration at start, the video-service login and the upload of the replay file, and the lines they print
// (the account that logs in, never its password; each request's outcome).
#include "core/AppPath.h"
#include "core/Application.h"
#include "menus/InGameMenu.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayProbe.h"
#include "replay/ZelReplayObserver.h"
#include "replay/ZelServerConfigObserver.h"
#include "support/TempAppFolder.h"

#include "CapturedOutput.h"
#include "CZovoSocket.h"
#include "GameDate.h"
#include "OvrinHost.h"
#include "OvrinSereverConfig.h"
#include "OvrinTestPeer.h"
#include "OvrinYoutube.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
// The content of oconf.bar. The GGI value comes back as field i of the requests, as in
// "f|104|i|4242|", and the cached configuration repeats both values.
const char* const Identity = "GGI: 4242\nGameVer: 1.0.3\n";

//! The account and password as the pause menu's upload form leaves them.
void typeAccount(const char* user, const char* password)
{
	// The buffers are globals: snprintf cuts a longer text to fit and always ends it with a zero.
	// They keep their content after a test, which is why TearDown empties them.
	std::snprintf(youtubeUsername, sizeof(youtubeUsername), "%s", user);
	std::snprintf(youtubePassword, sizeof(youtubePassword), "%s", password);
}

// The configuration observer and the upload observer don't know each other here; they are joined
// through the Application pointers that SetUp fills in. Once the configuration is there, the
// upload becomes initialised, sends its first request from update(), and can then log in and send
// the replay. Nothing moves on by itself: a test has to call the updates, mostly through pump().
class OnlineObservers : public testing::Test
{
protected:
	void SetUp() override
	{
		// GetCurrentPath hands over an array that the caller must free with delete[]. The
		// unique_ptr does that after the string has copied the text.
		OvrinHost::SetCurrentPath([](const char* name) {
			std::unique_ptr<char[]> path(GetCurrentPath(name));
			return std::string(path.get());
		});
		// The configuration has static state that would otherwise carry over from an earlier test
		// in the same process.
		OvrinSereverConfig::ResetForTest();
		// If this fails, GoogleTest skips the test body but still calls TearDown, which therefore
		// has to cope with a half-finished SetUp.
		ASSERT_TRUE(CZovoSocket::Startup());
		Application& game = Application::GetInstance();
		game.m_replayObserver = &upload;
		game.m_replayManager = &replay;
		typeAccount("skater", "pa55word");
		app.write("oconf.bar", std::string(Identity));
	}
	void TearDown() override
	{
		// The singleton outlives the fixture, so its pointers to members are cleared before those
		// members are destroyed.
		Application& game = Application::GetInstance();
		game.m_replayObserver = nullptr;
		game.m_replayManager = nullptr;
		typeAccount("", "");
		// The observers are shut down while the socket layer is still up, since their requests run
		// on it.
		upload.Uninit();
		config.Uninit();
		CZovoSocket::Clearup();
		OvrinSereverConfig::ResetForTest();
		OvrinHost::Reset();
	}

	//! A cached configuration that points the service at the peer, dated the day the component judges it by.
	void cacheConfigurationFor(const OvrinTestPeer& peer)
	{
		// The "Date: 1-1" line matches the day passed to SetToday below, which makes the cache
		// count as current whatever the real date is. The file has to be there before the first
		// config.update(), which takes the configuration from it.
		app.write("serverConfig.sav", "GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 1-1\r\ntype: t\r\nOvrinURL: " + peer.Url() +
		                                  "\r\nOVPHPVerNo: 5\r\n");
		config.Init();
		config.m_OvrinSereverConfig->SetToday(GameDate{1, 1});
	}

	//! Runs both observers' updates until done() holds, for at most five seconds.
	bool pump(const std::function<bool()>& done)
	{
		// The condition is tested before every round and once more on return, so a last update
		// that fulfils it still counts. The sleep gives the peer and the socket's thread time to
		// work.
		for (int i = 0; i < 5000 && !done(); ++i)
		{
			config.update(1.0);
			upload.update(1.0);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return done();
	}

	void recordReplay()
	{
		// Leaves the manager recording, with 50 frames of 64 bytes taken. A test that wants a
		// finished file has to switch to IDLE itself.
		ASSERT_TRUE(replay.Init(nullptr));
		replay.Register(&probe);
		replay.SwitchState(ReplayManager::RECORD);
		for (int i = 0; i < 50; ++i)
			replay.update(0.1);
	}

	// Declared first and so destroyed last: the folder is still there while the manager and the
	// observers let go of their files.
	TempAppFolder app;
	ReplayManager replay;
	ReplayProbe probe{64, false, 0x5A};
	ZelReplayObserver upload;
	ZelServerConfigObserver config;
};
} // namespace

TEST_F(OnlineObservers, ACachedConfigurationBringsUpTheUploadWhichLogsInAndSendsTheReplay)
{
	// The answers are given in the order of the requests: 104 after the configuration, 105 for the
	// login, 106 for the upload. After "r|s" the login answer is read as name and value pairs, vid
	// = V9 and u = 4711, and both must come back in the upload request.
	OvrinTestPeer peer({{"normal", "f|104|r|s|"}, {"normal", "f|105|r|s|vid|V9|u|4711|"}, {"normal", "f|106|r|s|"}});
	ASSERT_TRUE(peer.Running());
	cacheConfigurationFor(peer);
	CapturedOutput printed(CapturedOutput::Stdout);
	CapturedOutput errors(CapturedOutput::Stderr);

	config.update(33.0);
	EXPECT_EQ(ZelServerConfigObserver::GET_CONFIG_DONE, config.m_serverState);
	EXPECT_TRUE(upload.m_bInitialized);
	EXPECT_EQ(0, peer.RequestCount()) << "the cache needs no request";
	upload.update(33.0);
	// The request count alone says no more than that the peer got the request. Waiting until the
	// client isn't busy makes sure the answer is in before Login starts the next one.
	ASSERT_TRUE(pump([&] { return peer.RequestCount() == 1 && !upload.m_OvrinYoutube->IsBusy(); }));
	// Field u is 0 because nobody has logged in yet.
	EXPECT_EQ("f|104|i|4242|u|0|", peer.Request(0)["request"]);

	upload.Login();
	EXPECT_FALSE(upload.m_bRequestDone);
	ASSERT_TRUE(pump([&] { return upload.m_bRequestDone; }));
	EXPECT_STREQ("4711", upload.m_OvrinYoutube->GetUID());
	EXPECT_EQ(0, upload.GetError());

	recordReplay();
	// Ends the recording and completes the file. Send refuses a replay that is still being
	// recorded.
	replay.SwitchState(ReplayManager::IDLE);
	upload.Send();
	// Also stops on an error, so that a failed upload shows at once in the next check instead of
	// after all the rounds.
	ASSERT_TRUE(pump([&] { return upload.m_bRequestDone || upload.GetError() != 0; }));
	EXPECT_EQ(0, upload.GetError());
	EXPECT_EQ(100, upload.m_progress);
	printed.text();
	const std::string log = errors.text();
	EXPECT_NE(std::string::npos, log.find("user = skater\n")) << log;
	EXPECT_NE(std::string::npos, log.find("========star==========\r\nZelReplayObserver::OnRequestSuccess function id=106\r\n"
	                                      "=======end=========\r\n"))
	    << log;
	EXPECT_EQ(std::string::npos, log.find("pa55word")) << "the password is never logged";
	// The number in the log line must be the size in bytes of the whole replay file.
	const std::string sent = "error SendAddVideoData(" + std::to_string(std::filesystem::file_size(app.path("replay.sav"))) + ")\n";
	EXPECT_NE(std::string::npos, log.find(sent)) << log;

	// Requests count from 0, so index 2 is the upload, after 104 and 105. The script then compares
	// what the peer logged for it with the file on disk.
	EXPECT_EQ("f|106|i|4242|u|4711|vid|V9|", peer.Request(2)["request"]);
	std::string output;
	EXPECT_EQ(0, OvrinTestPeer::RunScript("check-upload " + OvrinTestPeer::Quote(peer.LogBase(2)) + " " +
	                                          OvrinTestPeer::Quote(app.path("replay.sav")),
	                                      output))
	    << output;
}

// config.Init() and its update never run, so the upload stays uninitialised. Login and Send must
// report that without opening a connection, and Cancel must cope with having nothing to cancel.
TEST_F(OnlineObservers, NothingIsSentBeforeTheConfigurationArrives)
{
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{});
	ASSERT_TRUE(peer.Running());
	upload.Login();
	EXPECT_EQ(ZelReplayObserver::ERROR_NOT_READY, upload.GetError());
	upload.Send();
	EXPECT_EQ(ZelReplayObserver::ERROR_NOT_READY, upload.GetError());
	upload.Cancel();
	EXPECT_EQ(0, peer.RequestCount());
}

// The answer holds near misses: the name "uu" with a value, and a last "u" with none after it.
// Neither may be taken for the user id, so GetUID keeps its starting "0" and the login ends in an
// error.
TEST_F(OnlineObservers, AnAnswerWithoutTheUserIdIsAFailedLogin)
{
	OvrinTestPeer peer({{"normal", "f|104|r|s|"}, {"normal", "f|105|r|s|vid|V9|uu|1|u"}});
	ASSERT_TRUE(peer.Running());
	cacheConfigurationFor(peer);
	CapturedOutput printed(CapturedOutput::Stdout);
	CapturedOutput errors(CapturedOutput::Stderr);
	config.update(33.0);
	ASSERT_TRUE(pump([&] { return peer.RequestCount() == 1 && !upload.m_OvrinYoutube->IsBusy(); }));
	upload.Login();
	ASSERT_TRUE(pump([&] { return upload.GetError() != 0; }));
	printed.text();
	errors.text();
	EXPECT_EQ(ZelReplayObserver::ERROR_REQUEST, upload.GetError());
	EXPECT_FALSE(upload.m_bRequestDone);
	EXPECT_STREQ("0", upload.m_OvrinYoutube->GetUID());
}

// The peer has one answer, used up by request 104, so the final count must still be 1.
TEST_F(OnlineObservers, WithoutAnAccountOrAPasswordNoLoginIsSent)
{
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{{"normal", "f|104|r|s|"}});
	ASSERT_TRUE(peer.Running());
	cacheConfigurationFor(peer);
	CapturedOutput printed(CapturedOutput::Stdout);
	CapturedOutput errors(CapturedOutput::Stderr);
	config.update(33.0);
	ASSERT_TRUE(pump([&] { return peer.RequestCount() == 1 && !upload.m_OvrinYoutube->IsBusy(); }));
	const struct
	{
		const char* user;
		const char* password;
	} cases[] = {{"skater", ""}, {"", "pa55word"}};
	for (const auto& c : cases)
	{
		typeAccount(c.user, c.password);
		upload.Login();
		// Looking at IsBusy right after Login catches a request that has started but not reached
		// the peer. The count at the end could be read too early for that.
		EXPECT_FALSE(upload.m_OvrinYoutube->IsBusy()) << "user '" << c.user << "' password '" << c.password << "'";
	}
	printed.text();
	errors.text();
	EXPECT_EQ(1, peer.RequestCount());
}

TEST_F(OnlineObservers, AReplayStillBeingRecordedIsNotSent)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|104|r|s|"}});
	ASSERT_TRUE(peer.Running());
	cacheConfigurationFor(peer);
	testing::internal::CaptureStderr();
	config.update(33.0);
	recordReplay();
	// recordReplay left the manager in RECORD. The refusal has the same code as an upload without
	// a configuration.
	upload.Send();
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(ZelReplayObserver::ERROR_NOT_READY, upload.GetError());
	EXPECT_FALSE(upload.m_bRequestDone);
}

// No cache is written, so the configuration has to come from the peer. Its second answer would
// succeed: if the request were repeated, the state would leave GET_CONFIG_ERROR and the count
// would be 2.
TEST_F(OnlineObservers, AFailedConfigurationRequestIsNotSentAgainAndTheUploadStaysUnavailable)
{
	OvrinTestPeer peer({{"normal", "f|1|r|e|12"},
	                    {"normal", "f|1|r|s|OvrinURL|http://127.0.0.1:9/y.php|type|t|OVPHPVerNo|3|ChatServer|c|"}});
	ASSERT_TRUE(peer.Running());
	OvrinHost::SetServiceHost(peer.Host());
	config.Init();
	CapturedOutput output(CapturedOutput::Stdout);
	CapturedOutput errors(CapturedOutput::Stderr);
	config.update(1.0);
	ASSERT_TRUE(pump([&] { return config.m_serverState == ZelServerConfigObserver::GET_CONFIG_ERROR; }));
	// A hundred large steps, 6,000,000 in all, give a retry that waits on elapsed time every
	// chance to fire.
	for (int i = 0; i < 100; ++i)
		config.update(60000.0);
	const std::string printed = output.text();
	errors.text();
	// One request, traced by its socket's progress lines, and its failure printed once.
	auto times = [&](const std::string& text) {
		size_t count = 0;
		// The search goes on one character after the last hit, so repeated lines are all counted.
		for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1))
			++count;
		return count;
	};
	EXPECT_EQ(times("Thread connect run"), 1u) << printed;
	EXPECT_EQ(times("=======star===========\r\nZelServerConfigObserver::OnRequestFailure function id=1 error code 12\r\n"
	                "========end========\r\n"),
	          1u)
	    << printed;
	EXPECT_EQ(ZelServerConfigObserver::GET_CONFIG_ERROR, config.m_serverState);
	EXPECT_EQ(1, peer.RequestCount());
	EXPECT_FALSE(upload.m_bInitialized);
	upload.Login();
	EXPECT_EQ(ZelReplayObserver::ERROR_NOT_READY, upload.GetError());
}
