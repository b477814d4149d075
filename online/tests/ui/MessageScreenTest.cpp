// The messages screen against the scripted stand-in service: what a sent message carries, the checks before
// sending, dates, links and the coasting list.
#include "CKestraFont.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinMessage.h"
#include "KestraStateMessage.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using kestra_tests::Touch;

namespace
{

//! What python3's base64 module makes of the text.
std::string pythonBase64(const std::string& text)
{
	const std::string command = "python3 -c 'import base64,os,sys; "
	                            "sys.stdout.write(base64.b64encode(os.fsencode(sys.argv[1])).decode())' " +
	                            OvrinTestPeer::Quote(text);
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	char buffer[256];
	while (pipe && std::fgets(buffer, sizeof buffer, pipe))
		output += buffer;
	if (pipe)
		pclose(pipe);
	return output;
}

//! The key-value fields of a request text "f|77|i|12|u|...|".
std::map<std::string, std::string> requestFields(const std::string& text)
{
	std::vector<std::string> parts;
	std::string part;
	for (char c : text)
	{
		if (c == '|')
		{
			parts.push_back(part);
			part.clear();
		}
		else
			part += c;
	}
	std::map<std::string, std::string> fields;
	for (size_t i = 0; i + 1 < parts.size(); i += 2)
		fields[parts[i]] = parts[i + 1];
	return fields;
}

//! `text` in the Base64 the service sends a message body in.
std::string base64(const std::string& text)
{
	char* encoded = nullptr;
	int encodedLength = 0;
	base64_encode(text.c_str(), int(text.size()), encoded, encodedLength);
	const std::string body(encoded, size_t(encodedLength));
	delete[] encoded;
	return body;
}

class MessageScreen : public ::testing::Test
{
protected:
	void Start(const std::vector<OvrinTestPeer::Answer>& script)
	{
		peer = std::make_unique<OvrinTestPeer>(script);
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
	}
	bool Await(KestraStateMessage& screen, int requests)
	{
		return kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
		                               [&] { return peer->RequestCount() >= requests && !screen.IsProcess(); });
	}
	//! Lists the inbox, which holds one message, and opens it for reading: the service has then had `requests`.
	void ReadTheOnlyMessage(KestraStateMessage& screen, int requests)
	{
		KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
		ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
		                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 1; }));
		screen.HandleEvent(Touch(kestra::kTouchPressed, 200, 60));
		screen.HandleEvent(Touch(kestra::kTouchReleased, 200, 60)); // the selected row: read it
		ASSERT_TRUE(Await(screen, requests));
		ASSERT_EQ(screen.GetView(), KestraStateMessage::kRead);
	}

	kestra_tests::ScreenFolder files;
	kestra_tests::PaintingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
};

TEST_F(MessageScreen, SendingEncodesSubjectAndBodyAsPythonDoes)
{
	struct Case
	{
		std::string body, subject;
	};
	const std::vector<Case> cases = {
	    {"See you at the park\nat six", "See you at the park"},
	    {"A first line longer than thirty-one characters", "A first line longer than thirty"},
	    {"x", "x"},
	    {"\nstarts with a line break", ""},
	    {"caf\xC3\xA9 | ^ and +/=", "caf\xC3\xA9 | ^ and +/="},
	    // Byte 31 is the second of an e acute's two: the subject stops before that e acute.
	    {"Ca" + kestra_tests::eAcutes(20), "Ca" + kestra_tests::eAcutes(14)},
	};
	std::vector<OvrinTestPeer::Answer> script(cases.size(), {"normal", "f|77|r|s|"});
	Start(script);
	for (size_t i = 0; i < cases.size(); ++i)
	{
		const Case& c = cases[i];
		kestra_tests::RecordingHost compose;
		KestraStateMessage screen(&compose, "bob");
		std::snprintf(screen.GetBodyBuffer(), KestraStateMessage::kBodyBytes, "%s", c.body.c_str());
		screen.OnMenuItemClicked(KestraState::kGoItem);
		ASSERT_TRUE(Await(screen, int(i) + 1));
		const auto fields = requestFields(peer->Request(int(i))["request"]);
		EXPECT_EQ(fields.at("f"), "77");
		EXPECT_EQ(fields.at("n"), "bob");
		EXPECT_EQ(fields.at("t"), "2");
		EXPECT_EQ(fields.at("l"), pythonBase64(c.subject)) << c.body;
		EXPECT_EQ(fields.at("o"), pythonBase64(c.body)) << c.body;
		EXPECT_STREQ(screen.GetSubject(), c.subject.c_str());
		// Sent from a friend's or the chat's screen: the notice, and the release after it closes the screen.
		EXPECT_EQ(screen.GetView(), KestraStateMessage::kBox);
		EXPECT_STREQ(screen.GetMessageBox()->GetText(), "Message sent.");
		screen.HandleEvent(Touch(kestra::kTouchReleased, 10, 10));
		EXPECT_EQ(compose.pops, std::vector<bool>{true});
	}
	EXPECT_EQ(cases[2].body.size(), 1u);
	EXPECT_EQ(pythonBase64(cases[2].body).substr(2), "==");
}

