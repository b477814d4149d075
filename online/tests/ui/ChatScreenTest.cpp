// The chat screen, the invitation pop-up and the friend comparison as the online client runs them: the real
// host on the demo data's packs, the sandbox's web service and prosody on loopback. alice uses the client;
// bob is a second chat client in this process, made with the SDK's chat facade.
#include "CKestra.h"
#include "CKestraFont.h"
#include "CKestraMessageBox.h"
#include "ChatRecordingObserver.h"
#include "KestraGameCompare.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraState.h"
#include "KestraStateChat.h"
#include "KestraStateChatInvitation.h"
#include "KestraStateFriends.h"
#include "LandscapeScreen.h"
#include "OvrinTestPeer.h"
#include "ProsodyServer.h"
#include "ScreenHarness.h"
#include "StringManager.h"
#include "TcpRecordingProxy.h"

#include "DemoContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using kestra_tests::Rgb;

const char* const kFirstRoom = "1-alice@conference.localhost";

//! A second chat user beside the client: the SDK's facade, its callbacks as lines, the rooms it joined.
struct ChatPeer
{
	kestra::OvrinChat chat;
	ChatRecordingObserver observer;
	std::vector<std::unique_ptr<kestra::OvrinChatRoom>> rooms;

	kestra::OvrinChatRoom* Create(const char* name)
	{
		rooms.emplace_back(chat.CreateChatRoom(name, "bob"));
		return rooms.back().get();
	}
	kestra::OvrinChatRoom* Accept(const char* jid)
	{
		rooms.emplace_back(chat.AcceptRoomInvitation(jid, "bob"));
		return rooms.back().get();
	}
};

class ChatScreenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// prosody is a declared dependency: its absence fails these tests, unless SKATE_ALLOW_NO_PROSODY=1.
		if (ProsodyServer::MissingMaySkip())
			GTEST_SKIP() << "prosody is not installed (SKATE_ALLOW_NO_PROSODY=1)";
		ASSERT_TRUE(ProsodyServer::Installed()) << "prosody is a declared dependency (scripts/install-deps)";
		chat = std::make_unique<ProsodyServer>(OvrinTestPeer::SandboxAccounts());
		ASSERT_TRUE(screen.create()) << screen.error();
		ASSERT_TRUE(web.Running());
		ASSERT_TRUE(chat->Running()) << chat->Log();
		const DemoFolder demo = DemoContent::build();
		for (const char* pack : {"kestra_font.pak", "kestra_res.pak", "kestra_str.pak"})
			files.folder.write(pack, demo.files().find(pack)->second);
		relay = std::make_unique<TcpRecordingProxy>(chat->Port());
		ASSERT_TRUE(relay->Running());
		files.Configure(web.Url(), relay->Address());
	}
	void TearDown() override
	{
		if (bob)
			bob->rooms.clear();
		bob.reset();
		host.reset();
	}

	bool frame()
	{
		finished = host->Update();
		if (bob)
			bob->chat.Update();
		return finished;
	}
	KestraState* top() { return host->GetCurState(); }
	//! The web stand-in and prosody answer at their own pace: on a machine busy with other tests a step can take
	//! many seconds, so the bound is generous (a passing step returns as soon as it is done).
	bool frameUntil(const std::function<bool()>& done, int seconds = 45)
	{
		return kestra_tests::PumpUntil([this] { frame(); }, done, seconds);
	}
	void tap(int x, int y)
	{
		pressAndLift(x, y);
		for (int i = 0; i < 3 && !finished; ++i)
			frame();
	}
	//! A tap whose outcome is checked in the frame that shows it: an answer from the network cannot have
	//! come in by then, however slow the machine (tap() runs frames after the lift).
	bool tapUntil(int x, int y, const std::function<bool()>& done)
	{
		pressAndLift(x, y);
		return frameUntil(done);
	}
	void pressAndLift(int x, int y)
	{
		for (int i = 0; i < 7; ++i)
		{
			host->handleTouch(float(320 - y), float(x), true);
			frame();
		}
		host->handleTouch(float(320 - y), float(x), false);
	}
	//! A finger pressed at one point, held there, moved to another, held, and lifted, a few frames each.
	void drag(int x0, int y0, int x1, int y1)
	{
		for (const auto& at : {std::make_pair(x0, y0), std::make_pair(x1, y1)})
			for (int i = 0; i < 4; ++i)
			{
				host->handleTouch(float(320 - at.second), float(at.first), true);
				frame();
			}
		host->handleTouch(float(320 - y1), float(x1), false);
		for (int i = 0; i < 3; ++i)
			frame();
	}
	void shoot(const std::string& name)
	{
		screen.capture();
		if (const char* dir = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			screen.savePng(std::string(dir) + "/" + name + ".png");
	}
	//! Pixels of the last capture inside the rectangle within 24 of the colour in every channel.
	int pixelsNear(int x, int y, int w, int h, Rgb want) const
	{
		int count = 0;
		for (int j = y; j < y + h; ++j)
			for (int i = x; i < x + w; ++i)
			{
				const Rgb c = screen.at(i, j);
				count += std::abs(c.r - want.r) < 24 && std::abs(c.g - want.g) < 24 && std::abs(c.b - want.b) < 24;
			}
		return count;
	}
	//! Whether alice's client sent the room a decline.
	bool declineSentTo(const std::string& room) const
	{
		const std::string sent = relay->Sent();
		for (size_t at = sent.find("<decline"); at != std::string::npos; at = sent.find("<decline", at + 1))
		{
			const size_t message = sent.rfind("<message", at);
			if (message != std::string::npos && sent.substr(message, at - message).find("'" + room + "'") != std::string::npos)
				return true;
		}
		return false;
	}
	int requestsOf(int function, int from = 0) const
	{
		int count = 0;
		for (int n = from; n < web.RequestCount(); ++n)
			count += std::atoi(web.Request(n)["request"].c_str() + 2) == function;
		return count;
	}

	//! alice logs in by herself and the main menu is on top, its new-message notice dismissed.
	void reachMenu()
	{
		ASSERT_TRUE(CKestra::SaveUserInfo(true, "alice", "skate1", 0));
		files.folder.write("gcTime_alice", std::string("2026-01-01"));
		host.reset(new CKestra(nullptr, nullptr, nullptr, 0, nullptr, false));
		ASSERT_TRUE(frameUntil([&] { return top() && top()->State() == KestraState::kMenu && !top()->IsProcess(); }))
		    << chat->Log();
		tap(20, 20);
	}
	//! bob's chat client, logged in and present.
	void startBob()
	{
		bob = std::make_unique<ChatPeer>();
		bob->chat.SetServer(chat->Address().c_str());
		bob->chat.RegisterObserver(&bob->observer);
		bob->chat.RegisterRoomObserver(&bob->observer);
		ASSERT_TRUE(bob->chat.Login("bob", "skate2"));
		ASSERT_TRUE(frameUntil([&] { return bob->observer.Has("connected"); })) << bob->observer.All();
	}
	//! From the menu's chat button to a chat screen whose first room has seen alice arrive.
	KestraStateChat* openChat()
	{
		tap(286, 131);
		EXPECT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChat; }));
		KestraStateChat* screen = static_cast<KestraStateChat*>(top());
		EXPECT_TRUE(frameUntil([&] { return screen->GetMode() == KestraStateChat::kChatting; }));
		return screen;
	}
	//! bob joins alice's first room and is seen in it; answers his side of the room. A room alice has just made
	//! stays locked until her configuration of it is through, and a join in that time is refused: he tries again.
	kestra::OvrinChatRoom* bobJoins(KestraStateChat* screen)
	{
		for (int attempt = 0; attempt < 5; ++attempt)
		{
			kestra::OvrinChatRoom* bobs = bob->Accept(kFirstRoom);
			if (frameUntil([&] { return screen->GetCurrentRoom()->GetParticipantCount() == 2; }, 5))
				return bobs;
		}
		return nullptr;
	}
	//! The last event of bob's observer that begins with the prefix, or "".
	std::string bobsLast(const std::string& prefix) const
	{
		for (auto it = bob->observer.events.rbegin(); it != bob->observer.events.rend(); ++it)
			if (it->compare(0, prefix.size(), prefix) == 0)
				return *it;
		return std::string();
	}
	static const KestraStateChat::MsgRecord& lastLine(KestraStateChat* screen, const char* room = kFirstRoom)
	{
		return screen->GetRoomInfo(room)->lines.back();
	}
	static std::string lineText(const KestraStateChat::MsgRecord& line) { return line.text.c_str(); }
	static std::string lastText(KestraStateChat* screen) { return lineText(lastLine(screen)); }
	//! alice types the line: the input button opens the text editor, which leaves the text and closes.
	void say(KestraStateChat* screen, const char* text)
	{
		tap(230, 292);
		ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kEdit; }));
		std::snprintf(screen->GetInput(), KestraStateChat::kInputBytes, "%s", text);
		host->PopKestraState(true);
		frame();
	}

	kestra_tests::LandscapeScreen screen;
	kestra_tests::ScreenFolder files;
	OvrinTestPeer web{OvrinTestPeer::SandboxService{}};
	std::unique_ptr<ProsodyServer> chat;
	//! alice's connection to the chat server, recorded.
	std::unique_ptr<TcpRecordingProxy> relay;
	std::unique_ptr<CKestra> host;
	std::unique_ptr<ChatPeer> bob;
	bool finished = false;
};

