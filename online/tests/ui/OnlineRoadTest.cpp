// The online client as the game runs it, on the demo data's packs, against the sandbox's web stand-in and
// prosody on loopback: the remembered user logs in by himself, the main menu opens, the messages screen
// shows the inbox, and back twice returns to the game. Frames are read back from the headless screen.
#include "CGLImage.h"
#include "CKestra.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinUser.h"
#include "KestraState.h"
#include "KestraStateFriends.h"
#include "KestraStateLogin.h"
#include "KestraStateMenu.h"
#include "KestraStateProfile.h"
#include "KestraStateTrophy.h"
#include "LandscapeScreen.h"
#include "OvrinHost.h"
#include "OvrinTestPeer.h"
#include "ProsodyServer.h"
#include "ScreenHarness.h"

#include "DemoContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kestra_tests::Rgb;

class OnlineRoadTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (ProsodyServer::MissingMaySkip())
			GTEST_SKIP() << "prosody is not installed (SKATE_ALLOW_NO_PROSODY=1)";
		ASSERT_TRUE(ProsodyServer::Installed()) << "prosody is a declared dependency (scripts/install-deps)";
		ASSERT_TRUE(screen.create()) << screen.error();
		ASSERT_TRUE(web.Running());
		ASSERT_TRUE(chat.Running()) << chat.Log();
		const DemoFolder demo = DemoContent::build();
		for (const char* pack : {"kestra_font.pak", "kestra_res.pak", "kestra_str.pak"})
			files.folder.write(pack, demo.files().find(pack)->second);
		files.Configure(web.Url(), chat.Address());
	}
	void TearDown() override { host.reset(); }

	bool frame()
	{
		finished = host->Update();
		return finished;
	}
	KestraState* top() { return host->GetCurState(); }
	bool frameUntil(const std::function<bool()>& done, int seconds = 20)
	{
		return kestra_tests::PumpUntil([this] { frame(); }, done, seconds);
	}
	//! A finger on the landscape point for a few frames, then lifted; the platform's portrait coordinates.
	void tap(int x, int y)
	{
		for (int i = 0; i < 7; ++i)
		{
			host->handleTouch(float(320 - y), float(x), true);
			frame();
		}
		host->handleTouch(float(320 - y), float(x), false);
		for (int i = 0; i < 3 && !finished; ++i)
			frame();
	}
	//! A finger pressed at the first point, moved through the others one frame each, then lifted. The
	//! touchpad reports where the finger was the frame before, so the last point is held one frame more.
	void drag(const std::vector<std::pair<int, int>>& points)
	{
		for (const auto& p : points)
		{
			host->handleTouch(float(320 - p.second), float(p.first), true);
			frame();
		}
		frame();
		host->handleTouch(float(320 - points.back().second), float(points.back().first), false);
		frame();
	}
	//! Pixels of the last capture inside the rectangle that are near white, the colour of the fonts.
	int textPixels(int x, int y, int w, int h) const
	{
		int count = 0;
		for (int j = y; j < y + h; ++j)
			for (int i = x; i < x + w; ++i)
			{
				const Rgb c = screen.at(i, j);
				count += c.r > 200 && c.g > 200 && c.b > 200;
			}
		return count;
	}
	void shoot(const std::string& name)
	{
		screen.capture();
		// KESTRA_TEST_SCREENSHOTS names a folder for the pictures, to look at them.
		if (const char* dir = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			screen.savePng(std::string(dir) + "/" + name + ".png");
	}
	//! The functions of the requests so far, without the keep-alives that the login component sends apart.
	std::vector<int> functionsRequested() const
	{
		std::vector<int> ids;
		for (int n = 0; n < web.RequestCount(); ++n)
		{
			const int id = std::atoi(web.Request(n)["request"].c_str() + 2);
			if (id != KestraState::kKeepAliveFunction)
				ids.push_back(id);
		}
		return ids;
	}
	void startRemembered(bool termsAccepted, const char* name = "alice", const char* password = "skate1")
	{
		ASSERT_TRUE(CKestra::SaveUserInfo(true, name, password, 0));
		if (termsAccepted)
			files.folder.write(std::string("gcTime_") + name, std::string("2026-01-01"));
		host.reset(new CKestra(nullptr, nullptr, nullptr, 0, nullptr, false));
	}

	kestra_tests::LandscapeScreen screen;
	kestra_tests::ScreenFolder files;
	OvrinTestPeer web{OvrinTestPeer::SandboxService{}};
	ProsodyServer chat{OvrinTestPeer::SandboxAccounts()};
	std::unique_ptr<CKestra> host;
	bool finished = false;
};