TEST_F(MessageScreen, RecipientAndBodyAreCheckedBeforeAnythingIsSent)
{
	Start({});
	struct Case
	{
		const char* recipient;
		const char* body;
		const char* text;
	};
	const Case cases[] = {
	    {"", "hello", "Please enter a recipient."},
	    {"bo-b", "hello", "No player of that name."},
	    {"b\xC3\xB6" "b", "hello", "No player of that name."},
	    {"bob", "", "Please write a message."},
	};
	for (const Case& c : cases)
	{
		KestraStateMessage screen(&host, c.recipient);
		std::snprintf(screen.GetBodyBuffer(), KestraStateMessage::kBodyBytes, "%s", c.body);
		screen.OnMenuItemClicked(KestraState::kGoItem);
		EXPECT_EQ(screen.GetView(), KestraStateMessage::kBox) << c.recipient;
		EXPECT_STREQ(screen.GetMessageBox()->GetTitle(), "Error");
		EXPECT_STREQ(screen.GetMessageBox()->GetText(), c.text) << c.recipient;
		// The release returns to the page, still writing.
		screen.HandleEvent(Touch(kestra::kTouchReleased, 10, 10));
		EXPECT_EQ(screen.GetView(), KestraStateMessage::kWrite);
	}
	EXPECT_EQ(peer->RequestCount(), 0);
}

