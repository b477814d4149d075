// The friends screen against the scripted stand-in: the list's scroll limits and thumb, selecting with taps
// and drags, the picking mode, the names refused when adding a friend, and how wide the state text wraps.
#include "CGLImage.h"
#include "CKestraMessageBox.h"
#include "KestraFrameBudget.h"
#include "KestraHostServices.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraPictureCache.h"
#include "KestraStateFriends.h"
#include "LandscapeScreen.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"
#include "TextureView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using kestra_tests::Touch;

namespace
{

//! A friend-list answer of count friends "f0", "f1", ...; friend 3 has the state 4 (asked, not yet a friend).
//! With a game named, friend 0 is playing it (state 3).
std::string friendList(int count, const std::string& playing = "")
{
	std::string answer = "f|61|r|s|x|" + std::to_string(count) + "|y";
	for (int i = 0; i < count; ++i)
	{
		const char* state = i == 3 ? "4" : i == 0 && !playing.empty() ? "3" : "1";
		answer += "|" + std::to_string(100 + i) + "^f" + std::to_string(i) + "^FR^3,1,2^40^" + state + "^" +
		          (i == 0 && !playing.empty() ? playing : "g") + "^2^EN^^";
	}
	return answer;
}

//! The Base64 of a 48 x 48 PNG that ImageMagick makes in colour `picture` with a 16 x 16 top-left corner in
//! colour `corner`; empty when it cannot be made.
std::string base64Png(const std::string& picture, const std::string& corner)
{
	const std::string command = "convert -size 48x48 xc:" + picture + " -fill " + corner +
	                            " -draw 'rectangle 0,0 15,15' PNG32:- | base64 -w0";
	std::string text;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char chunk[4096];
		for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
			text.append(chunk, n);
		if (pclose(pipe) != 0)
			text.clear();
	}
	return text;
}

class FriendsScreen : public ::testing::Test
{
protected:
	void Start(const std::vector<OvrinTestPeer::Answer>& script, int friends, const std::string& playing = "")
	{
		StartWith(friendList(friends, playing), friends, script);
	}
	//! Starts with the friend-list answer `list`, of `friends` friends.
	void StartWith(const std::string& list, int friends, const std::vector<OvrinTestPeer::Answer>& script)
	{
		std::vector<OvrinTestPeer::Answer> all = {{"normal", "f|81|r|s|un|1001|n|alice"}, {"normal", list}};
		all.insert(all.end(), script.begin(), script.end());
		peer = std::make_unique<OvrinTestPeer>(all);
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
		// The opener fills the friend component before it pushes the screen.
		owner = std::make_unique<KestraStateFriends>(&host, nullptr);
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(Pump([] { return KestraState::m_gl_user->getUserName() != nullptr; }));
		KestraState::m_gl_userFriend->sendGetUserFriends(0, 0);
		ASSERT_TRUE(Pump([friends] { return KestraState::m_gl_userFriend->GetFriendsCount() == friends; }));
	}
	bool Pump(const std::function<bool()>& done)
	{
		return kestra_tests::PumpUntil([&] { owner->UpdateAnimation(); }, done);
	}
	//! The first friend's details, then its comparison of games, waited for until its page shows.
	bool OpenComparison(KestraStateFriends& screen)
	{
		tap(screen, 200, 70);
		if (screen.GetPage() != KestraStateFriends::kDetail)
			return false;
		screen.OnMenuItemClicked(KestraStateFriends::kCompareItem);
		return Pump([&] {
			screen.UpdateAnimation();
			return screen.GetPage() == KestraStateFriends::kCompare;
		});
	}
	static void tap(KestraStateFriends& screen, int x, int y)
	{
		screen.HandleEvent(Touch(kestra::kTouchPressed, x, y));
		screen.HandleEvent(Touch(kestra::kTouchReleased, x, y));
	}

	kestra_tests::ScreenFolder files;
	kestra_tests::PaintingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<KestraStateFriends> owner;
};

TEST_F(FriendsScreen, ScrollLimitsAndThumbFollowTheFriendCount)
{
	Start({}, 10);
	KestraStateFriends screen(&host, nullptr);
	EXPECT_EQ(screen.GetThumbHeight(), 80) << "4 x 4 x 50 / 10";
	const struct
	{
		int asked, offset, thumb;
	} cases[] = {{-5, 0, 0}, {120, 120, 80}, {300, 300, 200}, {1000, 300, 200}};
	for (const auto& c : cases)
	{
		screen.ChangeOffset(c.asked);
		EXPECT_EQ(screen.GetScrollOffset(), c.offset) << c.asked;
		EXPECT_EQ(screen.GetThumbY(), c.thumb) << c.asked;
	}
	// Fewer friends than rows: no offset but 0.
	screen.ChangeFriendCount(3);
	screen.ChangeOffset(100);
	EXPECT_EQ(screen.GetScrollOffset(), 0);
}

TEST_F(FriendsScreen, AHostileFriendCountSizesNoMoreRowsOrAvatarsThanAListGives)
{
	Start({{"normal", "f|73|r|s|9999999"}}, 2);
	KestraState::m_gl_userFriend->sendGetUserFriendsCount();
	ASSERT_TRUE(Pump([] { return KestraState::m_gl_userFriend->GetFriendsCount() == 9999999; }));
	KestraStateFriends screen(&host, nullptr);
	const int kept = kestra::OvrinUserFriend::kMaxFriends;
	EXPECT_NE(screen.GetAvatar(kept - 1), nullptr);
	EXPECT_EQ(screen.GetAvatar(kept), nullptr);
	screen.ChangeOffset(1 << 30);
	EXPECT_EQ(screen.GetScrollOffset(), (kept - KestraStateFriends::kVisibleRows) * KestraStateFriends::kRowHeight);
}