TEST_F(ChatScreenTest, InvitedFriendChatsInColourAndLeaves)
{
	reachMenu();
	startBob();
	KestraStateChat* room = openChat();
	ASSERT_NE(room, nullptr);
	EXPECT_EQ(lineText(room->GetRoomInfo(kFirstRoom)->lines.front()), kestra::GetString(204, -1)) << "welcome line";

	// Invite: the friends list in pick mode, bob (online in the game) chosen, the invitation goes out.
	tap(33, 110);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends; }));
	tap(200, 80);
	ASSERT_TRUE(frameUntil([&] { return !bobsLast("invitation ").empty(); })) << bob->observer.All();
	const std::string invitation = bobsLast("invitation ");
	// The room service gives the sender as alice's place in the room.
	EXPECT_EQ(invitation.find(std::string("invitation ") + kFirstRoom + "|" + kFirstRoom + "/alice|"), 0u) << invitation;
	const std::string ending = std::string("|") + kestra::GetString(159, 0) + "||alice";
	EXPECT_EQ(invitation.substr(invitation.size() - std::min(invitation.size(), ending.size())), ending)
	    << "the reason in bob's language and alice's name";
	ASSERT_EQ(top(), room);

	ASSERT_NE(bobJoins(room), nullptr);
	ASSERT_TRUE(frameUntil([&] { return lastText(room) == "bob joined the room."; }));
	EXPECT_TRUE(room->GetRoomInfo(kFirstRoom)->isPrivate) << "two people, only they have spoken";

	// bob's lines: the colour prefix read, a colour outside the table shown in colour 0.
	const struct
	{
		const char* wire;
		int colour;
		const char* shown;
	} lines[] = {{"\\3\\hello alice", 3, "hello alice"},
	             {"plain words", 0, "plain words"},
	             {"\\9\\too far", 0, "too far"},
	             {"\\-1\\below", 0, "below"},
	             {"\\no end", 0, "\\no end"}};
	for (const auto& line : lines)
	{
		bob->rooms.back()->SendChatMessage(line.wire);
		ASSERT_TRUE(frameUntil([&] { return lastText(room) == line.shown; })) << line.wire;
		EXPECT_EQ(lastLine(room).colour, line.colour) << line.wire;
		EXPECT_EQ(lastLine(room).talker, "bob");
	}
	bob->rooms.back()->SendChatMessage("\\3\\hello alice");
	ASSERT_TRUE(frameUntil([&] { return lastText(room) == "hello alice"; }));
	ASSERT_TRUE(frameUntil([&] { return room->GetRoomInfo(kFirstRoom)->partnerImage != nullptr; }, 5))
	    << "bob's picture";
	EXPECT_FALSE(room->GetRoomInfo(kFirstRoom)->partnerImage->IsNull());
	frame();
	shoot("chat-private");
	const Rgb green{0x00, 0x6a, 0x0e};
	EXPECT_GT(pixelsNear(85, 180, 290, 88, green), 20) << "bob's last line in colour 3";
	EXPECT_GT(pixelsNear(400, 120, 76, 20, Rgb{250, 250, 250}), 10) << "the partner's name at the top right";
	EXPECT_GT(pixelsNear(413, 70, 20, 20, Rgb{250, 250, 250}), 100) << "the light corner of bob's picture";

	// alice picks colour 5 in the picker and says hello; bob receives the prefixed line.
	tap(30, 290);
	ASSERT_EQ(room->GetMode(), KestraStateChat::kPicker);
	tap(201, 198);
	EXPECT_EQ(room->GetTextColour(), 5);
	EXPECT_EQ(room->GetMode(), KestraStateChat::kChatting);
	say(room, "hi bob");
	ASSERT_TRUE(frameUntil([&] { return !bobsLast("room message ").empty() && bobsLast("room message ").find("alice|") != std::string::npos; }));
	EXPECT_EQ(bobsLast("room message "), std::string("room message ") + kFirstRoom + "|alice|\\5\\hi bob");
	ASSERT_TRUE(frameUntil([&] { return lastLine(room).talker == "alice"; }));
	EXPECT_EQ(lastLine(room).colour, 5);
	EXPECT_EQ(room->GetInput()[0], '\0');

	// bob leaves: the notice, and the room is no longer a private one.
	bob->rooms.back()->Leave();
	ASSERT_TRUE(frameUntil([&] { return lastText(room) == "bob left the room."; }));
	EXPECT_FALSE(room->GetRoomInfo(kFirstRoom)->isPrivate);
	EXPECT_EQ(room->GetCurrentRoom()->GetParticipantCount(), 1);
}