TEST(MessageDates, WrittenInTheOrderOfEachLanguage)
{
	const struct
	{
		const char* time;
		int language;
		const char* text;
	} cases[] = {
	    {"2010-05-06 13:04:09", 0, "05/06/2010 13:04:09"}, {"2010-05-06 13:04:09", 1, "05/06/2010 13:04:09"},
	    {"2010-05-06 13:04:09", 2, "06.05.2010 13:04:09"}, {"2010-05-06 13:04:09", 3, "06/05/2010 13:04:09"},
	    {"2010-05-06 13:04:09", 4, "06/05/2010 13:04:09"}, {"2010-05-06 13:04:09", 5, "06/05/2010 13:04:09"},
	    {"2026-12-31 23:59:00", 0, "12/31/2026 23:59:00"}, {"2010-05-06 13:04:09", 6, ""},
	    {"", 0, ""},
	    // A value too large for its field cannot overflow the text.
	    {"99999999999-1-1 0:0:0", 3, "01/01/0-31073 00:00:00"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(KestraStateMessage::GetDateTimeStrByLang(c.time, c.language), c.text) << c.time << " " << c.language;
	EXPECT_EQ(KestraStateMessage::GetDateTimeStrByLang(nullptr, 0), "");
}

TEST(MessageLinks, TheFirstWebLinkOfABodyIsFound)
{
	const struct
	{
		const char* body;
		int start, end;
	} cases[] = {
	    {"see http://example.invalid/park now", 4, 31},
	    {"HTTP://CAPS.example\tand more", 0, 19},
	    {"two: http://a.b http://c.d", 5, 15},
	    {"ends http://x.y", 5, 15},
	    {"line\nhttp://a.b\nnext", 5, 15},
	    {"almost http://", -1, -1}, // the prefix alone at the very end is no link
	    {"no link here", -1, -1},
	    {"", -1, -1},
	};
	for (const auto& c : cases)
	{
		int start = 0, end = 0;
		KestraStateMessage::checkHttpLink(c.body, start, end);
		EXPECT_EQ(start, c.start) << c.body;
		EXPECT_EQ(end, c.end) << c.body;
	}
}

TEST_F(MessageScreen, AFlickedListCoastsSlowsAndStopsOnARow)
{
	std::string headers = "x|10|y";
	for (int i = 0; i < 10; ++i)
		headers += "|" + std::to_string(i + 1) + "^2^dA==^bob^7^2010-05-06 13:04:09^0";
	Start({{"normal", "f|75|r|s|" + headers}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 10; }));

	// A drag of 40 pixels in one frame, then the finger lifts.
	screen.HandleEvent(Touch(kestra::kTouchPressed, 200, 200));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 200, 160));
	screen.UpdateAnimation();
	EXPECT_EQ(screen.GetScrollOffset(), 40);
	EXPECT_EQ(screen.GetVelocity(), 40);
	EXPECT_FALSE(screen.HandleEvent(Touch(kestra::kTouchReleased, 200, 160))) << "a drag is no tap";
	EXPECT_EQ(screen.GetSelectedRow(), 0);

	// Each frame moves by the velocity, which loses 5 down to 5, then 1 until the offset is on a row.
	std::vector<int> offsets;
	for (int frame = 0; frame < 30 && screen.GetVelocity() != 0; ++frame)
	{
		screen.UpdateAnimation();
		offsets.push_back(screen.GetScrollOffset());
	}
	const std::vector<int> expected = {80, 115, 145, 170, 190, 205, 215, 220, 224, 227, 229, 230};
	EXPECT_EQ(offsets, expected);
	EXPECT_EQ(screen.GetScrollOffset() % KestraStateMessage::kRowHeight, 0);
	EXPECT_EQ(screen.GetVelocity(), 0);
}

TEST_F(MessageScreen, TheSentListIsHitWhereItsRowsAreDrawn)
{
	std::string headers = "x|3|y";
	for (int i = 0; i < 3; ++i)
		headers += "|" + std::to_string(i + 1) + "^dA==^7^bob^2010-05-06 13:04:09^1";
	Start({{"normal", "f|92|r|s|" + headers}});
	KestraStateMessage screen(&host, nullptr);
	screen.OnMenuItemClicked(KestraStateMessage::kSentListItem);
	ASSERT_TRUE(Await(screen, 1));
	ASSERT_EQ(screen.GetView(), KestraStateMessage::kSent);
	ASSERT_EQ(KestraState::m_gl_message->getMsgListCount(), 3);
	EXPECT_STREQ(KestraState::m_gl_message->getMsgTitle(0), "t") << "titles decoded";
	// Rows of the sent list are drawn 8 pixels lower than the inbox's: y 145 is the second row there (the
	// inbox's third), y 101 the first (the inbox's second).
	const auto tap = [&](int y) {
		screen.HandleEvent(Touch(kestra::kTouchPressed, 200, y));
		screen.HandleEvent(Touch(kestra::kTouchReleased, 200, y));
	};
	tap(145);
	EXPECT_EQ(screen.GetSelectedRow(), 1);
	tap(101);
	EXPECT_EQ(screen.GetSelectedRow(), 0);
	EXPECT_EQ(screen.GetView(), KestraStateMessage::kSent) << "a tap on another row only selects it";
}

// A date whose year the service put out of a calendar's range (35000, read as the 16-bit -30536) wraps to four
// lines in its column, 7 glyphs of font 9 wide: its row shows two, the second "...".
TEST_F(MessageScreen, AListRowsDateShowsTheLinesOfItsRow)
{
	Start({{"normal", "f|75|r|s|x|1|y|1^2^dA==^bob^7^35000-05-06 13:04:09^1"}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 1; }));
	screen.Paint();
	std::set<int> lines;
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 9)
			lines.insert(r.y);
	EXPECT_EQ(lines.size(), 2u);
}