TEST_F(OnlineRoadTest, RememberedUserLogsInReadsMessagesAndReturnsToTheGame)
{
	startRemembered(true);

	// The first frame shows the login page, waiting for the login it sent by itself.
	frame();
	ASSERT_NE(top(), nullptr);
	ASSERT_EQ(top()->State(), KestraState::kLogin);
	EXPECT_TRUE(top()->IsProcess());
	KestraStateLogin* login = static_cast<KestraStateLogin*>(top());
	shoot("login");
	EXPECT_GT(textPixels(58, 92, 366, 53), 40) << "the remembered name in its field";
	EXPECT_GT(textPixels(58, 149, 366, 53), 20) << "the password's stars";
	EXPECT_GT(textPixels(174, 250, 163, 63), 40) << "the login button's title";
	EXPECT_GT(textPixels(58, 210, 210, 25), 40) << "remember me";
	EXPECT_EQ(textPixels(340, 0, 140, 80), 0) << "nothing drawn where the page has nothing";

	// The chain runs to the chat login, after which the main menu is on top of the login screen.
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu; }))
	    << "sub-state " << login->GetSubState() << ", error " << login->GetErrorCode() << ", requests "
	    << ::testing::PrintToString(functionsRequested()) << "\n"
	    << chat.Log();
	const std::vector<int> chain = {15, 99, 73, 74, 86, 81, 101, 88};
	EXPECT_EQ(functionsRequested(), chain);
	EXPECT_EQ(login->GetSubState(), KestraStateLogin::kSubLogin);
	EXPECT_STREQ(login->GetName(), "");
	EXPECT_STREQ(KestraState::m_gl_user->getUserName(), "alice");
	ASSERT_NE(CKestra::g_pAvatarImage, nullptr);
	EXPECT_FALSE(CKestra::g_pAvatarImage->IsNull()) << "the avatar downloaded from the service";
	EXPECT_STREQ(host->GetAdvertising().title, "Skate the city tonight!");
	// Two unread messages wait: the menu opens on their notice, and a tap on it opens the inbox.
	KestraStateMenu* menu = static_cast<KestraStateMenu*>(top());
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kNewMessages);
	frame();
	shoot("notice");
	EXPECT_GT(textPixels(99, 64, 281, 199), 100) << "the notice's texts";
	const int before = web.RequestCount();
	tap(240, 200);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMessage; }));
	EXPECT_EQ(std::atoi(web.Request(before)["request"].c_str() + 2), 75);
	ASSERT_EQ(KestraState::m_gl_message->getMsgListCount(), 2);
	EXPECT_STREQ(KestraState::m_gl_message->getMsgTitle(0), "Nice grind");
	EXPECT_STREQ(KestraState::m_gl_message->getMsgSender(1), "bob");
	frame();
	shoot("messages");
	EXPECT_GT(textPixels(65, 50, 90, 92), 40) << "the senders of both rows";

	// Back to the menu, which refreshes, and back again: logged out, the game takes over.
	tap(40, 270);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu && !top()->IsProcess(); }));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);
	frame();
	shoot("menu");
	EXPECT_GT(textPixels(136, 30, 105, 25), 30) << "the user's name";
	EXPECT_GT(textPixels(252, 81, 217, 20), 60) << "the buttons' titles";

	// Friends: the list of the service with their avatars downloaded, then back to the menu.
	tap(360, 131);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kFriends; }));
	KestraStateFriends* friends = static_cast<KestraStateFriends*>(top());
	ASSERT_TRUE(frameUntil([&] { return friends->GetAvatar(1) && !friends->GetAvatar(1)->IsNull(); }));
	frame();
	shoot("friends");
	EXPECT_GT(textPixels(160, 58, 110, 100), 40) << "the names of both friends";
	EXPECT_GT(textPixels(40, 10, 200, 40), 30) << "the title";
	tap(40, 270);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu && !top()->IsProcess(); }));
	tap(40, 270);
	ASSERT_TRUE(frameUntil([&] { return finished; }));
	EXPECT_EQ(functionsRequested().back(), 17);
}