TEST_F(FriendsScreen, TapsAndSmallDragsSelectLargeDragsScroll)
{
	Start({}, 10);
	KestraStateFriends screen(&host, nullptr);
	// Moves of 2 pixels an event are still a tap: the third row (y 158 to 207) opens.
	screen.HandleEvent(Touch(kestra::kTouchPressed, 200, 170));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 200, 168));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 200, 166));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 200, 166));
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	EXPECT_EQ(screen.GetSelectedFriend(), 2);
	screen.OnMenuItemClicked(KestraState::kBackItem);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);

	// A larger drag scrolls and selects nothing; the list coasts on, slowing by 4 a frame, then creeping
	// a pixel a frame to the next row: 30 + 30, 26, 22, 18, 14, 10, 6, 2, then 1s up to 200.
	screen.ChangeOffset(0);
	screen.HandleEvent(Touch(kestra::kTouchPressed, 200, 200));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 200, 170));
	screen.UpdateAnimation();
	screen.HandleEvent(Touch(kestra::kTouchReleased, 200, 170));
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);
	EXPECT_EQ(screen.GetScrollOffset(), 30);
	EXPECT_EQ(screen.GetSpeed(), 30);
	for (int i = 0; i < 100 && screen.GetSpeed() != 0; ++i)
		screen.UpdateAnimation();
	EXPECT_EQ(screen.GetSpeed(), 0);
	EXPECT_EQ(screen.GetScrollOffset() % KestraStateFriends::kRowHeight, 0);
	EXPECT_EQ(screen.GetScrollOffset(), 200);

	// A friend who has not answered the request yet (state 4) cannot be opened; the edges of the rows count.
	screen.ChangeOffset(0);
	tap(screen, 200, 58 + 3 * 50 + 10);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);
	tap(screen, 33, 70);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);
	tap(screen, 34, 70);
	EXPECT_EQ(screen.GetSelectedFriend(), 0);
}

// What a friend is playing wraps in the list's 88-pixel column and, narrower, in 80 pixels on the friend's
// page (the state font's glyphs are 5 pixels wide and 6 apart: the game's fourteen letters fill a list line and
// wrap on the page).
TEST_F(FriendsScreen, TheGameAFriendPlaysWrapsNarrowerOnTheFriendsPage)
{
	Start({}, 2, "abcdefghijklmn");
	KestraStateFriends screen(&host, nullptr);
	const auto widestLine = [&](int top) {
		std::map<int, std::pair<int, int>> lines;
		for (const kestra_tests::Region& r : host.graphics.regions)
			if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 3 && r.y >= top &&
			    r.x > 300)
			{
				auto it = lines.emplace(r.y, std::make_pair(r.x, r.x + r.w)).first;
				it->second = {std::min(it->second.first, r.x), std::max(it->second.second, r.x + r.w)};
			}
		int widest = 0;
		for (const auto& line : lines)
			widest = std::max(widest, line.second.second - line.second.first);
		return std::make_pair(int(lines.size()), widest);
	};
	host.graphics.regions.clear();
	screen.Paint();
	const auto list = widestLine(KestraStateFriends::kListTop);
	tap(screen, 200, 70);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	host.graphics.regions.clear();
	screen.Paint();
	const auto detail = widestLine(90);
	EXPECT_GT(list.second, 80);
	EXPECT_LE(list.second, 88);
	EXPECT_GT(detail.second, 75);
	EXPECT_LE(detail.second, 80);
}

// A game's name longer than its place shows the lines the place holds, the last "...": two in the list's row,
// four on the friend's page above its buttons.
TEST_F(FriendsScreen, ALongGameShowsTheLinesItsPlaceHolds)
{
	Start({}, 2, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
	KestraStateFriends screen(&host, nullptr);
	const auto lines = [&](int top, int bottom) {
		std::map<int, std::string> shown;
		for (const kestra_tests::Region& r : host.graphics.regions)
			if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 3 && r.y >= top &&
			    r.y < bottom && r.x > 300)
				shown[r.y] += kestra_tests::Shown({r});
		return shown;
	};
	screen.Paint();
	const std::map<int, std::string> list = lines(KestraStateFriends::kListTop, KestraStateFriends::kListTop + 50);
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list.rbegin()->second, "...");
	tap(screen, 200, 70);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	host.graphics.regions.clear();
	screen.Paint();
	const std::map<int, std::string> detail = lines(90, 320);
	ASSERT_EQ(detail.size(), 4u);
	EXPECT_EQ(detail.rbegin()->second, "...");
}

// A friend list of a megabyte, its first friend playing a game whose name is a megabyte: that entry holds no more
// than a friend does and is not kept; the other friend shows, and each frame reads only the rows' texts.
TEST_F(FriendsScreen, AListOfAMegabyteShowsItsRowsAndEachFrameReadsOnlyThem)
{
	std::string game;
	while (game.size() < 1024 * 1024)
		game += "Skate City ";
	Start({}, 2, game);
	KestraStateFriends screen(&host, nullptr);
	// Two rows of a name, a score and a state, and the screen's labels.
	const int frames = 20;
	EXPECT_LE(host.CharactersReadOverFrames(screen, frames), frames * 2000ull);
	const std::string shown = kestra_tests::Shown(host.graphics);
	EXPECT_NE(shown.find("f1"), std::string::npos) << shown;
	EXPECT_EQ(shown.find("Skate"), std::string::npos) << shown;
}

TEST_F(FriendsScreen, PickingWritesTheNameAndCloses)
{
	Start({}, 5);
	char picked[KestraStateFriends::kNameBytes] = "";
	kestra_tests::RecordingHost opener;
	KestraStateFriends screen(&opener, picked);
	tap(screen, 430, 30); // where the add-friend button is when not picking
	for (int i = 0; i < 10; ++i)
		screen.UpdateAnimation();
	EXPECT_TRUE(opener.pushed.empty()) << "no add-friend button while picking";
	tap(screen, 200, 58 + 50 + 10);
	EXPECT_STREQ(picked, "f1");
	EXPECT_EQ(opener.pops, std::vector<bool>{true});
}