// Inbox rows show their read state by the icon and a read row's date fades; the sent list has no icons and
// both lists carry the mailbox's title.
TEST_F(MessageScreen, ListRowsShowTheReadStateAndBothListsTheMailboxTitle)
{
	Start({{"normal", "f|75|r|s|x|2|y|1^2^dA==^bob^7^2010-05-06 13:04:09^1|2^2^dA==^amy^7^2010-05-06 13:04:09^0"},
	       {"normal", "f|92|r|s|x|1|y|3^dA==^7^bob^2010-05-06 13:04:09^1"}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 2; }));
	const auto title = [&] {
		std::vector<kestra_tests::Region> glyphs;
		for (const kestra_tests::Region& r : host.graphics.regions)
			if (kestra_tests::FrameSprite::FrameOf(r) < 0 && r.y == 28 && kestra_tests::PaintingHost::FontOf(r) == 2)
				glyphs.push_back(r);
		return kestra_tests::Shown(glyphs);
	};
	const auto icons = [&] {
		std::vector<std::vector<int>> drawn;
		for (const std::vector<int>& f : kestra_tests::FramesDrawn(host.graphics.regions))
			if (f[0] == 150 || f[0] == 151)
				drawn.push_back(f);
		return drawn;
	};
	screen.Paint();
	EXPECT_EQ(title(), kestra::GetString(39, -1));
	EXPECT_EQ(icons(), (std::vector<std::vector<int>>{{150, 20, 57}, {151, 20, 108}})) << "read, then unread";
	std::vector<unsigned> readDate, unreadDate;
	for (size_t i = 0; i < host.graphics.regions.size(); ++i)
	{
		const kestra_tests::Region& r = host.graphics.regions[i];
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 9)
			readDate.push_back(host.graphics.colors[i]);
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 3 && r.y > 96)
			unreadDate.push_back(host.graphics.colors[i]);
	}
	ASSERT_FALSE(readDate.empty());
	EXPECT_EQ(readDate.front(), 0xFF662600u) << "the read row's date in its own, opaque brown";
	ASSERT_FALSE(unreadDate.empty());
	EXPECT_NE(unreadDate.front(), 0xFF662600u);

	screen.OnMenuItemClicked(KestraStateMessage::kSentListItem);
	ASSERT_TRUE(Await(screen, 2));
	ASSERT_EQ(screen.GetView(), KestraStateMessage::kSent);
	host.graphics.regions.clear();
	screen.Paint();
	EXPECT_EQ(title(), kestra::GetString(39, -1));
	EXPECT_TRUE(icons().empty());
}

TEST_F(MessageScreen, ReadingAndReplyingToASenderWithALongName)
{
	const std::string sender(40, 's');
	Start({{"normal", "f|75|r|s|x|1|y|5^2^dA==^" + sender + "^7^2010-05-06 13:04:09^0"},
	       {"normal", "f|76|r|s|aGkgaHR0cDovL2EuYi9j"},
	       {"normal", "f|61|r|s|x|0|y"}});
	KestraStateMessage screen(&host, nullptr);
	ASSERT_NO_FATAL_FAILURE(ReadTheOnlyMessage(screen, 3));
	EXPECT_STREQ(KestraState::m_gl_message->getMsgBody(), "hi http://a.b/c") << "decoded";
	EXPECT_EQ(screen.GetLinkStart(), 3);
	EXPECT_EQ(screen.GetLinkEnd(), 15);
	screen.OnMenuItemClicked(KestraStateMessage::kReplyItem);
	EXPECT_EQ(screen.GetView(), KestraStateMessage::kWrite);
	EXPECT_EQ(std::string(screen.GetRecipient()), sender.substr(0, 15)) << "cut to the field, never spilled";
}