// The invite button asks the service for the friend list while the screen's own request for it is still on its
// way (as when it is pressed in the screen's first moments): the older request ends without a callback, so
// there is no notice, and the friend list comes up for the pick when the newer answer arrives.
TEST_F(ChatScreenTest, AnInviteOverAPendingFriendListRequestIsNoFailure)
{
	reachMenu();
	KestraStateChat* room = openChat();
	ASSERT_NE(room, nullptr);
	room->OnMenuItemClicked(KestraStateChat::kInviteItem);
	room->OnMenuItemClicked(KestraStateChat::kInviteItem);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends || room->GetMode() == KestraStateChat::kNotice; }));
	EXPECT_EQ(top()->State(), KestraState::kFriends);
	EXPECT_NE(room->GetMode(), KestraStateChat::kNotice);
}

TEST_F(ChatScreenTest, AFriendsChatButtonOpensARoomAndInvitesThem)
{
	reachMenu();
	startBob();
	tap(360, 131);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends && !top()->IsProcess(); }));
	auto* friends = static_cast<KestraStateFriends*>(top());
	ASSERT_TRUE(frameUntil([&] { return friends->GetAvatar(1) && !friends->GetAvatar(1)->IsNull(); }));
	tap(200, 80);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	tap(277, 207); // chat, bob being in the game
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChat; }));
	ASSERT_TRUE(frameUntil([&] { return !bobsLast("invitation ").empty(); })) << bob->observer.All();
	EXPECT_EQ(bobsLast("invitation ").find(std::string("invitation ") + kFirstRoom + "|"), 0u);
	EXPECT_EQ(friends->GetPage(), KestraStateFriends::kDetail) << "the friend's page waits beneath";
}

// The invitation to a game on a friend's page: the game-set pop-up over the darkened page, a press outside
// closing it, a mode chosen, the friend list asked again, the logout, and the game started with the mode and
// the friend.
TEST_F(ChatScreenTest, AFriendsGameInvitationLogsOutAndStartsTheChosenMode)
{
	reachMenu();
	tap(360, 131);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends && !top()->IsProcess(); }));
	auto* friends = static_cast<KestraStateFriends*>(top());
	tap(200, 80);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	const std::string partner = KestraState::m_gl_userFriend->GetName(friends->GetSelectedFriend());
	const auto brightness = [&] {
		screen.capture();
		long sum = 0;
		for (int y = 0; y < 320; ++y)
			for (int x = 0; x < 60; ++x)
				sum += screen.at(x, y).r + screen.at(x, y).g + screen.at(x, y).b;
		return sum;
	};
	frame();
	const long page = brightness();
	ASSERT_GT(page, 0) << "the strip left of the pop-up shows the friend's page";
	// Nothing shows the invitation's button: its action opens the pop-up.
	friends->OnMenuItemClicked(KestraStateFriends::kInviteItem);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kGameSet);
	frame();
	shoot("friends-game-set");
	EXPECT_LT(brightness(), page * 3 / 4) << "the page lies under the veil";
	tap(20, 150);
	EXPECT_EQ(friends->GetPage(), KestraStateFriends::kDetail) << "a press outside closes the pop-up";

	friends->OnMenuItemClicked(KestraStateFriends::kInviteItem);
	const int before = web.RequestCount();
	tap(244 + 79, 187 + 18);
	EXPECT_EQ(friends->GetLaunchMode(), 3);
	ASSERT_TRUE(frameUntil([&] { return finished; }));
	EXPECT_EQ(requestsOf(61, before), 1) << "the friend is looked for in a fresh list";
	EXPECT_EQ(requestsOf(17, before), 1) << "logged out before the game";
	EXPECT_EQ(host->GetAutoStartMode(), 3);
	EXPECT_EQ(host->GetAutoStartPartner(), partner);
}