TEST_F(FriendsScreen, OwnAndListedNamesAreNotAddedOthersAre)
{
	Start({{"normal", "f|59|r|s|"}, {"normal", friendList(5)}}, 5);
	KestraStateFriends screen(&host, nullptr);
	const struct
	{
		const char* name;
		const char* text;
	} refused[] = {{"ALICE", "That is your own name."},
	               {"F2", "Already in your friends list."},
	               {"f-2", "No player of that name."}};
	for (const auto& c : refused)
	{
		std::snprintf(screen.GetNewFriendBuffer(), KestraStateFriends::kNameBytes, "%s", c.name);
		screen.UpdateAnimation();
		EXPECT_EQ(screen.GetPage(), KestraStateFriends::kBox) << c.name;
		EXPECT_STREQ(screen.GetMessageBox()->GetText(), c.text) << c.name;
		EXPECT_STREQ(screen.GetNewFriendBuffer(), "");
		screen.HandleEvent(Touch(kestra::kTouchReleased, 5, 5));
		EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);
	}
	EXPECT_EQ(peer->RequestCount(), 2);
	std::snprintf(screen.GetNewFriendBuffer(), KestraStateFriends::kNameBytes, "%s", "dave");
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return peer->RequestCount() == 4 && !screen.IsProcess(); }));
	const std::string request = peer->Request(2)["request"];
	EXPECT_EQ(request.substr(0, 5), "f|59|");
	EXPECT_NE(request.find("|n|dave|"), std::string::npos) << request;
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList) << "the list is asked again, then shown";
}

} // namespace

namespace
{

TEST_F(FriendsScreen, ARatingNeedsPressAndReleaseOnOneButtonAndDeletingAsksFirst)
{
	Start({{"normal", "f|67|r|s|n|f1|3,1,2"},
	       {"normal", "f|68|r|s|"},
	       {"normal", friendList(5)},
	       {"normal", "f|60|r|s|"},
	       {"normal", friendList(4)}},
	      5);
	KestraStateFriends screen(&host, nullptr);
	const auto pump = [&](int requests) {
		return kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
		                               [&] { return peer->RequestCount() == requests && !screen.IsProcess(); });
	};
	tap(screen, 200, 58 + 50 + 10);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	screen.HandleEvent(Touch(kestra::kTouchPressed, 200, 60)); // the stars
	ASSERT_TRUE(pump(3));
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kRating);

	// Sliding off the good button cancels; a press and release on the bad one rates.
	screen.HandleEvent(Touch(kestra::kTouchPressed, 180, 160));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 230, 160));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 230, 160));
	EXPECT_EQ(peer->RequestCount(), 3);
	screen.HandleEvent(Touch(kestra::kTouchPressed, 300, 160));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 300, 160));
	ASSERT_TRUE(pump(4));
	EXPECT_NE(peer->Request(3)["request"].find("|n|f1|r|1|"), std::string::npos) << peer->Request(3)["request"];
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kBox);
	EXPECT_STREQ(screen.GetMessageBox()->GetText(), "Thank you for your rating.");
	// Closing the box asks for the list again and returns to the friend's page.
	screen.HandleEvent(Touch(kestra::kTouchReleased, 5, 5));
	ASSERT_TRUE(pump(5));
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDetail);

	screen.OnMenuItemClicked(KestraStateFriends::kDeleteItem);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDelete);
	EXPECT_STREQ(screen.GetMessageBox()->GetText(), "Delete this friend?");
	screen.OnMenuItemClicked(CKestraMessageBox::kCancelItem);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	EXPECT_EQ(peer->RequestCount(), 5);
	screen.OnMenuItemClicked(KestraStateFriends::kDeleteItem);
	screen.OnMenuItemClicked(CKestraMessageBox::kConfirmItem);
	ASSERT_TRUE(pump(7));
	EXPECT_NE(peer->Request(5)["request"].find("f|60|"), std::string::npos);
	EXPECT_NE(peer->Request(5)["request"].find("|n|f1|"), std::string::npos);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kList);
	EXPECT_EQ(KestraState::m_gl_userFriend->GetFriendsCount(), 4);
}

// The answer to a message sent to the friend shown (an invitation left for one who is not online) keeps the
// friend's page up, with no box over it.
TEST_F(FriendsScreen, AMessageSentToTheChosenFriendKeepsTheirPage)
{
	Start({}, 5);
	KestraStateFriends screen(&host, nullptr);
	tap(screen, 200, 58 + 50 + 10);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	char none[] = "";
	screen.OnRequestSuccess(77, none, 0);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
}

} // namespace

namespace
{

// A name from the service longer than the picking buffer is cut to its 15 bytes between characters (of thirty
// e acutes, 60 bytes, seven), never spilled.
TEST_F(FriendsScreen, ALongNameFromTheServiceIsCutToThePickingBuffer)
{
	const std::string accents = kestra_tests::eAcutes(30), seven = kestra_tests::eAcutes(7);
	const struct
	{
		std::string name, picked;
	} cases[] = {{std::string(60, 'n'), std::string(15, 'n')}, {accents, seven}};
	std::string answer = "f|61|r|s|x|2|y";
	for (const auto& c : cases)
		answer += "|7^" + c.name + "^FR^1,0,0^0^1^g^0^EN^^";
	peer = std::make_unique<OvrinTestPeer>(std::vector<OvrinTestPeer::Answer>{{"normal", answer}});
	ASSERT_TRUE(peer->Running());
	files.Configure(peer->Url());
	owner = std::make_unique<KestraStateFriends>(&host, nullptr);
	KestraState::m_gl_userFriend->sendGetUserFriends(0, 0);
	ASSERT_TRUE(Pump([] { return KestraState::m_gl_userFriend->GetFriendsCount() == 2; }));
	for (int row = 0; row < 2; ++row)
	{
		const auto& c = cases[row];
		ASSERT_EQ(std::string(KestraState::m_gl_userFriend->GetName(row)), c.name);
		struct
		{
			char name[KestraStateFriends::kNameBytes];
			char guard[8];
		} picked;
		std::memset(&picked, '#', sizeof picked);
		kestra_tests::RecordingHost opener;
		KestraStateFriends screen(&opener, picked.name);
		tap(screen, 200, 70 + KestraStateFriends::kRowHeight * row);
		EXPECT_EQ(std::string(picked.name), c.picked);
		EXPECT_EQ(std::string(picked.guard, sizeof picked.guard), std::string(8, '#'));
	}
}

} // namespace

// ---- comparison

