// The chat screen's own rules without a chat server: the wire form of a line, the fling and the ends of the
// list, the colour picker's presses, and adding a talker as a friend. The room is one the screen holds but
// never joined; the friend list comes from the scripted stand-in.
#include "CKestraMessageBox.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateChat.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

using kestra_tests::Touch;

namespace
{
const char* const kRoom = "r@conference.localhost";

class ChatScreenOffline : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The user is alice; the friend list the screen asks for by itself has bob as her only friend.
		peer = std::make_unique<OvrinTestPeer>(std::vector<OvrinTestPeer::Answer>{
		    {"normal", "f|81|r|s|un|1001|n|alice"}, {"normal", "f|61|r|s|0|1|0|1002^bob^US^3,1,2^40^2^g^2^EN^^"}});
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
		screen = std::make_unique<KestraStateChat>(
		    &host, new kestra::OvrinChatRoom(KestraState::m_gl_chat, kRoom, "r", "alice"));
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(kestra_tests::PumpUntil([] { KestraState::m_gl_user->Update(); },
		                                    [] { return KestraState::m_gl_user->getUserName() != nullptr; }));
		screen->OnChatRoomPresence(kRoom, "alice", kestra::OVRIN_ROOM_PRESENT);
		ASSERT_EQ(screen->GetMode(), KestraStateChat::kChatting);
		ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen->UpdateAnimation(); },
		                                    [] { return KestraState::m_gl_userFriend->GetFriendsCount() == 1; }));
	}
	void lines(int count, const char* talker = "carol")
	{
		for (int i = 0; i < count; ++i)
			screen->OnChatRoomMessage(kRoom, talker, ("line " + std::to_string(i)).c_str());
	}

	kestra_tests::ScreenFolder files;
	kestra_tests::RecordingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<KestraStateChat> screen;
};

TEST(ChatLine, TheWireFormCarriesTheColourAndFitsTwoHundredFiftyFiveBytes)
{
	EXPECT_EQ(KestraStateChat::EncodeLine(5, "hi"), "\\5\\hi");
	const std::string longText(300, 'a');
	const std::string wire = KestraStateChat::EncodeLine(7, longText.c_str());
	EXPECT_EQ(wire.size(), 255u);
	EXPECT_EQ(wire.substr(0, 3), "\\7\\");
	// 251 bytes of 'a' then a two-byte letter: the letter does not fit whole and is left out.
	const std::string accented = std::string(251, 'a') + "\xC3\xA9" + "b";
	EXPECT_EQ(KestraStateChat::EncodeLine(0, accented.c_str()), "\\0\\" + std::string(251, 'a'));

	const struct
	{
		const char* wire;
		int colour;
		const char* text;
	} cases[] = {{"\\3\\x", 3, "x"}, {"\\0\\", 0, ""}, {"\\8\\x", 0, "x"}, {"\\a\\x", 0, "x"},
	             {"\\\\x", 0, "x"},  {"\\3", 0, "\\3"}, {"x\\3\\", 0, "x\\3\\"}};
	for (const auto& c : cases)
	{
		std::string text;
		EXPECT_EQ(KestraStateChat::DecodeLine(c.wire, text), c.colour) << c.wire;
		EXPECT_EQ(text, c.text) << c.wire;
	}
	EXPECT_EQ(KestraStateChat::ColourValue(3), 0xff006a0eu);
	EXPECT_EQ(KestraStateChat::ColourValue(9), KestraStateChat::ColourValue(0));
}

// The answer to an invitation left as a message for a friend who is not online changes nothing on the screen.
TEST_F(ChatScreenOffline, AMessageSentToAFriendLeavesTheChatAsItWas)
{
	char none[] = "";
	screen->OnRequestSuccess(77, none, 0);
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kChatting);
}

TEST_F(ChatScreenOffline, AFlingSlowsByFiveAFrameAndTheEndsStopIt)
{
	lines(20);
	EXPECT_FALSE(screen->GetRoomInfo(kRoom)->lines.back().friendTalker) << "carol is not alice's friend";
	const int bottom = screen->GetMaxScroll();
	ASSERT_GT(bottom, 100);
	EXPECT_EQ(screen->GetScroll(), bottom);
	screen->HandleEvent(Touch(kestra::kTouchPressed, 200, 100));
	screen->HandleEvent(Touch(kestra::kTouchHeld, 200, 120));
	screen->UpdateAnimation();
	screen->HandleEvent(Touch(kestra::kTouchReleased, 200, 120));
	EXPECT_EQ(screen->GetSpeed(), -20);
	int previous = screen->GetScroll();
	for (int moved : {15, 10, 5, 0})
	{
		screen->UpdateAnimation();
		EXPECT_EQ(previous - screen->GetScroll(), moved);
		previous = screen->GetScroll();
	}
	EXPECT_EQ(screen->GetSpeed(), 0);

	// A drag past the top stops there, with no speed left.
	screen->HandleEvent(Touch(kestra::kTouchPressed, 200, 80));
	screen->HandleEvent(Touch(kestra::kTouchHeld, 200, 80 + bottom + 50));
	screen->HandleEvent(Touch(kestra::kTouchReleased, 200, 80 + bottom + 50));
	EXPECT_EQ(screen->GetScroll(), 0);
	EXPECT_EQ(screen->GetSpeed(), 0);
}