TEST_F(OnlineRoadTest, TermsNotYetAcceptedComeFirstAndAcceptingThemGoesOn)
{
	startRemembered(false);
	frame();
	KestraStateLogin* login = static_cast<KestraStateLogin*>(top());
	ASSERT_TRUE(frameUntil([&] { return login->GetSubState() == KestraStateLogin::kSubProtocol; }));
	EXPECT_EQ(functionsRequested(), (std::vector<int>{15, 98}));
	EXPECT_TRUE(login->IsTermsNeeded());
	EXPECT_GT(login->GetTextHeight(), 0);
	frame();
	shoot("terms");
	EXPECT_GT(textPixels(30, 60, 415, 40), 100) << "the terms text";

	// The terms are longer than their view: the thumb drags them to their end and no further, a drag on
	// the text moves it by the finger's way, and a flick coasts, slowing by 5 a frame.
	const int end = login->GetTextHeight() - KestraStateLogin::kTermsViewHeight;
	ASSERT_GT(end, 120);
	drag({{450, 60}, {450, 150}, {450, 310}});
	EXPECT_EQ(login->GetScrollOffset(), end);
	drag({{200, 100}, {200, 130}, {200, 180}});
	EXPECT_EQ(login->GetScrollOffset(), end - 80);
	for (int i = 0; i < 20; ++i)
		frame();
	const int before = login->GetScrollOffset();
	EXPECT_LT(before, end - 80) << "the drag's last step coasts on";
	drag({{200, 200}, {200, 170}, {200, 150}});
	EXPECT_EQ(login->GetScrollOffset(), before + 50);
	for (int i = 0; i < 10; ++i)
		frame();
	// The flick goes on by its last step, 20 pixels, less 5 each frame; it stops 28 pixels short of the end.
	EXPECT_EQ(login->GetScrollOffset(), std::min(before + 50 + 15 + 10 + 5, end - 28));

	// Accept stays disabled until the box is ticked.
	tap(410, 290);
	EXPECT_EQ(login->GetSubState(), KestraStateLogin::kSubProtocol);
	tap(100, 250);
	tap(410, 290);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu; }));
	EXPECT_EQ(functionsRequested(), (std::vector<int>{15, 98, 99, 73, 74, 86, 81, 101, 88}));
	char* accepted = nullptr;
	int length = 0;
	ASSERT_TRUE(KestraState::LoadFileFromLocal("gcTime_alice", accepted, length));
	EXPECT_EQ(std::string(accepted, size_t(length)), "2026-01-01");
	delete[] accepted;
}

TEST_F(OnlineRoadTest, TrophiesShowEachGamesCoverAndTrophyGrid)
{
	// bob has no unread message, so the menu opens on its buttons; his offline trophies are his already.
	ASSERT_TRUE(CKestra::BindTrophyAccount(1002));
	startRemembered(true, "bob", "skate2");
	ASSERT_TRUE(frameUntil([&] { return top() && top()->State() == KestraState::kMenu && !top()->IsProcess(); }));
	const int before = web.RequestCount();
	tap(360, 45);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kTrophy; }));
	KestraStateTrophy* trophies = static_cast<KestraStateTrophy*>(top());
	ASSERT_EQ(trophies->GetGameCount(), 2);
	ASSERT_TRUE(frameUntil([&] { return trophies->GetEarnedCount(0) == 1 && trophies->GetEarned(0)[0].icon; }));
	// Game icons, earned lists and full lists of both games, then bob's one trophy icon.
	std::vector<int> asked = functionsRequested();
	ASSERT_GE(asked.size(), 8u);
	asked.erase(asked.begin(), asked.end() - 8);
	EXPECT_EQ(asked, (std::vector<int>{63, 90, 90, 87, 87, 86, 86, 84}));
	EXPECT_GT(web.RequestCount(), before);
	EXPECT_EQ(trophies->GetTrophyCount(0), 10);
	frame();
	shoot("trophies");
	const auto near = [this](int x, int y, Rgb want) {
		const Rgb c = screen.at(x, y);
		return std::abs(c.r - want.r) < 9 && std::abs(c.g - want.g) < 9 && std::abs(c.b - want.b) < 9;
	};
	const Rgb light{250, 250, 250}, locked{110, 110, 120}, highlight{240, 200, 40}, thumb{70, 110, 180};
	// The downloaded pictures upright: their light corner top left, not bottom right.
	EXPECT_TRUE(near(90, 35, light)) << "the game's icon";
	EXPECT_FALSE(near(135, 80, light));
	EXPECT_TRUE(near(100, 147, light)) << "the earned trophy's icon";
	EXPECT_FALSE(near(145, 185, light));
	EXPECT_TRUE(near(93, 165, highlight)) << "the first trophy is selected";
	EXPECT_TRUE(near(180, 150, locked)) << "the second is not earned";
	EXPECT_TRUE(near(388, 140, thumb)) << "ten trophies scroll";
	EXPECT_GT(textPixels(160, 32, 120, 25), 60) << "the game's name";
	EXPECT_GT(textPixels(140, 68, 80, 18), 30) << "the selected trophy's name";
	EXPECT_GT(textPixels(85, 96, 140, 20), 40) << "its description";

	// A swipe to the left brings the second game to the middle, with its own name and grid.
	drag({{300, 100}, {250, 100}, {200, 100}, {150, 100}});
	EXPECT_EQ(trophies->GetCoverPosition(), -120);
	EXPECT_EQ(trophies->GetCurrentGame(), 1);
	frame();
	shoot("trophies-second");
	EXPECT_GT(textPixels(160, 32, 120, 25), 60) << "the second game's name";
	EXPECT_TRUE(near(180, 150, locked)) << "Harbour Jam's second trophy is not bob's";
	EXPECT_FALSE(near(388, 140, thumb)) << "two trophies do not scroll";
}