// An ordinary long chat keeps all its lines: dragged to the top of its scroll bar, the list shows bob's first
// line of 150, said in colour 7, red.
TEST_F(ChatScreenTest, ALongChatKeepsEveryLineToScrollBackTo)
{
	reachMenu();
	startBob();
	KestraStateChat* room = openChat();
	kestra::OvrinChatRoom* bobs = bobJoins(room);
	ASSERT_NE(bobs, nullptr);
	const int sent = 150;
	bobs->SendChatMessage("\\7\\hello alice, this is bob's first line");
	for (int i = 1; i < sent; ++i)
		bobs->SendChatMessage(("line " + std::to_string(i)).c_str());
	ASSERT_TRUE(frameUntil([&] { return lastText(room) == "line " + std::to_string(sent - 1); }));
	int bobsLines = 0;
	for (const KestraStateChat::MsgRecord& line : room->GetRoomInfo(kFirstRoom)->lines)
		bobsLines += line.talker == "bob";
	EXPECT_EQ(bobsLines, sent);
	ASSERT_EQ(room->GetScroll(), room->GetMaxScroll()) << "the newest line at the bottom";
	shoot("chat-long-bottom");
	const Rgb red{0xa3, 0x00, 0x01};
	EXPECT_EQ(pixelsNear(85, 72, 290, 196, red), 0) << "the first line is out of sight";

	// The scroll bar's thumb, at the bottom of its track, dragged to its top.
	drag(390, 255, 390, 80);
	EXPECT_EQ(room->GetScroll(), 0);
	shoot("chat-long-top");
	EXPECT_GT(pixelsNear(85, 72, 290, 196, red), 100) << "bob's first line, scrolled back to";
}

// bob says six lines of 200 KB, 1.2 MB in all, in colour 3. Each is kept as far as 4 KiB, cut between
// characters, and wrapped once as it comes: the frames read no more of the font's characters than the new lines
// once and a screenful each.
TEST_F(ChatScreenTest, APeersLongLinesAreKeptShortAndEachFrameReadsOnlyTheLinesShown)
{
	reachMenu();
	startBob();
	KestraStateChat* room = openChat();
	kestra::OvrinChatRoom* bobs = bobJoins(room);
	ASSERT_NE(bobs, nullptr);
	// "Hi " and then "Olli", a euro sign and a space (8 bytes) again and again: byte 4096 is the second of a euro sign's three, so
	// the line is kept as far as the "Olli" before that sign, 4095 bytes.
	std::string said = "Hi ";
	while (said.size() < 200 * 1024)
		said += "Olli\xE2\x82\xAC ";
	const int sent = 6;
	const auto bobsLines = [&] {
		int count = 0;
		for (const KestraStateChat::MsgRecord& line : room->GetRoomInfo(kFirstRoom)->lines)
			count += line.talker == "bob";
		return count;
	};
	kestra::CKestraFont* font = host->GetFont(9);
	const unsigned long long before = font->GetCharactersRead();
	for (int i = 0; i < sent; ++i)
		bobs->SendChatMessage(("\\3\\" + said).c_str());
	int frames = 0;
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { frame(), ++frames; }, [&] { return bobsLines() == sent; }, 60));
	for (int i = 0; i < 30; ++i, ++frames)
		frame();

	for (const KestraStateChat::MsgRecord& line : room->GetRoomInfo(kFirstRoom)->lines)
	{
		if (line.talker == "bob")
		{
			EXPECT_EQ(lineText(line).size(), 4095u) << "kept up to the last whole character in 4 KiB";
			EXPECT_TRUE(lineText(line) == said.substr(0, 4095));
		}
	}
	// Each line wrapped once (fewer characters than bytes), then a screenful of lines a frame at most, measured
	// and drawn: the list shows some fifteen lines of fifty characters.
	const unsigned long long read = font->GetCharactersRead() - before;
	EXPECT_LE(read, sent * 4096ull + frames * 4000ull) << frames << " frames";
	EXPECT_EQ(room->GetScroll(), room->GetMaxScroll()) << "the newest line at the bottom";
	shoot("chat-long-lines");
	EXPECT_GT(pixelsNear(85, 72, 290, 196, Rgb{0x00, 0x6a, 0x0e}), 200) << "bob's lines in colour 3";
}