TEST_F(ChatScreenOffline, WhenAllLinesFitNothingScrolls)
{
	lines(2);
	EXPECT_EQ(screen->GetMaxScroll(), 0);
	screen->HandleEvent(Touch(kestra::kTouchPressed, 200, 100));
	screen->HandleEvent(Touch(kestra::kTouchHeld, 200, 60));
	screen->HandleEvent(Touch(kestra::kTouchReleased, 200, 60));
	EXPECT_EQ(screen->GetScroll(), 0);
}

TEST_F(ChatScreenOffline, ThePickerTakesASwatchOnlyOnRelease)
{
	screen->OnMenuItemClicked(KestraStateChat::kColourItem);
	ASSERT_EQ(screen->GetMode(), KestraStateChat::kPicker);
	// Pressed on swatch 1, slid onto swatch 6 (column 2, row 1), released there.
	screen->HandleEvent(Touch(kestra::kTouchPressed, 135 + 56 + 5, 140));
	EXPECT_EQ(screen->GetPickerIndex(), 1);
	screen->HandleEvent(Touch(kestra::kTouchHeld, 135 + 112 + 5, 132 + 56 + 5));
	screen->HandleEvent(Touch(kestra::kTouchReleased, 135 + 112 + 5, 132 + 56 + 5));
	EXPECT_EQ(screen->GetTextColour(), 6);
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kChatting);

	// Slid off the panel: nothing is taken; a press outside closes the picker unchanged.
	screen->OnMenuItemClicked(KestraStateChat::kColourItem);
	screen->HandleEvent(Touch(kestra::kTouchPressed, 140, 140));
	screen->HandleEvent(Touch(kestra::kTouchHeld, 20, 20));
	screen->HandleEvent(Touch(kestra::kTouchReleased, 20, 20));
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kPicker);
	screen->HandleEvent(Touch(kestra::kTouchPressed, 20, 20));
	screen->HandleEvent(Touch(kestra::kTouchReleased, 20, 20));
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kChatting);
	EXPECT_EQ(screen->GetTextColour(), 6);
	// Between swatches (35 pixels from one's corner) and in the panel's right margin is no swatch; the
	// margins left of and above the first swatches belong to them.
	const struct
	{
		int x, y, colour;
	} taps[] = {{135 + 35, 140, 6}, {135 + 4 * 56 + 5, 140, 6}, {110, 140, 0}, {135 + 56 + 5, 100, 1},
	            {110, 132 + 56 + 5, 4}, {135 + 5, 70, 4}};
	for (const auto& t : taps)
	{
		screen->OnMenuItemClicked(KestraStateChat::kColourItem);
		screen->HandleEvent(Touch(kestra::kTouchPressed, t.x, t.y));
		screen->HandleEvent(Touch(kestra::kTouchReleased, t.x, t.y));
		EXPECT_EQ(screen->GetTextColour(), t.colour) << t.x << ", " << t.y;
		if (screen->GetMode() == KestraStateChat::kPicker)
		{
			screen->HandleEvent(Touch(kestra::kTouchPressed, 20, 20));
			screen->HandleEvent(Touch(kestra::kTouchReleased, 20, 20));
		}
	}
}

TEST_F(ChatScreenOffline, APressOnAStrangersLineAsksToAddThem)
{
	// Three people: names are drawn by the lines, and a press beside one picks its talker.
	screen->OnChatRoomPresence(kRoom, "bob", kestra::OVRIN_ROOM_PRESENT);
	screen->OnChatRoomPresence(kRoom, "carol", kestra::OVRIN_ROOM_PRESENT);
	screen->OnChatRoomMessage(kRoom, "carol", "hello");
	screen->OnChatRoomMessage(kRoom, "bob", "hi");
	screen->OnChatRoomMessage(kRoom, "alice", "hey");
	ASSERT_EQ(screen->GetMaxScroll(), 0);
	// Lines top at 70 and step 24 (one line of 14 and 10): welcome, three arrivals, carol, bob, alice.
	const struct
	{
		int y;
		const char* talker;
	} presses[] = {{70, ""}, {70 + 4 * 24, "carol"}, {70 + 5 * 24, "bob"}, {70 + 6 * 24, ""}, {70 + 4 * 24 + 11, ""}};
	for (const auto& p : presses)
		EXPECT_EQ(screen->GetPosTalker(p.y), p.talker) << p.y;

	screen->HandleEvent(Touch(kestra::kTouchPressed, 420, 70 + 5 * 24));
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kChatting) << "bob is a friend already";
	screen->HandleEvent(Touch(kestra::kTouchPressed, 420, 70 + 4 * 24));
	ASSERT_EQ(screen->GetMode(), KestraStateChat::kConfirmFriend);
	EXPECT_STREQ(screen->GetMessageBox()->GetText(), "Add carol as a friend?");
	screen->OnMenuItemClicked(CKestraMessageBox::kCancelItem);
	EXPECT_EQ(screen->GetMode(), KestraStateChat::kChatting);
}
} // namespace

