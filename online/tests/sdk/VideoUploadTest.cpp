// The video upload: account and details (105), then the replay compressed into a multipart upload (106).
#include "OvrinSereverConfig.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"
#include "OvrinYoutube.h"
#include "RecordingObserver.h"
#include "SSEncDec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

// Drives the upload client against a scripted peer that answers requests in order and keeps them,
// then compares what went out with what the observer heard. configureFor has to come before the
// first request, because it supplies the peer's URL and the values 4242 and 5 that the requests
// carry. sendInfo performs the account step and pumps until its event arrives. The upload in step
// 106 depends on the video ID taken from the 105 answer. The last two tests need no peer: one
// feeds payloads straight to the parser, the other expects failures before anything is sent.
class VideoUpload : public OvrinSdkTest
{
protected:
	//! Loads a server configuration whose service URL is the peer, as the game does at start.
	void configureFor(OvrinTestPeer& peer)
	{
		WriteAppFile("oconf.bar", "GGI: 4242\nGameVer: 1.0.3\n");
		WriteAppFile("serverConfig.sav", "GameVer: 1.0.3\r\nGGI: 4242\r\nDate: 1-1\r\ntype: t\r\nOvrinURL: " + peer.Url() +
		                                     "\r\nOVPHPVerNo: 5\r\n");
		OvrinSereverConfig config;
		// Matches the "Date: 1-1" line of the saved file, so the result does not depend on the day
		// the test runs.
		config.SetToday(GameDate{1, 1});
		// Starts at a value other than the expected 1, so the check below passes only if the call
		// has set it.
		int out = -2;
		config.SendGetSreverConfig(out);
		// ASSERT_EQ needs a void function. A failure here leaves this helper only; the calling
		// test goes on.
		ASSERT_EQ(out, 1);
	}

	std::string sendInfo(OvrinYoutube& youtube, RecordingObserver& observer, bool scramble, const char* password = "pa55",
	                     bool flag = true, const char* extra = nullptr)
	{
		// Events from earlier sends stay in the list, so the wait is for growth past this count,
		// not for a non-empty list.
		size_t before = observer.events.size();
		youtube.SetUID("0");
		youtube.sendAddVideoInfo("skater", password, "Plankora 2026", "Plankora", flag, scramble, extra);
		EXPECT_TRUE(Pump(youtube, [&] { return observer.events.size() > before; }));
		return observer.events.empty() ? "" : observer.events.back();
	}
};

TEST_F(VideoUpload, ReplayArrivesCompressedInAMultipartUpload)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|A1B2|u|77|"},
	                    OvrinTestPeer::Answer{"normal", "f|106|r|s|"}});
	ASSERT_TRUE(peer.Running());
	configureFor(peer);
	OvrinYoutube youtube;
	RecordingObserver observer;
	youtube.RegisterObserver(&observer);
	EXPECT_EQ(sendInfo(youtube, observer, true), "success 105 vid|A1B2|u|77|");
	ASSERT_STREQ(youtube.GetVideoId(), "A1B2");

	// 7732 is 0x1E34, the four bytes looked for in the upload's body below.
	std::string replay(7732, '\0');
	// The i / 100 term shifts the pattern every hundred bytes, so it is no plain repeat: byte 0 is
	// 0, byte 100 is 701 & 0xFF = 189.
	for (size_t i = 0; i < replay.size(); ++i)
		replay[i] = char((i * 7 + i / 100) & 0xFF);
	// The temporary stream closes at the end of this statement, so the whole file is on disk
	// before the script compares it with the upload.
	std::ofstream(m_appDir + "/replay.sav", std::ios::binary) << replay;
	// The 77 is the u field of the 105 answer; the test sets it by hand, and request 106 must
	// carry it.
	youtube.SetUID("77");
	int length = int(replay.size());
	youtube.sendAddVideoData(replay.data(), length);
	ASSERT_TRUE(Pump(youtube, [&] { return observer.events.size() == 2; }, 10000));
	EXPECT_EQ(observer.events[1], "success 106 ");

	OvrinTestPeer::Fields upload = peer.Request(1);
	EXPECT_EQ(upload["method"], "POST");
	EXPECT_EQ(upload["request"], "f|106|i|4242|u|77|vid|A1B2|");
	EXPECT_EQ(upload["form:v"], "5");
	// The original length stands big-endian directly after the part's header, whose last line and
	// blank line take 27 bytes (23 and two CR LF pairs). The explicit 4 is needed because the
	// pattern starts with zero bytes, which would end a C string at once.
	EXPECT_EQ(peer.RequestBody(1).find("\x00\x00\x1E\x34", 0, 4),
	          peer.RequestBody(1).find("Content-Type: video/avi\r\n\r\n") + 27);
	std::string output;
	EXPECT_EQ(OvrinTestPeer::RunScript("check-upload " + OvrinTestPeer::Quote(peer.LogBase(1)) + " " +
	                                       OvrinTestPeer::Quote(m_appDir + "/replay.sav"),
	                                   output),
	          0)
		<< output;
	EXPECT_NE(output.find("filename A1B2"), std::string::npos) << output;
}