TEST_F(ChatScreenTest, RoomsStopAtEightAndLeavingMovesToTheNext)
{
	reachMenu();
	KestraStateChat* room = openChat();
	for (int n = 2; n <= KestraStateChat::kMaxRooms; ++n)
	{
		tap(33, 157);
		ASSERT_TRUE(frameUntil([&] { return room->GetMode() == KestraStateChat::kChatting; })) << n;
		EXPECT_STREQ(room->GetCurrentRoom()->GetName(), (std::to_string(n) + "-alice").c_str());
	}
	EXPECT_EQ(room->RoomCount(), 8);
	EXPECT_TRUE(room->IsExist("3-ALICE")) << "names compare without case";
	EXPECT_FALSE(room->IsExist("3-alic"));
	tap(33, 157);
	EXPECT_EQ(room->RoomCount(), 8);
	EXPECT_EQ(room->GetMode(), KestraStateChat::kNotice);
	EXPECT_STREQ(room->GetMessageBox()->GetText(), kestra::GetString(206, -1));
	tap(240, 150);
	EXPECT_EQ(room->GetMode(), KestraStateChat::kChatting);

	// Leaving the last room in key order selects the first; the leave is confirmed with yes.
	EXPECT_STREQ(room->GetCurrentRoom()->GetName(), "8-alice");
	tap(33, 204);
	ASSERT_EQ(room->GetMode(), KestraStateChat::kConfirmLeave);
	tap(306, 204);
	EXPECT_EQ(room->RoomCount(), 7);
	EXPECT_STREQ(room->GetCurrentRoom()->GetName(), "1-alice");
	EXPECT_FALSE(room->IsInRoom("8-alice@conference.localhost"));
}

TEST_F(ChatScreenTest, TwentyOccupantsStopInvitations)
{
	reachMenu();
	KestraStateChat* room = openChat();
	for (int i = 0; room->GetCurrentRoom()->GetParticipantCount() < KestraStateChat::kMaxOccupants; ++i)
		room->OnChatRoomPresence(kFirstRoom, ("skater" + std::to_string(i)).c_str(), kestra::OVRIN_ROOM_PRESENT);
	EXPECT_FALSE(room->GetRoomInfo(kFirstRoom)->isPrivate);
	ASSERT_EQ(room->GetCurrentRoom()->GetParticipantCount(), KestraStateChat::kMaxOccupants);
	room->OnMenuItemClicked(KestraStateChat::kInviteItem);
	EXPECT_EQ(room->GetMode(), KestraStateChat::kNotice);
	EXPECT_STREQ(room->GetMessageBox()->GetText(), kestra::GetString(192, -1));
	for (int i = 0; i < 10; ++i)
		frame();
	EXPECT_EQ(top(), room) << "no friends list to choose from";
}

TEST_F(ChatScreenTest, LeavingTheOnlyRoomClosesTheScreen)
{
	reachMenu();
	KestraStateChat* room = openChat();
	tap(33, 204);
	ASSERT_EQ(room->GetMode(), KestraStateChat::kConfirmLeave);
	tap(306, 204);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu; }));
	EXPECT_EQ(host->GetChatState(), nullptr);
}

// ---- invitations

TEST_F(ChatScreenTest, InvitationsShowNewestFirstWithTheSendersAddress)
{
	reachMenu();
	startBob();
	for (const char* name : {"r1", "r2", "r3"})
	{
		kestra::OvrinChatRoom* r = bob->Create(name);
		ASSERT_TRUE(frameUntil([&] { return bob->observer.Has(std::string("room presence ") + name + "@conference.localhost|bob|1"); }));
		// The third claims to come from carol.
		r->Invite("alice", "come over", std::strcmp(name, "r3") == 0 ? "carol" : "bob");
	}
	ASSERT_TRUE(frameUntil([&] {
		auto* popup = dynamic_cast<KestraStateChatInvitation*>(top());
		return popup && popup->Count() == 3;
	}));
	auto* popup = static_cast<KestraStateChatInvitation*>(top());
	EXPECT_EQ(popup->Shown()->room, "r3@conference.localhost");
	EXPECT_EQ(popup->Shown()->name, "carol (bob)") << "the sender's place in the room shows who sent it";
	const struct
	{
		const char* given;
		const char* jid;
		const char* shown;
	} names[] = {{"", "bob@localhost/skate", "bob"},
	             {"bob", "bob@localhost/skate", "bob"},
	             {"Bob", "r@conference.localhost/bob", "Bob (bob)"},
	             {"", "r@conference.localhost/bob", "bob"}};
	for (const auto& n : names)
		EXPECT_EQ(KestraStateChatInvitation::ShownName(n.given, n.jid, "conference.localhost"), n.shown) << n.jid;
	// A chosen name too long for the name kept gives way to the account beside it, cut between characters.
	const std::string chosen = kestra_tests::eAcutes(100);
	EXPECT_EQ(KestraStateChatInvitation::ShownName(chosen.c_str(), "eve@localhost/x", "conference.localhost"),
	          kestra_tests::eAcutes(60) + " (eve)");
	ASSERT_TRUE(frameUntil([&] { return popup->GetAvatar() != nullptr; })) << "the sender's picture";
	shoot("invitation");
	EXPECT_GT(pixelsNear(180, 80, 200, 30, Rgb{250, 250, 250}), 40) << "the title with the count";

	ASSERT_TRUE(tapUntil(138, 245, [&] { return popup->Count() == 2; }));
	EXPECT_EQ(popup->Shown()->room, "r2@conference.localhost");
	EXPECT_EQ(popup->GetAvatar(), nullptr) << "the next sender's picture is fetched anew";
	ASSERT_TRUE(frameUntil([&] { return declineSentTo("r3@conference.localhost"); })) << relay->Sent();

	// Accepting without a chat screen opens one; the last invitation waits in a pop-up above it.
	tap(345, 245);
	ASSERT_TRUE(frameUntil([&] { return host->GetChatState() != nullptr; }));
	auto* rest = dynamic_cast<KestraStateChatInvitation*>(top());
	ASSERT_NE(rest, nullptr);
	EXPECT_EQ(rest->Count(), 1);
	EXPECT_EQ(rest->Shown()->room, "r1@conference.localhost");
	auto* chatScreen = static_cast<KestraStateChat*>(host->GetChatState());
	EXPECT_TRUE(chatScreen->IsInRoom("r2@conference.localhost"));
	ASSERT_TRUE(frameUntil([&] { return bob->observer.Has("room presence r2@conference.localhost|alice|1"); }));

	// Accepting into the chat screen adds the room; both pop-ups go.
	tap(345, 245);
	ASSERT_TRUE(frameUntil([&] { return top() == chatScreen; }));
	EXPECT_TRUE(chatScreen->IsInRoom("r1@conference.localhost"));
	EXPECT_EQ(chatScreen->RoomCount(), 2);
	EXPECT_EQ(host->GetPendingInvitation(), nullptr);
}