namespace
{
//! The comparison's answers after the compare button: the player's games, the friend's, then for each
//! common game both trophy lists, then every common game's full list, then the game icons.
std::vector<OvrinTestPeer::Answer> comparison(const std::string& own, const std::string& other, int common,
                                              const std::string& icon)
{
	std::vector<OvrinTestPeer::Answer> answers = {{"normal", "f|63|r|s|" + own}, {"normal", "f|63|r|s|" + other}};
	for (int i = 0; i < 2 * common; ++i)
		answers.push_back({"normal", "f|87|r|s|"});
	for (int i = 0; i < common; ++i)
		answers.push_back({"normal", "f|86|r|s|"});
	for (int i = 0; i < common; ++i)
		answers.push_back({"normal", "f|90|r|s|" + icon});
	return answers;
}

int requestsOf(const OvrinTestPeer& peer, int function)
{
	int count = 0;
	for (int n = 0; n < peer.RequestCount(); ++n)
		count += std::atoi(peer.Request(n)["request"].c_str() + 2) == function;
	return count;
}
} // namespace

TEST_F(FriendsScreen, ComparisonWithoutCommonGamesAsksNoTrophies)
{
	Start(comparison("1^Skate^10|2^Jam^20", "3^Roof^5", 0, ""), 2);
	KestraStateFriends screen(&host, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	EXPECT_EQ(screen.GetComparison().CommonCount(), 0);
	EXPECT_EQ(screen.GetList(1).count, 0);
	EXPECT_EQ(requestsOf(*peer, 87), 0);
	EXPECT_EQ(requestsOf(*peer, 86), 0);
	screen.OnMenuItemClicked(KestraState::kBackItem);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
}

// A game's name is kept to 63 bytes, cut between characters: of forty e acutes (80 bytes), thirty-one.
TEST_F(FriendsScreen, AGamesLongNameIsCutBetweenCharacters)
{
	const std::string forty = kestra_tests::eAcutes(40), thirtyOne = kestra_tests::eAcutes(31);
	Start(comparison("1^" + forty + "^10", "1^" + forty + "^5", 1, "0|"), 2);
	KestraStateFriends screen(&host, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_EQ(compare.CommonCount(), 1);
	EXPECT_EQ(compare.Common(0).name, thirtyOne);
}

TEST_F(FriendsScreen, SixCommonGamesScrollAndAShortIconAnswerGivesNoPicture)
{
	// The friend lists the same six games backwards; an icon answer too short to hold a picture.
	Start(comparison("1^a^1|2^b^2|3^c^3|4^d^4|5^e^5|6^f^6", "6^f^6|5^e^5|4^d^4|3^c^3|2^b^2|1^a^1", 6, "0|"), 2);
	KestraStateFriends screen(&host, nullptr);
	tap(screen, 200, 70);
	screen.OnMenuItemClicked(KestraStateFriends::kCompareItem);
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.CommonCount() == 6 && compare.Common(5).icon != nullptr;
	}));
	EXPECT_EQ(compare.CommonIds(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "in the player's order";
	EXPECT_EQ(screen.GetList(1).thumbHeight, 80) << "4 x 4 x 30 / 6";
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_TRUE(compare.Common(i).icon->IsNull()) << i;
		EXPECT_EQ(compare.Held(i), 0);
	}
	// Requests carried the right owner: the player's list first for each game, then the friend's.
	std::vector<std::string> owners;
	for (int n = 0; n < peer->RequestCount(); ++n)
		if (std::atoi(peer->Request(n)["request"].c_str() + 2) == 87)
			owners.push_back(peer->Request(n)["request"].find("|n|f0|") != std::string::npos ? "friend" : "own");
	ASSERT_EQ(owners.size(), 12u);
	EXPECT_EQ(owners[0], "own");
	EXPECT_EQ(owners[1], "friend");

	// A game whose trophies neither player holds: an empty list, and no trophy icon is asked.
	screen.HandleEvent(Touch(kestra::kTouchPressed, 120, 180));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 120, 180));
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	EXPECT_EQ(screen.GetList(2).count, 0);
	for (int i = 0; i < 10; ++i)
		screen.UpdateAnimation();
	EXPECT_EQ(requestsOf(*peer, 84), 0);
}