// Names longer than the recipient's 15 bytes are cut between characters: nine e acutes (18 bytes) keep seven.
TEST_F(MessageScreen, ARecipientsNameIsCutBetweenCharacters)
{
	Start({{"normal", "f|75|r|s|x|1|y|5^2^dA==^" + kestra_tests::eAcutes(9) + "^7^2010-05-06 13:04:09^0"},
	       {"normal", "f|76|r|s|aGk="},
	       {"normal", "f|61|r|s|x|0|y"}});
	kestra_tests::RecordingHost compose;
	const std::string given = kestra_tests::eAcutes(9);
	KestraStateMessage written(&compose, given.c_str());
	EXPECT_EQ(std::string(written.GetRecipient()), kestra_tests::eAcutes(7)) << "a name given to write to";

	KestraStateMessage screen(&host, nullptr);
	ASSERT_NO_FATAL_FAILURE(ReadTheOnlyMessage(screen, 3));
	screen.OnMenuItemClicked(KestraStateMessage::kReplyItem);
	EXPECT_EQ(std::string(screen.GetRecipient()), kestra_tests::eAcutes(7)) << "the sender replied to";
}

TEST_F(MessageScreen, AMessageOfMegabytesIsKeptAsFarAsAPageShowsAndWrappedOnce)
{
	// The service's attention text of 2 MB, and a user's message of a megabyte (sent in Base64).
	const size_t megabyte = 1024 * 1024;
	std::string attention, text;
	while (attention.size() < 2 * megabyte)
		attention += "Be kind to other skaters at the park. ";
	while (text.size() < megabyte)
		text += "See you at the bowl at six ";
	const std::string body = base64(text);
	Start({{"normal", "f|99|r|s|" + attention},
	       {"normal", "f|75|r|s|x|1|y|5^2^dA==^bob^7^2010-05-06 13:04:09^0"},
	       {"normal", "f|76|r|s|" + body},
	       {"normal", "f|61|r|s|x|0|y"}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_user->sendGetAttention();
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_user->getAttention() != nullptr; }, 30));
	ASSERT_NO_FATAL_FAILURE(ReadTheOnlyMessage(screen, 4));

	// What is kept of both texts is what a page shows, cut between characters, not the megabytes.
	const size_t keptAttention = std::strlen(KestraState::m_gl_user->getAttention());
	const size_t keptBody = std::strlen(KestraState::m_gl_message->getMsgBody());
	EXPECT_LE(keptAttention, kestra::OvrinPayload::kMaxPageTextBytes);
	EXPECT_LE(keptBody, kestra::OvrinPayload::kMaxPageTextBytes);
	EXPECT_EQ(attention.compare(0, keptAttention, KestraState::m_gl_user->getAttention()), 0);
	EXPECT_EQ(text.compare(0, keptBody, KestraState::m_gl_message->getMsgBody()), 0) << "decoded";

	// Painted frame after frame, the page is wrapped once: every later frame reads only the characters of the
	// lines it shows.
	const auto charactersRead = [&] {
		return host.GetFont(6)->GetCharactersRead() + host.GetFont(8)->GetCharactersRead();
	};
	const unsigned long long before = charactersRead();
	screen.Paint();
	const unsigned long long firstFrame = charactersRead() - before;
	EXPECT_LE(firstFrame, 2 * (keptAttention + keptBody));
	const int frames = 30;
	for (int frame = 1; frame < frames; ++frame)
	{
		host.graphics.regions.clear();
		host.graphics.colors.clear();
		host.graphics.scales.clear();
		screen.Paint();
	}
	const unsigned long long laterFrames = charactersRead() - before - firstFrame;
	EXPECT_LE(laterFrames, (frames - 1) * 2000ull) << "a page shows a few hundred characters";
	EXPECT_GT(laterFrames, 0ull) << "the page is drawn";
	EXPECT_NE(kestra_tests::Shown(host.graphics).find("Seeyouatthebowlatsix"), std::string::npos)
	    << kestra_tests::Shown(host.graphics);
}

} // namespace

