// The server configuration: first start asks the service and caches the answer, later starts use the cache.
#include "OvrinHost.h"
#include "OvrinSereverConfig.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"
#include "RecordingObserver.h"
#include "durable_write_log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Checks where OvrinSereverConfig gets its settings: from the service, played by a scripted peer,
// from the cache file serverConfig.sav, or nowhere when the game's identity in oconf.bar is
// incomplete. The tests that use the service point OvrinHost at the peer, send through
// startRequest() and pump until the observer has recorded an event. The loaded values are read
// through static getters and outlive the object, so ResetForTest() stands between two starts in
// one test. The out value tells the paths apart: 0 for a request sent, 1 for settings already at
// hand, -1 for no identity.
const char* const kIdentity = "GGI: 4242\r\nGameVer: 1.0.3\r\n";
const char* const kCompleteAnswer = "f|1|r|s|OvrinURL|http://x/y.php|type|t|OVPHPVerNo|3|ChatServer|c|";

// Takes the date from the same function as the configuration and writes it without padding: year
// 110, day 40 gives "Date: 110-40".
std::string todayLine()
{
	GameDate today;
	OvrinSereverConfig::GetCurTimeDate(&today);
	return "Date: " + std::to_string(today.year) + "-" + std::to_string(today.yday) + "\r\n";
}
} // namespace

class ServerConfig : public OvrinSdkTest
{
protected:
	//! Starts the configuration request against the peer; the out value of SendGetSreverConfig.
	int startRequest(OvrinSereverConfig& config, RecordingObserver& observer)
	{
		config.RegisterObserver(&observer);
		// No test expects -2, so an out value left unwritten shows as a failure.
		int out = -2;
		config.SendGetSreverConfig(out);
		return out;
	}
};

TEST_F(ServerConfig, FirstStartAsksTheServiceAndCachesTheAnswerForTheNextStart)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", kCompleteAnswer}});
	ASSERT_TRUE(peer.Running());
	OvrinHost::SetServiceHost(peer.Host());
	WriteAppFile("oconf.bar", kIdentity);
	{
		durable_write_log log;
		OvrinSereverConfig config;
		RecordingObserver observer;
		ASSERT_EQ(startRequest(config, observer), 0);
		ASSERT_TRUE(Pump(config, [&] { return !observer.events.empty(); }));
		// The recorder puts a space between id and payload; the payload is empty here, hence the
		// space at the end.
		EXPECT_EQ(observer.events, std::vector<std::string>{"success 1 "});
		EXPECT_TRUE(durable_write_log::everyReplacementOfWasSyncedFirst("serverConfig.sav"))
			<< "a power loss after the rename must find the cache's bytes on the disk";
	}
	OvrinTestPeer::Fields request = peer.Request(0);
	EXPECT_EQ(request["method"], "GET");
	EXPECT_EQ(request["path"], "/ope/ServerConfig.php");
	// The values of the GGI and GameVer lines in oconf.bar travel as i and v.
	EXPECT_EQ(request["request"], "f|1|i|4242|v|1.0.3|");
	EXPECT_EQ(request.count("form:v"), 0u);
	EXPECT_STREQ(OvrinSereverConfig::GetOvrinURL(), "http://x/y.php");
	EXPECT_STREQ(OvrinSereverConfig::GetChatServer(), "c");
	EXPECT_STREQ(OvrinSereverConfig::GetChatDomain(), "");
	// Compared byte for byte: version, GGI and date come first, then type ahead of OvrinURL,
	// although the answer has these two the other way round.
	EXPECT_EQ(ReadAppFile("serverConfig.sav"), "GameVer: 1.0.3\r\nGGI: 4242\r\n" + todayLine() +
	                                                "type: t\r\nOvrinURL: http://x/y.php\r\nOVPHPVerNo: 3\r\nChatServer: c\r\n");
	EXPECT_FALSE(AppFileExists("serverConfig.sav.tmp"));

	// The next start of the game finds the cache and sends nothing.
	OvrinSereverConfig::ResetForTest();
	OvrinSereverConfig again;
	RecordingObserver observer;
	EXPECT_EQ(startRequest(again, observer), 1);
	// Pumping gives a request the chance to go out; without it the unchanged count would prove
	// little.
	PumpFor(again, 50);
	EXPECT_EQ(peer.RequestCount(), 1);
	EXPECT_STREQ(OvrinSereverConfig::GetPhpVer(), "3");
	// Asked again without a reset, the same object still reports 1.
	int out = -2;
	again.SendGetSreverConfig(out);
	EXPECT_EQ(out, 1);
}