namespace
{
// A talker's name is kept to 15 bytes for adding them, cut between characters: of nine e acutes (18 bytes), seven.
TEST_F(ChatScreenOffline, AddingATalkerWithALongNameCutsItBetweenCharacters)
{
	const std::string nine = kestra_tests::eAcutes(9), seven = kestra_tests::eAcutes(7);
	screen->OnChatRoomPresence(kRoom, "bob", kestra::OVRIN_ROOM_PRESENT);
	screen->OnChatRoomPresence(kRoom, nine.c_str(), kestra::OVRIN_ROOM_PRESENT);
	screen->OnChatRoomMessage(kRoom, nine.c_str(), "hello");
	// Lines top at 70 and step 24: welcome, three arrivals, then the line.
	screen->HandleEvent(Touch(kestra::kTouchPressed, 420, 70 + 4 * 24));
	ASSERT_EQ(screen->GetMode(), KestraStateChat::kConfirmFriend);
	EXPECT_EQ(std::string(screen->GetMessageBox()->GetText()), "Add " + seven + " as a friend?");
}

// A line without a talker is the room's own notice: nothing is added, not even an empty name.
TEST_F(ChatScreenOffline, ALineWithoutATalkerAddsNothing)
{
	const size_t before = screen->GetRoomInfo(kRoom)->lines.size();
	screen->OnChatRoomMessage(kRoom, "", "\\0\\the room's subject");
	screen->OnChatRoomMessage(kRoom, nullptr, "\\0\\the room's subject");
	EXPECT_EQ(screen->GetRoomInfo(kRoom)->lines.size(), before);
	screen->OnChatRoomMessage(kRoom, "carol", "\\0\\hi");
	ASSERT_EQ(screen->GetRoomInfo(kRoom)->lines.size(), before + 1);
	EXPECT_STREQ(screen->GetRoomInfo(kRoom)->lines.back().text.c_str(), "hi");
}
} // namespace

namespace
{
// Who joins or leaves is written whole with the sentence, in 63 characters: a name of 40 e acutes (80 bytes) and
// the sentence's 17 characters fit; of 70, the name gives way, cut between characters, and the sentence stays.
TEST_F(ChatScreenOffline, ANameThatJoinsOrLeavesIsWrittenWithTheWholeSentence)
{
	const struct
	{
		std::string name;
		int presence;
		std::string line;
	} cases[] = {
		{kestra_tests::eAcutes(40), kestra::OVRIN_ROOM_PRESENT, kestra_tests::eAcutes(40) + " joined the room."},
		{kestra_tests::eAcutes(40), kestra::OVRIN_ROOM_LEFT, kestra_tests::eAcutes(40) + " left the room."},
		{kestra_tests::eAcutes(70), kestra::OVRIN_ROOM_PRESENT, kestra_tests::eAcutes(46) + " joined the room."},
	};
	for (const auto& c : cases)
	{
		screen->OnChatRoomPresence(kRoom, c.name.c_str(), c.presence);
		EXPECT_EQ(std::string(screen->GetRoomInfo(kRoom)->lines.back().text.c_str()), c.line) << c.name.size();
	}
}

// A long chat keeps every line; a talker who floods the room with lines of the longest kept, 4 KiB each, is held to
// a few megabytes, the newest of his lines kept, in order.
TEST_F(ChatScreenOffline, ALongChatStaysWholeAndAFloodIsHeldToTheNewestLines)
{
	const auto& kept = screen->GetRoomInfo(kRoom)->lines;
	const size_t before = kept.size();
	lines(2000);
	ASSERT_EQ(kept.size(), before + 2000);
	EXPECT_STREQ(std::next(kept.begin(), long(before))->text.c_str(), "line 0") << "the first line said";

	const int flood = 3000;
	for (int i = 0; i < flood; ++i)
	{
		std::string text = std::to_string(i) + " ";
		text.resize(4096, 'x');
		screen->OnChatRoomMessage(kRoom, "mallory", text.c_str());
	}
	size_t bytes = 0;
	int expected = flood - int(kept.size()), outOfOrder = 0;
	for (const KestraStateChat::MsgRecord& line : kept)
	{
		bytes += std::strlen(line.text.c_str());
		outOfOrder += line.talker != "mallory" || std::atoi(line.text.c_str()) != expected++;
	}
	EXPECT_EQ(outOfOrder, 0) << "the newest of the flood's lines, in order";
	EXPECT_LE(bytes, 4u * 1024 * 1024);
	EXPECT_GE(kept.size(), 500u) << "far more than a screenful";
	EXPECT_EQ(screen->GetScroll(), screen->GetMaxScroll()) << "the newest line at the bottom";
}
} // namespace