namespace
{

// A user's message of a megabyte comes in Base64 and is cut after it is decoded, between characters: "Hi " and then
// "Olli", a euro sign and a space (8 bytes) again and again, whose byte 65536 is the second of a euro sign's three,
// so the body is kept as far as the "Olli" before that sign (65535 bytes). Scrolled to its end, the page ends on
// that "Olli", with no unknown glyph from half a character.
TEST_F(MessageScreen, ABodyIsCutBetweenCharactersAfterItIsDecoded)
{
	std::string text = "Hi ";
	while (text.size() < 1024 * 1024)
		text += "Olli\xE2\x82\xAC ";
	const std::string body = base64(text);
	Start({{"normal", "f|75|r|s|x|1|y|5^2^dA==^bob^7^2010-05-06 13:04:09^0"},
	       {"normal", "f|76|r|s|" + body},
	       {"normal", "f|61|r|s|x|0|y"}});
	KestraStateMessage screen(&host, nullptr);
	ASSERT_NO_FATAL_FAILURE(ReadTheOnlyMessage(screen, 3));
	EXPECT_EQ(std::string(KestraState::m_gl_message->getMsgBody()), text.substr(0, 65535));

	screen.Paint();
	screen.ChangeOffset(1 << 30);
	host.graphics.regions.clear();
	screen.Paint();
	// The glyphs of the body's font on the page's lowest line.
	std::vector<kestra_tests::Region> last;
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 6 &&
		    (last.empty() || r.y >= last.front().y))
		{
			if (!last.empty() && r.y > last.front().y)
				last.clear();
			last.push_back(r);
		}
	const std::string lastLine = kestra_tests::Shown(last);
	ASSERT_GE(lastLine.size(), 9u) << lastLine;
	EXPECT_EQ(lastLine.substr(lastLine.size() - 9), "<213>Olli") << lastLine;
}

} // namespace

namespace
{

// A header list of a megabyte: the entry whose title is a megabyte holds no more than a header does and is not
// kept; the other shows, and each frame of the list reads only its rows' texts.
TEST_F(MessageScreen, AListOfAMegabyteShowsItsRowsAndEachFrameReadsOnlyThem)
{
	std::string title;
	while (title.size() < 1024 * 1024)
		title += "Meet at the bowl ";
	Start({{"normal", "f|75|r|s|x|2|y|5^2^" + title + "^carol^7^2010-05-06 13:04:09^0|6^2^UGFyayBhdCBzaXg=^bob^8^"
	                  "2010-05-06 13:04:09^0"}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 2; }));
	// Two rows of a sender, a title and a date, and the screen's labels: the megabyte header's row keeps its
	// sender and its title cut to what the row shows.
	const int frames = 20;
	EXPECT_LE(host.CharactersReadOverFrames(screen, frames), frames * 2000ull);
	const std::string shown = kestra_tests::Shown(host.graphics);
	EXPECT_NE(shown.find("Parkatsix"), std::string::npos) << shown;
	EXPECT_NE(shown.find("carolMeetatthebowl"), std::string::npos) << shown;
	EXPECT_EQ(shown.find("Meet", shown.find("Meet") + 20), std::string::npos) << "the title once, cut: " << shown;
}

} // namespace

namespace
{

std::string repeatedText(const std::string& text, int times)
{
	std::string all;
	for (int i = 0; i < times; ++i)
		all += text;
	return all;
}

//! A header of the list answers: id, type (received lists only), title and the rest.
std::string header(int id, int type, const std::string& title)
{
	return std::to_string(id) + (type > 0 ? "^" + std::to_string(type) : "") + "^" + title +
	       (type > 0 ? "^bob^7" : "^7^bob") + "^2010-05-06 13:04:09^0";
}

// A user's title of 406 bytes comes in Base64 (544 characters): the row shows its own text, not the Base64, and
// the title is kept as far as its 255 bytes hold whole characters: "Grinds" and 124 e acutes (254 bytes; the
// 255th byte is the first of an e acute).
TEST_F(MessageScreen, ALongTitleIsShownAsItsOwnText)
{
	const std::string title = "Grinds" + kestra_tests::eAcutes(200);
	Start({{"normal", "f|75|r|s|x|1|y|" + header(5, 2, base64(title))}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == 1; }));
	EXPECT_EQ(std::string(KestraState::m_gl_message->getMsgTitle(0)), "Grinds" + kestra_tests::eAcutes(124));