// A cache that cannot be written (every name its new bytes could take is taken, as on a full or read-only disk)
// is said in one line of the log; the answer serves this start all the same.
TEST_F(ServerConfig, ACacheThatCannotBeWrittenIsSaidInTheLog)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", kCompleteAnswer}});
	ASSERT_TRUE(peer.Running());
	OvrinHost::SetServiceHost(peer.Host());
	WriteAppFile("oconf.bar", kIdentity);
	const std::string cache = m_appDir + "/serverConfig.sav";
	// A directory at each of the nine names makes creating a file there fail with "File exists",
	// the reason the log line must give. Unlike file permissions, this also stops a test run as
	// root.
	for (const char* taken : {".tmp", ".tmp.2", ".tmp.3", ".tmp.4", ".tmp.5", ".tmp.6", ".tmp.7", ".tmp.8", ".tmp.9"})
		ASSERT_TRUE(std::filesystem::create_directory(cache + taken)) << taken;
	OvrinSereverConfig config;
	RecordingObserver observer;
	ASSERT_EQ(startRequest(config, observer), 0);
	testing::internal::CaptureStderr();
	const bool answered = Pump(config, [&] { return !observer.events.empty(); });
	// The capture ends before the assertion, which would otherwise leave the test with stderr
	// still captured.
	const std::string said = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(answered);
	EXPECT_EQ(observer.events, std::vector<std::string>{"success 1 "});
	EXPECT_STREQ(OvrinSereverConfig::GetOvrinURL(), "http://x/y.php");
	EXPECT_EQ(said, "ERROR: " + cache + " could not be saved: File exists; what it held before is kept\n");
	EXPECT_FALSE(AppFileExists("serverConfig.sav"));
}

TEST_F(ServerConfig, AnswersAreReadKeyByKey)
{
	struct Case
	{
		const char* answer;
		const char* event;
		const char* url;
	};
	// Named rather than built inside the table, because the table keeps only its c_str() pointer.
	const std::string oversized = "f|1|r|s|OvrinURL|" + std::string(300, 'u') + "|type|t|OVPHPVerNo|3|";
	// Of two OvrinURL values the first wins, a missing one fails with code 40, an empty value does
	// not shift the pairs after it, and a last key without a value is ignored. The 300-character
	// URL ends as a network error, while the service's own error code, -3, is passed on as it is.
	const Case cases[] = {
		{"f|1|r|s|OvrinURL|u1|type|t|OVPHPVerNo|3|", "success 1 ", "u1"},
		{"f|1|r|s|OvrinURL|u1|OvrinURL|u2|type|t|OVPHPVerNo|3", "success 1 ", "u1"},
		{"f|1|r|s|type|t|OVPHPVerNo|3|", "failure 1 40", ""},
		{"f|1|r|s|a||OvrinURL|u1|type|t|OVPHPVerNo|3|", "success 1 ", "u1"},
		{"f|1|r|s|OvrinURL|u1|type|t|OVPHPVerNo|3|x|", "success 1 ", "u1"},
		{oversized.c_str(), "network", ""},
		{"f|1|r|e|-3", "failure 1 -3", ""},
	};
	WriteAppFile("oconf.bar", kIdentity);
	for (const Case& c : cases)
	{
		OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", c.answer}});
		ASSERT_TRUE(peer.Running());
		OvrinHost::SetServiceHost(peer.Host());
		OvrinSereverConfig::ResetForTest();
		// A case that succeeds leaves a cache behind, and with it the next case would get 1 and
		// send nothing.
		std::remove((m_appDir + "/serverConfig.sav").c_str());
		OvrinSereverConfig config;
		RecordingObserver observer;
		ASSERT_EQ(startRequest(config, observer), 0);
		ASSERT_TRUE(Pump(config, [&] { return !observer.events.empty(); })) << c.answer;
		EXPECT_EQ(observer.events, std::vector<std::string>{c.event}) << c.answer;
		EXPECT_STREQ(OvrinSereverConfig::GetOvrinURL(), c.url) << c.answer;
		EXPECT_EQ(OvrinSereverConfig::IsLoaded(), std::string(c.event) == "success 1 ") << c.answer;
		EXPECT_EQ(AppFileExists("serverConfig.sav"), OvrinSereverConfig::IsLoaded()) << c.answer;
	}
}