// The largest lists a service may send: 256 games both own (the friend's list backwards), each listing 1,005
// trophies, and each player's list of a game 1,005 entries long, backwards and filled up with trophies the game
// does not list. Every game counts the trophies either player holds, and a game chosen deep in the list shows
// those, in the game's order.
TEST_F(FriendsScreen, TheLargestListsCountEachGamesTrophiesThatEitherPlayerHolds)
{
	const int games = 256, listed = 1005;
	// Trophy t of game g has the id 10000 (g + 1) + t; the player holds every ownStep-th, the friend every
	// otherStep-th.
	const auto id = [](int g, int t) { return 10000 * (g + 1) + t; };
	const auto ownStep = [](int g) { return 2 + g % 5; };
	const auto otherStep = [](int g) { return 3 + g % 7; };
	const auto earned = [&](int g, int step) {
		std::string list = "f|87|r|s|";
		int entries = 0;
		for (int t = listed - 1; t >= 0; --t)
			if (t % step == 0)
				list += (entries++ ? "|" : "") + std::to_string(id(g, t)) + "^T^d^1^x";
		for (; entries < listed; ++entries)
			list += "|" + std::to_string(900000000 + entries) + "^N^d^1^x";
		return list;
	};
	std::string own = "f|63|r|s|", other = "f|63|r|s|";
	for (int g = 0; g < games; ++g)
	{
		own += (g ? "|" : "") + std::to_string(g + 1) + "^G" + std::to_string(g + 1) + "^" + std::to_string(g);
		other += (g ? "|" : "") + std::to_string(games - g) + "^H^1";
	}
	std::vector<OvrinTestPeer::Answer> answers = {{"normal", own}, {"normal", other}};
	for (int g = 0; g < games; ++g)
	{
		answers.push_back({"normal", earned(g, ownStep(g))});
		answers.push_back({"normal", earned(g, otherStep(g))});
	}
	for (int g = 0; g < games; ++g)
	{
		std::string full = "f|86|r|s|";
		for (int t = 0; t < listed; ++t)
			full += (t ? "|" : "") + std::to_string(id(g, t)) + "^T" + std::to_string(t) + "^d^1^x";
		answers.push_back({"normal", full});
	}
	for (int g = 0; g < games; ++g)
		answers.push_back({"normal", "f|90|r|s|0|"});
	Start(answers, 2);
	KestraStateFriends screen(&host, nullptr);
	tap(screen, 200, 70);
	screen.OnMenuItemClicked(KestraStateFriends::kCompareItem);
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
	                                    [&] { return screen.GetPage() == KestraStateFriends::kCompare; }, 120));

	// Multiples of a or of b among 0 to 1,004.
	const auto heldCount = [&](int g) {
		const int a = ownStep(g), b = otherStep(g), both = std::lcm(a, b), last = listed - 1;
		return (last / a + 1) + (last / b + 1) - (last / both + 1);
	};
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_EQ(compare.CommonCount(), games);
	EXPECT_EQ(screen.GetList(1).count, games);
	for (int g = 0; g < games; ++g)
	{
		EXPECT_EQ(compare.CommonIds()[size_t(g)], g + 1);
		EXPECT_EQ(compare.Common(g).name, "G" + std::to_string(g + 1));
		EXPECT_EQ(compare.Total(g), listed) << g;
		EXPECT_EQ(compare.Held(g), heldCount(g)) << g;
		EXPECT_EQ(compare.Own(g)->trophyValue, g);
	}

	// The scroll bar's thumb dragged to y 284 scrolls by (284 - 164 - 4) x 30 x 252 / 120 pixels: the row
	// tapped at y 180 is game (180 - 164 + 7308) / 30.
	screen.HandleEvent(Touch(kestra::kTouchPressed, 430, 160));
	screen.HandleEvent(Touch(kestra::kTouchHeld, 430, 284));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 430, 284));
	ASSERT_EQ(screen.GetList(1).offset, 7308);
	tap(screen, 120, 180);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	const int chosen = 244;
	ASSERT_EQ(compare.Chosen(), chosen);
	std::vector<int> shown, wanted;
	for (const TrophyInfo* trophy : compare.HeldTrophies())
		shown.push_back(trophy->id);
	for (int t = 0; t < listed; ++t)
		if (t % ownStep(chosen) == 0 || t % otherStep(chosen) == 0)
			wanted.push_back(id(chosen, t));
	EXPECT_EQ(screen.GetList(2).count, heldCount(chosen));
	EXPECT_EQ(shown, wanted);
}

TEST_F(FriendsScreen, AGameChosenWhileGameIconsLoadAsksItsTrophyIconsAfterThem)
{
	// Two common games with the trophy 7 held by the player; the game is chosen as soon as the compare view
	// shows, while the first game icon is still being asked.
	std::vector<OvrinTestPeer::Answer> answers = {{"normal", "f|63|r|s|1^a^1|2^b^2"}, {"normal", "f|63|r|s|1^a^1|2^b^2"}};
	for (int i = 0; i < 4; ++i)
		answers.push_back({"normal", "f|87|r|s|7^Ollie^d^10^x"});
	for (int i = 0; i < 2; ++i)
		answers.push_back({"normal", "f|86|r|s|7^Ollie^d^10^x|8^Kick^d^5^y"});
	for (int i = 0; i < 2; ++i)
		answers.push_back({"normal", "f|90|r|s|0|"});
	answers.push_back({"normal", "f|84|r|s|"});
	Start(answers, 2);
	KestraStateFriends screen(&host, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const KestraGameCompare& compare = screen.GetComparison();
	tap(screen, 120, 180);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		const std::vector<const TrophyInfo*> held = compare.HeldTrophies();
		return compare.Common(1).icon != nullptr && held.size() == 1 && held[0]->icon != nullptr;
	})) << "every icon arrives";
	int lastGameIcon = -1, firstTrophyIcon = -1;
	for (int n = 0; n < peer->RequestCount(); ++n)
	{
		const int function = std::atoi(peer->Request(n)["request"].c_str() + 2);
		if (function == 90)
			lastGameIcon = n;
		if (function == 84 && firstTrophyIcon < 0)
			firstTrophyIcon = n;
	}
	ASSERT_GE(lastGameIcon, 0);
	EXPECT_GT(firstTrophyIcon, lastGameIcon) << "the trophy icon waits for the game icons";
	EXPECT_EQ(requestsOf(*peer, 90), 2);
}

// A game chosen while the icon of the game chosen before is still asked for: that answer is dropped, not taken
// for the new game's trophy whose turn it is while the frame's decode went to a stored icon.
TEST_F(FriendsScreen, AnIconAskedForTheGameChosenBeforeIsNotTakenForTheNewGamesTrophy)
{
	kestra_tests::TextureView view;
	ASSERT_TRUE(view.create()) << view.error();
	const std::string before = kestra_tests::magickPng(48, "red"), wanted = kestra_tests::magickPng(48, "blue");
	std::vector<OvrinTestPeer::Answer> answers = {{"normal", "f|63|r|s|1^a^1|2^b^2"}, {"normal", "f|63|r|s|1^a^1|2^b^2"}};
	for (const char* list : {"7^Ollie^d^10^x", "", "8^Kick^d^5^y|9^Grab^d^5^z", ""})
		answers.push_back({"normal", std::string("f|87|r|s|") + list});
	answers.push_back({"normal", "f|86|r|s|7^Ollie^d^10^x"});
	answers.push_back({"normal", "f|86|r|s|8^Kick^d^5^y|9^Grab^d^5^z"});
	answers.push_back({"normal", "f|90|r|s|0|"});
	answers.push_back({"normal", "f|90|r|s|0|"});
	answers.push_back({"normal", "f|84|r|s|" + kestra_tests::pythonBase64(before)});
	answers.push_back({"normal", "f|84|r|s|" + kestra_tests::pythonBase64(wanted)});
	Start(answers, 2);
	const std::string stored = kestra_tests::magickPng(48, "lime");
	delete KestraPictureCache::DecodeAndStore("Trophy-8.png", stored.data(), int(stored.size()));
	KestraStateFriends screen(&host, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.Common(1).icon != nullptr;
	}));

	// From here a frame decodes one picture.
	KestraFrameBudget budget;
	kestra::HostServices().frameBudget = &budget;
	tap(screen, 120, 180); // the first game: trophy 7 is asked for
	screen.OnMenuItemClicked(KestraState::kBackItem);
	budget.NewFrame();
	tap(screen, 120, 210); // the second: trophy 8 from the store, trophy 9 waits
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	const std::vector<const TrophyInfo*> held = compare.HeldTrophies();
	ASSERT_EQ(held.size(), 2u);
	EXPECT_TRUE(Pump([&] {
		budget.NewFrame();
		screen.UpdateAnimation();
		return held[1]->icon != nullptr;
	}));
	kestra::HostServices().frameBudget = nullptr;
	std::vector<std::string> asked;
	for (int n = 0; n < peer->RequestCount(); ++n)
		if (std::atoi(peer->Request(n)["request"].c_str() + 2) == 84)
			asked.push_back(peer->Request(n)["request"].find("|t|9|") != std::string::npos ? "9" : "other");
	EXPECT_EQ(asked, (std::vector<std::string>{"other", "9"})) << "trophy 7, then trophy 9";
	ASSERT_NE(held[1]->icon, nullptr);
	view.draw(held[1]->icon->GetTextureName(), {0, 0, 0});
	EXPECT_EQ(view.texel(24, 40, 64, 64), (kestra_tests::Rgb{0, 0, 255})) << "trophy 9 shows its own icon";
}