// bob sends ten invitations whose reasons are 100 KB each, 1 MB in all (the room service forwards each reason
// twice, within a stanza's 256 KiB). Each reason is kept as far as a page shows it, cut between characters, and
// wrapped once: a frame of the pop-up reads only the lines on the screen.
TEST_F(ChatScreenTest, LongInvitationReasonsAreKeptAsFarAsAPageShowsAndWrappedOnce)
{
	reachMenu();
	startBob();
	kestra::OvrinChatRoom* r = bob->Create("r1");
	ASSERT_TRUE(frameUntil([&] { return bob->observer.Has("room presence r1@conference.localhost|bob|1"); }));
	// "Hey " and then "skat", an e acute and a space (7 bytes): byte 65536 is the second of an e acute's two, so a reason is kept
	// as far as the "skat" before it, 65535 bytes.
	std::string reason = "Hey ";
	while (reason.size() < 70 * 1024)
		reason += "skat\xC3\xA9 ";
	const int sent = 15;
	for (int i = 0; i < sent; ++i)
		r->Invite("alice", reason.c_str(), "bob");
	ASSERT_TRUE(frameUntil([&] {
		auto* popup = dynamic_cast<KestraStateChatInvitation*>(top());
		return popup && popup->Count() == sent;
	}));
	auto* popup = static_cast<KestraStateChatInvitation*>(top());
	EXPECT_EQ(std::string(popup->Shown()->reason.c_str()), reason.substr(0, 65535));

	kestra::CKestraFont* font = host->GetFont(6);
	frame();
	const unsigned long long before = font->GetCharactersRead();
	const int frames = 30;
	for (int i = 0; i < frames; ++i)
		frame();
	// The pop-up's whole height of lines, measured and drawn: some thirty lines of forty characters.
	EXPECT_LE(font->GetCharactersRead() - before, frames * 4000ull);
	shoot("invitation-long-reason");
	EXPECT_GT(pixelsNear(107, 160, 266, 40, Rgb{250, 250, 250}), 100) << "the reason's lines on the panel";

	// The next invitation's reason is wrapped as it shows, once.
	ASSERT_TRUE(tapUntil(138, 245, [&] { return popup->Count() == sent - 1; }));
	frame();
	const unsigned long long next = font->GetCharactersRead();
	for (int i = 0; i < frames; ++i)
		frame();
	EXPECT_LE(font->GetCharactersRead() - next, frames * 4000ull);
}

// An invitation's names are cut between characters: the name shown to 127 bytes (a display name of a hundred
// e acutes gives way to the account of nine beside it: fifty-three stay), and the partner a play invitation hands
// the game to 15 bytes (of the account's nine, seven).
TEST_F(ChatScreenTest, AnInvitationsNamesAreCutBetweenCharacters)
{
	reachMenu();
	// Handed over as the chat layer hands over any invitation.
	top()->OnChatRoomInvitation("-gameinv-x@conference.localhost", (kestra_tests::eAcutes(9) + "@localhost/skate").c_str(), "play",
	                            nullptr, kestra_tests::eAcutes(100).c_str());
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChatInvitation; }));
	auto* popup = static_cast<KestraStateChatInvitation*>(top());
	EXPECT_EQ(popup->Shown()->name, kestra_tests::eAcutes(53) + " (" + kestra_tests::eAcutes(9) + ")");
	tap(345, 245);
	ASSERT_TRUE(frameUntil([&] { return finished; }));
	EXPECT_EQ(std::string(host->GetAutoStartPartner()), kestra_tests::eAcutes(7));
}

TEST_F(ChatScreenTest, AcceptingAnInvitationToAHeldRoomJoinsNothing)
{
	reachMenu();
	startBob();
	KestraStateChat* room = openChat();
	kestra::OvrinChatRoom* bobs = bobJoins(room);
	ASSERT_NE(bobs, nullptr);
	// An invitation to the room the screen is in, handed over as the chat layer hands over any invitation.
	room->OnChatRoomInvitation(kFirstRoom, "bob@localhost/skate", "this one again", nullptr, "bob");
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChatInvitation; }));
	ASSERT_EQ(static_cast<KestraStateChatInvitation*>(top())->Shown()->room, kFirstRoom);
	tap(345, 245);
	ASSERT_TRUE(frameUntil([&] { return top() == room; }));
	EXPECT_EQ(room->RoomCount(), 1) << "the room the screen holds is not added again";
	EXPECT_EQ(room->GetCurrentRoom()->GetParticipantCount(), 2);
}