TEST_F(VideoUpload, AvailabilityThenPasswordPlainOrScrambled)
{
	// One answer for the 104 check and one for each of the five sendInfo calls; another send needs
	// another answer here.
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|104|r|s|"}, OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|V|"},
	                    OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|V|"}, OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|V|"},
	                    OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|V|"}, OvrinTestPeer::Answer{"normal", "f|105|r|s|vid|V|"}});
	ASSERT_TRUE(peer.Running());
	configureFor(peer);
	OvrinYoutube youtube;
	RecordingObserver observer;
	youtube.RegisterObserver(&observer);
	youtube.SetUID("0");
	youtube.sendCheckReplayVideoAvailable();
	ASSERT_TRUE(Pump(youtube, [&] { return !observer.events.empty(); }));
	EXPECT_EQ(observer.events[0], "success 104 ");
	EXPECT_EQ(peer.Request(0)["request"], "f|104|i|4242|u|0|");

	sendInfo(youtube, observer, false);
	EXPECT_EQ(peer.Request(1)["request"], "f|105|i|4242|u|0|gu|skater|gp|pa55|l|Plankora 2026|vc|Plankora|p|1|");

	sendInfo(youtube, observer, true);
	const char account[] = "skater";
	const char password[] = "pa55";
	// For "pa55" and "skater" the bytes are 03, 0A, 54 and 41 in hex. Equal characters would give
	// a zero byte, so the length is passed to Encode and no terminator is relied on.
	unsigned char mixed[4];
	for (int i = 0; i < 4; ++i)
		mixed[i] = static_cast<unsigned char>(password[i] ^ account[i]);
	std::string scrambled = SSEncDec::Encode(mixed, 4, true);
	EXPECT_EQ(peer.Request(2)["request"],
	          "f|105|i|4242|u|0|gu|skater|gp|" + scrambled + "|l|Plankora 2026|vc|Plankora|p|1|pt|1|");

	// A password longer than the account: its last bytes meet the account's zero padding and stay as typed.
	sendInfo(youtube, observer, true, "pa55word");
	const unsigned char longer[] = {'p' ^ 's', 'a' ^ 'k', '5' ^ 'a', '5' ^ 't', 'w' ^ 'e', 'o' ^ 'r', 'r', 'd'};
	EXPECT_EQ(peer.Request(3)["request"], "f|105|i|4242|u|0|gu|skater|gp|" + SSEncDec::Encode(longer, 8, true) +
	                                          "|l|Plankora 2026|vc|Plankora|p|1|pt|1|");

	// The flag cleared, and the optional field last, after the scrambling mark when there is one.
	sendInfo(youtube, observer, false, "pa55", false, "extra text");
	EXPECT_EQ(peer.Request(4)["request"],
	          "f|105|i|4242|u|0|gu|skater|gp|pa55|l|Plankora 2026|vc|Plankora|p|0|v|extra text|");
	sendInfo(youtube, observer, true, "pa55", true, "x");
	EXPECT_EQ(peer.Request(5)["request"],
	          "f|105|i|4242|u|0|gu|skater|gp|" + scrambled + "|l|Plankora 2026|vc|Plankora|p|1|pt|1|v|x|");
}

TEST_F(VideoUpload, VideoIdComesOnlyFromTheFirstField)
{
	struct Case
	{
		const char* payload;
		const char* id;
	};
	// The name vid must come first and have a value. An ID of 31 characters is kept and one of 32
	// is refused, as is one with a quote or line break.
	const Case cases[] = {
		{"vid|A1B2|u|77|", "A1B2"},
		{"u|77|vid|A1B2|", nullptr},
		{"vid", nullptr},
		{"", nullptr},
		{"vid|\"x\r\n|", nullptr},
		{"vid|0123456789012345678901234567890|", "0123456789012345678901234567890"},
		{"vid|01234567890123456789012345678901|", nullptr},
	};
	// One object serves all rows, so a refused payload after an accepted one, as in the second
	// row, also shows that the old ID is dropped.
	OvrinYoutube youtube;
	for (const Case& c : cases)
	{
		youtube.processAddVideoInfo(c.payload, std::strlen(c.payload));
		if (c.id)
			EXPECT_STREQ(youtube.GetVideoId(), c.id) << c.payload;
		else
			EXPECT_EQ(youtube.GetVideoId(), nullptr) << c.payload;
	}
}

TEST_F(VideoUpload, MissingArgumentsFailAtOnceAndSendNothing)
{
	OvrinYoutube youtube;
	RecordingObserver observer;
	youtube.RegisterObserver(&observer);
	int length = 4;
	youtube.sendAddVideoData("data", length);
	youtube.sendAddVideoInfo("a", nullptr, "t", "d", true, true, nullptr);
	// Nothing has pumped the client, so both failures must have come from inside the send calls,
	// in call order.
	EXPECT_EQ(observer.events, (std::vector<std::string>{"failure 106 -100", "failure 105 -100"}));
	EXPECT_FALSE(youtube.IsBusy());
}