// Each icon fills its own place, upright: a game's 57 pixels scaled to 28 at the left of its row and to 64 on
// the game's page, a trophy's 48 scaled to 40 at the left of its row.
TEST_F(FriendsScreen, ComparisonIconsFillTheirPlacesUpright)
{
	kestra_tests::LandscapeScreen gl;
	ASSERT_TRUE(gl.create()) << gl.error();
	files.folder.writeCached("Game-1.png", kestra_tests::magickPng(57, "blue", "white"));
	files.folder.writeCached("Trophy-7.png", kestra_tests::magickPng(48, "red", "white"));
	Start({{"normal", "f|63|r|s|1^a^1"},
	       {"normal", "f|63|r|s|1^a^1"},
	       {"normal", "f|87|r|s|7^Ollie^d^10^x"},
	       {"normal", "f|87|r|s|"},
	       {"normal", "f|86|r|s|7^Ollie^d^10^x"}},
	      2);
	kestra_tests::ScreenPaintingHost painting(gl);
	KestraStateFriends screen(&painting, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.CommonCount() == 1 && compare.Common(0).icon;
	}));

	const kestra_tests::Rgb W{255, 255, 255}, B{0, 0, 255}, R{255, 0, 0}, _{0, 0, 0};
	struct Point
	{
		int x, y;
		kestra_tests::Rgb want;
	};
	const auto expectShown = [&](const char* view, const std::vector<Point>& points) {
		painting.PaintFrame(screen, _);
		for (const Point& p : points)
			EXPECT_TRUE(gl.at(p.x, p.y) == p.want) << view << " at (" << p.x << ", " << p.y << ") shows "
			                                        << kestra_tests::Describe(gl.at(p.x, p.y)) << " for "
			                                        << kestra_tests::Describe(p.want);
	};
	// Scaled about its place's top left, which the drawing moves by whole pixels: the row's icon covers x 219.06
	// to 247.06 and y 171.0 to 199.0 (its white quarter to x 232.8, y 184.8); each corner is tried 2 pixels in,
	// and beside it what lies outside.
	expectShown("the common game's row", {{221, 173, W}, {244, 173, B}, {221, 196, B}, {244, 196, B},
	                                      {226, 178, W}, {240, 178, B}, {226, 192, B}, {240, 192, B},
	                                      {233, 169, _}, {233, 201, _}, {216, 185, _}, {250, 185, _}});

	tap(screen, 120, 180);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		const std::vector<const TrophyInfo*> held = compare.HeldTrophies();
		return held.size() == 1 && held[0]->icon;
	}));
	// The game from x 50.14 to 114.14 and y 40.91 to 104.91 (white to 81.6, 72.3); the trophy of the first row
	// from x 69.33 to 109.33 and y 138.83 to 178.83 (white to 89.3, 158.8).
	expectShown("the game's page", {{52, 43, W}, {111, 43, B}, {52, 102, B}, {111, 102, B},
	                                {47, 70, _}, {117, 70, _}, {80, 38, _}, {80, 107, _},
	                                {71, 141, W}, {106, 141, R}, {71, 176, R}, {106, 176, R},
	                                {79, 149, W}, {99, 149, R}, {79, 169, R}, {99, 169, R},
	                                {66, 158, _}, {112, 158, _}, {89, 182, _}});
}