TEST_F(ServerConfig, CacheIsUsedOnlyWhileRecentCompleteAndOfThisGame)
{
	struct Case
	{
		const char* lines;
		int todayYday;
		bool valid;
	};
	const std::string entries = "type: t\r\nOvrinURL: u\r\nOVPHPVerNo: 3\r\n";
	// The limit is ten days: a cache of day 40 holds on day 50 and not on day 51. One from an
	// earlier year is refused even when near, as day 360 of 109 is on day 2 of 110, about a week
	// later.
	const Case cases[] = {
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-40\r\n", 40, true},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-40\r\n", 50, true},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-40\r\n", 51, false},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 109-360\r\n", 2, false},
		// Dated after today (the clock was set back): still recent, whatever the distance.
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-45\r\n", 40, true},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-200\r\n", 40, true},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 111-1\r\n", 40, true},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 111-1\r\n", 364, true},
		// No date, or one that cannot be read.
		{"GameVer: 1.0.3\r\nGGI: 4242\r\n", 40, false},
		{"GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110\r\n", 40, false},
		{"GameVer: 1.0.2\r\nGGI: 4242\r\nDate: 110-40\r\n", 40, false},
		{"GameVer: 1.0.3\r\nGGI: 4243\r\nDate: 110-40\r\n", 40, false},
		{"GGI: 4242\r\nDate: 110-40\r\n", 40, false},
	};
	WriteAppFile("oconf.bar", kIdentity);
	for (const Case& c : cases)
	{
		// The entries complete every row, so a refused row is refused for its date, version or
		// GGI.
		WriteAppFile("serverConfig.sav", c.lines + entries);
		OvrinSereverConfig::ResetForTest();
		OvrinSereverConfig config;
		config.SetToday(GameDate{110, c.todayYday});
		EXPECT_EQ(config.loadServerConfig(), c.valid) << c.lines << " today " << c.todayYday;
	}
	// Date and identity match the first accepted row; only the OvrinURL line is left out, and that
	// alone makes the cache invalid.
	WriteAppFile("serverConfig.sav", "GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 110-40\r\ntype: t\r\nOVPHPVerNo: 3\r\n");
	OvrinSereverConfig::ResetForTest();
	OvrinSereverConfig incomplete;
	incomplete.SetToday(GameDate{110, 40});
	EXPECT_FALSE(incomplete.loadServerConfig());
}

TEST_F(ServerConfig, WithoutGameIdentityNothingIsSent)
{
	// The empty entry means that no file is written, and it has to come first because the later
	// ones leave oconf.bar behind. A GGI of 0 counts as none.
	for (const char* identity : {"", "GGI: 4242\n", "GameVer: 1\n", "GGI: 0\nGameVer: 1\n"})
	{
		if (*identity)
			WriteAppFile("oconf.bar", identity);
		OvrinSereverConfig config;
		RecordingObserver observer;
		EXPECT_EQ(startRequest(config, observer), -1) << identity;
		PumpFor(config, 5);
		EXPECT_TRUE(observer.events.empty());
		EXPECT_FALSE(config.IsBusy());
	}
}

TEST_F(ServerConfig, ConfigFileLinesFollowTheirRules)
{
	// Spaces around a key or value are dropped, a line without a colon is skipped, and the first
	// GGI wins: 77, not 99.
	WriteAppFile("oconf.bar", "  GGI:  77\r\nbad line\nGameVer: a:b \n\nGGI: 99\n");
	OvrinSereverConfig config;
	EXPECT_EQ(config.GetGGI(), 77u);
	EXPECT_EQ(OvrinSereverConfig::GetGgi(), 77);
}