	screen.Paint();
	std::vector<kestra_tests::Region> titleGlyphs; // an unread row's title is in font 6
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 6)
			titleGlyphs.push_back(r);
	const std::string shown = kestra_tests::Shown(titleGlyphs);
	ASSERT_EQ(shown.compare(0, 6, "Grinds"), 0) << shown;
	const std::string accent = shown.substr(6, shown.find('>', 6) + 1 - 6);
	ASSERT_EQ(accent.front(), '<') << shown;
	EXPECT_EQ(shown.compare(6, 10 * accent.size(), repeatedText(accent, 10)), 0) << shown;
}

// A title holds 255 bytes once decoded (127 in a sent list), cut there between characters whatever their size;
// user titles come in Base64, notices as they are, and a title that is not Base64 shows as it came.
TEST_F(MessageScreen, TitlesAreCutAfterDecodingBetweenCharacters)
{
	using kestra_tests::eAcutes;
	const std::string euro = "\xE2\x82\xAC", grin = "\xF0\x9F\x98\x80";
	const struct
	{
		const char* what;
		int type;
		bool inBase64;
		std::string title, kept;
	} received[] = {
	    {"ASCII", 2, true, std::string(300, 'a'), std::string(255, 'a')},
	    {"2-byte characters, the limit between two", 2, true, "a" + eAcutes(200), "a" + eAcutes(127)},
	    {"2-byte characters, the limit inside one", 2, true, eAcutes(200), eAcutes(127)},
	    {"3-byte characters, the limit between two", 2, true, repeatedText(euro, 100), repeatedText(euro, 85)},
	    {"3-byte characters, the limit after a first byte", 2, true, "ab" + repeatedText(euro, 100),
	     "ab" + repeatedText(euro, 84)},
	    {"3-byte characters, the limit after a second byte", 2, true, "a" + repeatedText(euro, 100),
	     "a" + repeatedText(euro, 84)},
	    {"4-byte characters, the limit inside one", 2, true, repeatedText(grin, 80), repeatedText(grin, 63)},
	    {"4-byte characters, the limit between two", 2, true, "abc" + repeatedText(grin, 80),
	     "abc" + repeatedText(grin, 63)},
	    {"a short title", 2, true, "Hi " + eAcutes(1), "Hi " + eAcutes(1)},
	    {"a notice", 4, false, "x" + eAcutes(200), "x" + eAcutes(127)},
	    {"a user's title that is not Base64", 2, false, "not Base64 " + eAcutes(200), "not Base64 " + eAcutes(122)},
	};
	const size_t count = sizeof received / sizeof received[0];
	std::string headers = "x|" + std::to_string(count) + "|y";
	for (size_t i = 0; i < count; ++i)
		headers += "|" + header(int(i) + 1, received[i].type,
		                        received[i].inBase64 ? base64(received[i].title) : received[i].title);
	const std::string sent =
	    "x|2|y|" + header(1, 0, base64(eAcutes(100))) + "|" + header(2, 0, base64("a" + eAcutes(100)));
	Start({{"normal", "f|75|r|s|" + headers}, {"normal", "f|92|r|s|" + sent}});
	KestraStateMessage screen(&host, nullptr);
	KestraState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return KestraState::m_gl_message->getMsgListCount() == int(count); }));
	for (size_t i = 0; i < count; ++i)
		EXPECT_EQ(std::string(KestraState::m_gl_message->getMsgTitle(int(i))), received[i].kept) << received[i].what;

	screen.OnMenuItemClicked(KestraStateMessage::kSentListItem);
	ASSERT_TRUE(Await(screen, 2));
	ASSERT_EQ(KestraState::m_gl_message->getMsgListCount(), 2);
	EXPECT_EQ(std::string(KestraState::m_gl_message->getMsgTitle(0)), eAcutes(63)) << "126 bytes";
	EXPECT_EQ(std::string(KestraState::m_gl_message->getMsgTitle(1)), "a" + eAcutes(63)) << "127 bytes";
}

} // namespace