// Icon answers not in the service's format (a proxy's error page) come as network errors: each shows the error's
// box and counts towards the connection-lost notice, as every network error does, and skips its icon; the next
// ones come and show upright once the box is closed, the second game's in its row and the second trophy's.
TEST_F(FriendsScreen, AnIconAnswerNotInTheServicesFormatSkipsThatIconAndTheNextOnesShow)
{
	kestra_tests::LandscapeScreen gl;
	ASSERT_TRUE(gl.create()) << gl.error();
	KestraState::m_iKeepFailedCount = 0;
	const std::string page = "<html><body>502 Bad Gateway</body></html>";
	const std::string second = kestra_tests::magickPng(57, "blue", "white");
	const std::string third = kestra_tests::magickPng(57, "red", "white");
	const std::string trophy = kestra_tests::magickPng(48, "lime", "white");
	std::vector<OvrinTestPeer::Answer> answers = {{"normal", "f|63|r|s|1^a^1|2^b^2|3^c^3"},
	                                              {"normal", "f|63|r|s|1^a^1|2^b^2|3^c^3"}};
	for (const char* list : {"", "", "7^Ollie^d^10^x", "8^Kick^d^5^y", "", ""})
		answers.push_back({"normal", std::string("f|87|r|s|") + list});
	for (const char* list : {"", "7^Ollie^d^10^x|8^Kick^d^5^y|9^Grab^d^1^z", ""})
		answers.push_back({"normal", std::string("f|86|r|s|") + list});
	answers.push_back({"normal", page});
	for (const std::string* icon : {&second, &third})
		answers.push_back({"normal", "f|90|r|s|0|" + kestra_tests::pythonBase64(*icon) + "|0|png"});
	answers.push_back({"normal", page});
	answers.push_back({"normal", "f|84|r|s|" + kestra_tests::pythonBase64(trophy)});
	Start(answers, 2);
	kestra_tests::ScreenPaintingHost painting(gl);
	KestraStateFriends screen(&painting, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.Common(2).icon != nullptr;
	})) << "the icons after the error page come";
	EXPECT_EQ(compare.Common(0).icon, nullptr);
	EXPECT_EQ(screen.GetPage(), KestraStateFriends::kBox);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 1);
	screen.HandleEvent(Touch(kestra::kTouchReleased, 5, 5));
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompare);

	// Row i's icon covers x 219 to 247 and y 171 + 30 i to 199 + 30 i, its white quarter at the top left, with
	// the bare background on its left.
	const kestra_tests::Rgb black{0, 0, 0};
	painting.PaintFrame(screen, black);
	EXPECT_TRUE(gl.shows(219, 171, 28, {"K"})) << "the first game's icon was skipped";
	EXPECT_TRUE(gl.shows(205, 201, 14, {"KWB", "KBB"})) << "the second game's row";
	EXPECT_TRUE(gl.shows(205, 231, 14, {"KWR", "KRR"})) << "the third game's row";

	tap(screen, 120, 164 + 30 + 10);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	ASSERT_EQ(compare.HeldTrophies().size(), 2u);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.HeldTrophies()[1]->icon != nullptr;
	})) << "the trophy icon after the error page comes";
	EXPECT_EQ(compare.HeldTrophies()[0]->icon, nullptr);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 2);
	KestraState::m_iKeepFailedCount = 0;
	screen.HandleEvent(Touch(kestra::kTouchReleased, 5, 5));
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	// Row k's trophy icon covers x 69.3 to 109.3 and y 138.8 + 48 k to 178.8 + 48 k.
	painting.PaintFrame(screen, black);
	EXPECT_TRUE(gl.shows(69, 139, 40, {"K"})) << "the first trophy's icon was skipped";
	EXPECT_TRUE(gl.shows(49, 187, 20, {"KWG", "KGG"})) << "the second trophy's row";
}

// A screen pushed over the comparison (an invitation) cancels the game icon it was asking for: back on top, the
// comparison asks for it again and goes on with the next, and both show.
TEST_F(FriendsScreen, AGameIconCancelledByAScreenPushedOverTheComparisonIsAskedAgain)
{
	kestra_tests::LandscapeScreen gl;
	ASSERT_TRUE(gl.create()) << gl.error();
	const std::string first = kestra_tests::magickPng(57, "blue", "white");
	const std::string second = kestra_tests::magickPng(57, "red", "white");
	std::vector<OvrinTestPeer::Answer> answers = comparison("1^a^1|2^b^2", "1^a^1|2^b^2", 2, "");
	answers.resize(answers.size() - 2);
	answers.push_back({"hang", ""});
	for (const std::string* icon : {&first, &second})
		answers.push_back({"normal", "f|90|r|s|0|" + kestra_tests::pythonBase64(*icon) + "|0|png"});
	Start(answers, 2);
	kestra_tests::ScreenPaintingHost painting(gl);
	KestraStateFriends screen(&painting, nullptr);
	ASSERT_TRUE(OpenComparison(screen));
	const int firstIcon = peer->RequestCount() + 1;
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return peer->RequestCount() == firstIcon;
	}));
	kestra_tests::CoverForAWhile(painting, screen);
	const KestraGameCompare& compare = screen.GetComparison();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return compare.Common(0).icon && compare.Common(1).icon;
	})) << "both icons come";
	EXPECT_EQ(requestsOf(*peer, 90), 3);
	painting.PaintFrame(screen, {0, 0, 0});
	// Row i's icon covers x 219 to 247 and y 171 + 30 i to 199 + 30 i, its white quarter at the top left.
	EXPECT_TRUE(gl.shows(219, 171, 14, {"WB", "BB"})) << "the first game's row";
	EXPECT_TRUE(gl.shows(219, 201, 14, {"WR", "RR"})) << "the second game's row";
}

// Back from a game chosen in the comparison, the friend's page acts on that friend again: deleting friend 1
// after a look at game row 2 deletes f1, not f2.
TEST_F(FriendsScreen, DeletingAfterAComparisonDeletesTheFriendShownNotTheGameRowsFriend)
{
	std::vector<OvrinTestPeer::Answer> answers = comparison("1^a^1|2^b^2|3^c^3", "1^a^1|2^b^2|3^c^3", 3, "0|");
	answers.push_back({"normal", "f|60|r|s|"});
	answers.push_back({"normal", friendList(4)});
	Start(answers, 5);
	KestraStateFriends screen(&host, nullptr);
	tap(screen, 200, KestraStateFriends::kListTop + KestraStateFriends::kRowHeight + 10);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	screen.OnMenuItemClicked(KestraStateFriends::kCompareItem);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return screen.GetPage() == KestraStateFriends::kCompare && screen.GetComparison().CommonCount() == 3 &&
		       screen.GetComparison().Common(2).icon != nullptr;
	}));
	tap(screen, 120, 164 + 2 * 30 + 10); // the third game's row
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kCompareDetail);
	screen.OnMenuItemClicked(KestraState::kBackItem);
	screen.OnMenuItemClicked(KestraState::kBackItem);
	ASSERT_EQ(screen.GetPage(), KestraStateFriends::kDetail);
	const int before = peer->RequestCount();
	screen.OnMenuItemClicked(KestraStateFriends::kDeleteItem);
	screen.OnMenuItemClicked(CKestraMessageBox::kConfirmItem);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return peer->RequestCount() == before + 2 && !screen.IsProcess();
	}));
	const std::string request = peer->Request(before)["request"];
	EXPECT_NE(request.find("f|60|"), std::string::npos) << request;
	EXPECT_NE(request.find("|n|f1|"), std::string::npos) << request;
}