TEST_F(ChatScreenTest, AcceptingWithEightRoomsOpenDeclines)
{
	reachMenu();
	startBob();
	KestraStateChat* room = openChat();
	for (int n = 2; n <= KestraStateChat::kMaxRooms; ++n)
	{
		tap(33, 157);
		ASSERT_TRUE(frameUntil([&] { return room->GetMode() == KestraStateChat::kChatting; }));
	}
	kestra::OvrinChatRoom* r = bob->Create("full");
	ASSERT_TRUE(frameUntil([&] { return bob->observer.Has("room presence full@conference.localhost|bob|1"); }));
	r->Invite("alice", "one more", "bob");
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChatInvitation; }));
	auto* popup = static_cast<KestraStateChatInvitation*>(top());
	tap(345, 245);
	EXPECT_TRUE(popup->IsRefusalShown());
	ASSERT_TRUE(frameUntil([&] { return declineSentTo("full@conference.localhost"); })) << relay->Sent();
	EXPECT_EQ(room->RoomCount(), 8);
	tap(240, 160);
	ASSERT_TRUE(frameUntil([&] { return top() == room; }));
}

// A room address longer than a room may have (63 bytes) cannot be joined: accepting it says so, with the error
// text of a name that is not allowed, sends nothing and the next press takes the invitation away.
TEST_F(ChatScreenTest, AcceptingAnInvitationToATooLongRoomAddressSaysSo)
{
	reachMenu();
	KestraState* menu = top();
	const std::string room = std::string(50, 'r') + "@conference.localhost";
	menu->OnChatRoomInvitation(room.c_str(), "bob@localhost/skate", "come in", nullptr, "bob");
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChatInvitation; }));
	auto* popup = static_cast<KestraStateChatInvitation*>(top());
	tap(345, 245);
	ASSERT_TRUE(popup->IsRefusalShown()) << "the user is told";
	EXPECT_STREQ(popup->GetMessageBox()->GetText(), "This name is not allowed.");
	EXPECT_EQ(top(), popup);
	shoot("too-long-room");
	for (int i = 0; i < 10; ++i)
		frame();
	EXPECT_EQ(relay->Sent().find(std::string(50, 'r')), std::string::npos) << "no join goes out";
	tap(240, 160);
	ASSERT_TRUE(frameUntil([&] { return top() == menu; }));
}

TEST_F(ChatScreenTest, PlayInvitationLogsOutAndEndsTheClient)
{
	reachMenu();
	startBob();
	kestra::OvrinChatRoom* r = bob->Create("-gameinv-bob");
	ASSERT_TRUE(frameUntil([&] { return bob->observer.Has("room presence -gameinv-bob@conference.localhost|bob|1"); }));
	r->Invite("alice", "play with me", "Skate King");
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kChatInvitation; }));
	const int before = web.RequestCount();
	tap(345, 245);
	ASSERT_TRUE(frameUntil([&] { return finished; }));
	EXPECT_EQ(requestsOf(17, before), 1) << "logged out first";
	EXPECT_EQ(host->GetAutoStartMode(), 2);
	EXPECT_STREQ(host->GetAutoStartPartner(), "bob") << "the sender's account, not the name it gave";
}

// ---- comparison

// The comparison goes out over the avatar download the friends screen has just started: the download that
// gave way ends without an answer or an error, the comparison completes, and the avatar is asked again once the
// screen comes back on top.
TEST_F(ChatScreenTest, ComparingWhileAnAvatarDownloadsComparesAndThenFetchesTheAvatar)
{
	reachMenu();
	tap(360, 131);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends && !top()->IsProcess(); }));
	auto* friends = static_cast<KestraStateFriends*>(top());
	ASSERT_EQ(friends->GetAvatar(1), nullptr) << "carol's avatar is still to come, so a download is out";
	// Touches straight to the screen: no frame passes before the compare button.
	friends->HandleEvent(kestra_tests::Touch(kestra::kTouchPressed, 200, 130));
	friends->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 200, 130));
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	ASSERT_STREQ(KestraState::m_gl_userFriend->GetName(friends->GetSelectedFriend()), "carol");
	friends->OnMenuItemClicked(KestraStateFriends::kCompareItem);

	ASSERT_TRUE(frameUntil([&] {
		return friends->GetPage() == KestraStateFriends::kCompare || friends->GetPage() == KestraStateFriends::kBox;
	}));
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kCompare) << friends->GetMessageBox()->GetText();
	const KestraGameCompare& compare = friends->GetComparison();
	EXPECT_EQ(compare.CommonIds(), (std::vector<int>{1, 2}));
	ASSERT_TRUE(frameUntil([&] { return compare.Common(1).icon != nullptr; }));
	EXPECT_EQ(friends->GetAvatar(1), nullptr) << "nothing asked for the avatar over the comparison";

	friends->OnMenuItemClicked(KestraState::kBackItem);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	// The download the comparison replaced is asked for again once the component is free, while the screen stays
	// on top.
	ASSERT_TRUE(frameUntil([&] { return friends->GetAvatar(1) != nullptr; }));
	EXPECT_FALSE(friends->GetAvatar(1)->IsNull()) << "carol's picture, not the default";
	EXPECT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
}