TEST_F(OnlineRoadTest, ProfileShowsTheUserAndSendsANewCountryChosenOnTheGrid)
{
	ASSERT_TRUE(CKestra::BindTrophyAccount(1002));
	startRemembered(true, "bob", "skate2");
	ASSERT_TRUE(frameUntil([&] { return top() && top()->State() == KestraState::kMenu && !top()->IsProcess(); }));
	tap(286, 45);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kProfile; }));
	KestraStateProfile* profile = static_cast<KestraStateProfile*>(top());
	EXPECT_EQ(profile->GetPendingCountry(), 1) << "bob lives in the United States";
	frame();
	shoot("profile");
	EXPECT_GT(textPixels(120, 140, 120, 28), 40) << "bob's name";
	EXPECT_GT(textPixels(120, 178, 80, 20), 6) << "the password's stars";
	EXPECT_EQ(textPixels(170, 178, 100, 20), 0) << "six of them";
	EXPECT_GT(textPixels(120, 212, 200, 20), 60) << "the e-mail";
	EXPECT_GT(textPixels(100, 20, 160, 30), 40) << "the title";

	// The avatar page: the service's list, downloaded.
	tap(184, 93);
	ASSERT_TRUE(frameUntil([&] { return profile->GetPage() == KestraStateProfile::kSelAvatar; }));
	ASSERT_EQ(profile->GetAvatarCount(), 12);
	ASSERT_TRUE(frameUntil([&] { return profile->GetAvatar(11) != nullptr; }));
	EXPECT_EQ(profile->GetGrid().pageCount, 2);
	frame();
	shoot("profile-avatars");
	EXPECT_GT(textPixels(60, 101, 360, 122), 300) << "the avatars' light corners";
	tap(40, 270); // back: the main page, no avatar chosen
	EXPECT_EQ(profile->GetPage(), KestraStateProfile::kMain);

	// The country page: a flick to the third page, a tap on its first flag, OK, then OK on the main page.
	tap(422, 93);
	ASSERT_EQ(profile->GetPage(), KestraStateProfile::kSelCountry);
	for (int flick = 0; flick < 2; ++flick)
	{
		drag({{400, 150}, {340, 150}, {280, 150}});
		for (int i = 0; i < 40; ++i)
			frame();
	}
	ASSERT_EQ(profile->GetGrid().page, 2);
	ASSERT_EQ(profile->GetGrid().offset, -876);
	shoot("profile-countries");
	EXPECT_GT(textPixels(28, 60, 100, 16), 30) << "the selected country's name";
	const Rgb dot = screen.at(195, 260), otherDot = screen.at(165, 260);
	EXPECT_TRUE(dot.r > 200 && dot.g > 150 && dot.b < 100) << "the third page's dot is the lit one";
	EXPECT_FALSE(otherDot.r > 200 && otherDot.g > 150 && otherDot.b < 100);
	tap(80, 120);
	for (int i = 0; i < 20; ++i)
		frame();
	EXPECT_EQ(profile->GetGrid().selection, 17) << "cell 16: Denmark is 16, the Dominican Republic 17";
	tap(437, 275);
	EXPECT_EQ(profile->GetPendingCountry(), 17);
	const int before = web.RequestCount();
	tap(437, 275);
	ASSERT_TRUE(frameUntil([&] { return top()->State() == KestraState::kMenu; }));
	std::vector<std::string> sent;
	for (int n = before; n < web.RequestCount(); ++n)
		sent.push_back(web.Request(n)["request"]);
	ASSERT_FALSE(sent.empty());
	EXPECT_EQ(sent[0].substr(0, 5), "f|82|");
	EXPECT_NE(sent[0].find("|country|DO|"), std::string::npos) << sent[0];
	EXPECT_STREQ(KestraState::m_gl_user->getCountry(), "DO") << "the service's answer read again";
}

} // namespace