// An avatar answer for no friend the list holds (asked before a shorter list came) changes no friend's picture.
// A list that comes while an avatar is still being downloaded: the avatar, of a friend of the list before, is taken
// for no friend of the new one, nor kept under a new friend's id.
TEST_F(FriendsScreen, AnAvatarAskedBeforeTheListChangedIsTakenForNoNewFriend)
{
	kestra_tests::TextureView view;
	ASSERT_TRUE(view.create()) << view.error();
	const auto list = [](const char* name) {
		return std::string("f|61|r|s|x|1|y|100^") + name + "^FR^3,1,2^40^1^g^2^EN^" + name + "^";
	};
	Start({{"normal", list("a0")}, {"hang", ""}, {"normal", list("z")}}, 1);
	const std::string own = kestra_tests::magickPng(64, "lime"), other = kestra_tests::magickPng(64, "red");
	delete KestraPictureCache::DecodeAndStore("z.png", own.data(), int(own.size()));
	KestraState::m_gl_userFriend->sendGetUserFriends(0, 0);
	ASSERT_TRUE(Pump([] { return std::string(KestraState::m_gl_userFriend->GetAvatarId(0)) == "a0"; }));
	KestraStateFriends screen(&host, nullptr);
	const int asked = peer->RequestCount();
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return peer->RequestCount() > asked;
	})) << "a0's avatar is asked for";
	KestraState::m_gl_userFriend->sendGetUserFriends(0, 0);
	ASSERT_TRUE(Pump([&] {
		screen.UpdateAnimation();
		return std::string(KestraState::m_gl_userFriend->GetAvatarId(0)) == "z";
	}));
	ASSERT_NE(screen.GetAvatar(0), nullptr);
	ASSERT_FALSE(screen.GetAvatar(0)->IsNull());
	std::string late = "x" + kestra_tests::pythonBase64(other);
	screen.OnRequestSuccess(101, &late[0], int(late.size()));
	view.draw(screen.GetAvatar(0)->GetTextureName(), {0, 0, 0});
	EXPECT_EQ(view.texel(32, 32, 64, 64), (kestra_tests::Rgb{0, 255, 0})) << "z shows its own avatar";
	std::unique_ptr<kestra::CGLImage> kept(KestraPictureCache::Load("z.png"));
	ASSERT_NE(kept, nullptr);
	view.draw(kept->GetTextureName(), {0, 0, 0});
	EXPECT_EQ(view.texel(32, 32, 64, 64), (kestra_tests::Rgb{0, 255, 0})) << "z's kept avatar";
}

TEST_F(FriendsScreen, AnAvatarAnswerForNoListedFriendChangesNoPicture)
{
	Start({}, 2);
	KestraStateFriends screen(&host, nullptr);
	const kestra::CGLImage* first = screen.GetAvatar(0);
	const kestra::CGLImage* second = screen.GetAvatar(1);
	ASSERT_NE(first, nullptr);
	const int requests = peer->RequestCount();
	char answer[] = "xiVBORw0KGgo=";
	screen.OnRequestSuccess(101, answer, int(sizeof answer - 1));
	EXPECT_EQ(screen.GetAvatar(0), first);
	EXPECT_EQ(screen.GetAvatar(1), second);
	EXPECT_EQ(peer->RequestCount(), requests) << "every listed friend has a picture";
}

// Two friends whose avatar ids differ only after a NUL byte each show their own picture, on every visit: neither
// picture is kept under the part of the id before the NUL, which the other shares.
TEST_F(FriendsScreen, AvatarIdsThatDifferAfterANulShowTheirOwnPictures)
{
	kestra_tests::TextureView view;
	ASSERT_TRUE(view.create()) << view.error();
	// 48 x 48 pictures, each with a corner of another colour: red with a lime corner, blue with a yellow one.
	const std::string first = base64Png("red", "lime"), second = base64Png("blue", "yellow");
	ASSERT_FALSE(first.empty());
	const std::string ids[] = {std::string("x\0y", 3), std::string("x\0z", 3)};
	std::string list = "f|61|r|s|x|2|y";
	for (int i = 0; i < 2; ++i)
		list += "|" + std::to_string(100 + i) + "^f" + std::to_string(i) + "^FR^3,1,2^40^1^g^2^EN^" + ids[i] + "^";
	const OvrinTestPeer::Answer answers[] = {{"normal", "f|101|r|s|0" + first}, {"normal", "f|101|r|s|0" + second}};
	StartWith(list, 2, {answers[0], answers[1], answers[0], answers[1]});

	const kestra_tests::Rgb red{255, 0, 0}, lime{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0}, black{0, 0, 0};
	for (int visit = 1; visit <= 2; ++visit)
	{
		testing::internal::CaptureStderr();
		KestraStateFriends screen(&host, nullptr);
		ASSERT_TRUE(Pump([&] {
			screen.UpdateAnimation();
			return screen.GetAvatar(0) && screen.GetAvatar(1);
		})) << "visit " << visit;
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(peer->RequestCount(), 2 + 2 * visit) << "each picture asked for on each visit";
		const struct
		{
			int friendIndex;
			kestra_tests::Rgb picture, corner;
		} shown[] = {{0, red, lime}, {1, blue, yellow}};
		for (const auto& s : shown)
		{
			const kestra::CGLImage* avatar = screen.GetAvatar(s.friendIndex);
			ASSERT_FALSE(avatar->IsNull()) << "visit " << visit << ", friend " << s.friendIndex;
			view.draw(avatar->GetTextureName(), black);
			// Upload row 16 + k holds picture row k; the corner is the picture's top left.
			EXPECT_EQ(view.texel(5, 16 + 5, 64, 64), s.corner) << "visit " << visit << ", friend " << s.friendIndex;
			EXPECT_EQ(view.texel(40, 16 + 40, 64, 64), s.picture) << "visit " << visit << ", friend " << s.friendIndex;
		}
		// Neither is kept; the log names each id whole, its NUL shown as the two bytes it is kept as.
		EXPECT_NE(said.find("x\\xC0\\x80y.png could not be saved: Invalid argument"), std::string::npos) << said;
		EXPECT_NE(said.find("x\\xC0\\x80z.png could not be saved: Invalid argument"), std::string::npos) << said;
	}
	EXPECT_FALSE(std::filesystem::exists(files.folder.path("x.png")));
	EXPECT_FALSE(std::filesystem::exists(files.folder.cachePath("x.png")));
}