TEST_F(ChatScreenTest, ComparisonListsCommonGamesAndKeepsTheIcons)
{
	reachMenu();
	tap(360, 131);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends && !top()->IsProcess(); }));
	auto* friends = static_cast<KestraStateFriends*>(top());
	ASSERT_TRUE(frameUntil([&] { return friends->GetAvatar(1) && !friends->GetAvatar(1)->IsNull(); }));
	tap(200, 130);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	ASSERT_STREQ(KestraState::m_gl_userFriend->GetName(friends->GetSelectedFriend()), "carol");
	const int first = web.RequestCount();
	tap(357, 272);
	ASSERT_TRUE(frameUntil([&] { return friends->GetPage() == KestraStateFriends::kCompare; }));
	const KestraGameCompare& compare = friends->GetComparison();
	// alice owns 1 and 2, carol 2 and 1: the common games in alice's order, each with its owner's trophies.
	EXPECT_EQ(compare.CommonIds(), (std::vector<int>{1, 2}));
	ASSERT_EQ(compare.CommonCount(), 2);
	EXPECT_EQ(compare.Common(0).name, "Skate City");
	EXPECT_EQ(compare.Total(0), 10);
	EXPECT_EQ(compare.Held(0), 3) << "alice holds 1, 3 and 6; carol none";
	EXPECT_EQ(compare.Total(1), 2);
	EXPECT_EQ(compare.Held(1), 2) << "alice holds 21, carol 22";
	EXPECT_EQ(compare.Own(1)->trophyCount, 1);
	EXPECT_EQ(compare.Friends(1)->trophyCount, 1);
	EXPECT_FALSE(friends->GetList(1).Scrolls()) << "two games fit";
	ASSERT_TRUE(frameUntil([&] { return compare.Common(1).icon != nullptr; }));
	EXPECT_FALSE(compare.Common(0).icon->IsNull());
	EXPECT_EQ(requestsOf(90, first), 2);
	frame();
	shoot("compare");
	EXPECT_GT(pixelsNear(60, 20, 300, 20, Rgb{250, 250, 250}), 30) << "the title";
	EXPECT_GT(pixelsNear(60, 170, 360, 60, Rgb{250, 250, 250}), 40) << "the values of both rows";

	// The first game's trophies that either holds, with their icons.
	tap(120, 180);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kCompareDetail);
	EXPECT_EQ(friends->GetList(2).count, 3);
	ASSERT_TRUE(frameUntil([&] {
		for (const TrophyInfo* trophy : compare.HeldTrophies())
			if (!trophy->icon)
				return false;
		return true;
	}));
	EXPECT_EQ(requestsOf(84, first), 3) << "the icons of the three held trophies only";
	frame();
	shoot("compare-detail");
	EXPECT_GT(pixelsNear(110, 140, 160, 140, Rgb{250, 250, 250}), 40) << "the trophies' names";
	EXPECT_GT(pixelsNear(275, 140, 20, 140, Rgb{240, 200, 40}), 100) << "alice's held marks";

	// Back to the friend's page and compare again: the player's list and every icon come from memory or the
	// local store.
	tap(40, 270);
	tap(40, 270);
	ASSERT_EQ(friends->GetPage(), KestraStateFriends::kDetail);
	const int again = web.RequestCount();
	tap(357, 272);
	ASSERT_TRUE(frameUntil([&] { return friends->GetPage() == KestraStateFriends::kCompare; }));
	for (int i = 0; i < 5; ++i)
		frame();
	tap(120, 180);
	for (int i = 0; i < 5; ++i)
		frame();
	EXPECT_EQ(requestsOf(90, again), 0);
	EXPECT_EQ(requestsOf(84, again), 0);
	EXPECT_EQ(requestsOf(63, again), 1) << "only carol's game list";
	EXPECT_NE(web.Request(again)["request"].find("|n|carol|"), std::string::npos) << web.Request(again)["request"];
	ASSERT_NE(compare.Common(0).icon, nullptr);
	EXPECT_FALSE(compare.Common(0).icon->IsNull()) << "from the local store";
}

TEST_F(ChatScreenTest, TheConnectionLostNoticeShowsOverTheMenuAndItsReleaseLogsTheChatOut)
{
	reachMenu();
	// The chat is logged in at the end of the login's chain of answers: wait until it is present.
	ASSERT_TRUE(frameUntil([&] { return relay->Sent().find("<presence") != std::string::npos; })) << chat->Log();
	frame();
	shoot("menu-before-loss");
	std::vector<Rgb> menuShot;
	for (int y = 0; y < 320; ++y)
		for (int x = 0; x < 480; ++x)
			menuShot.push_back(screen.at(x, y));

	// Three failed keep-alives declare the loss; the notice is pushed at the next update.
	for (int i = 0; i < 3; ++i)
		top()->OnRequestTimeout(KestraState::kKeepAliveFunction);
	frame();
	ASSERT_EQ(top()->State(), KestraState::kDisconnect);
	frame();
	shoot("connection-lost");
	// Around the box the menu still shows, dimmed: its bright lines and texts stay brighter than the dark
	// screen, and inside the box the notice covers it.
	const auto sum = [](Rgb c) { return c.r + c.g + c.b; };
	int brightAround = 0, stillBright = 0, covered = 0;
	for (int y = 0; y < 320; ++y)
		for (int x = 0; x < 480; ++x)
		{
			const Rgb menu = menuShot[size_t(y * 480 + x)], shown = screen.at(x, y);
			const bool inBox = x >= 90 && x < 390 && y >= 80 && y < 240;
			if (inBox)
				covered += menu.r != shown.r || menu.g != shown.g || menu.b != shown.b;
			else if (sum(menu) > 450)
			{
				++brightAround;
				stillBright += sum(shown) > 250;
			}
		}
	EXPECT_GT(covered, 300 * 160 / 2) << "the notice's box";
	ASSERT_GT(brightAround, 1000);
	EXPECT_GT(stillBright, brightAround * 8 / 10) << "the menu is painted under the notice";

	EXPECT_TRUE(KestraState::m_gl_chat->IsLoggedIn());
	pressAndLift(240, 160);
	frame();
	EXPECT_EQ(top()->State(), KestraState::kLogin);
	EXPECT_FALSE(KestraState::m_gl_chat->IsLoggedIn()) << "the chat is logged out with the notice";
	EXPECT_FALSE(KestraState::m_gl_login->IsLoggedIn());
}

} // namespace
