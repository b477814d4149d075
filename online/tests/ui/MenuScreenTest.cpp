// The online main menu on a clock the test moves, against the scripted stand-in: nothing sent when it opens,
// the refresh chain every minute, the trophy-file binding with its award, and both ways to log out.
#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraMessageBox.h"
#include "KestraOvrinUser.h"
#include "KestraStateMenu.h"
#include "OvrinHost.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

class MenuScreen : public ::testing::Test
{
protected:
	void Start(const std::vector<OvrinTestPeer::Answer>& script)
	{
		OvrinHost::SetClock([this] { return now; });
		peer = std::make_unique<OvrinTestPeer>(script);
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
		menu = std::make_unique<KestraStateMenu>(&host);
		KestraState::m_gl_user->setUserNumber("1001");
	}
	void TearDown() override
	{
		menu.reset();
		OvrinHost::Reset();
	}
	//! Frames until the stand-in has seen count requests and the menu waits for nothing.
	bool Settle(int count)
	{
		return kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); },
		                               [&] { return peer->RequestCount() >= count && !menu->IsProcess() &&
		                                            !menu->IsRefreshing(); });
	}
	std::vector<int> Functions() const
	{
		std::vector<int> ids;
		for (int n = 0; n < peer->RequestCount(); ++n)
			ids.push_back(std::atoi(peer->Request(n)["request"].c_str() + 2));
		return ids;
	}

	uint32_t now = 1000;
	kestra_tests::ScreenFolder files;
	kestra_tests::PaintingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<KestraStateMenu> menu;
};

std::string fileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char kCounts[] = "f|74|r|s|1^0^0^0|2^3^1^2|4^0^0^0|8^0^0^0|16^0^0^0|32^0^0^0";

// A minute of the clock, as the menu's counts are refreshed: 60000 of its milliseconds.
const uint32_t kMinute = 60000;

// The counts are refreshed a minute after the menu opens, then a minute after each refresh ends: the clock
// decides, not the frames. A refresh under way is one whose first request has gone.
TEST_F(MenuScreen, RefreshesItsCountsAMinuteAfterOpeningAndAMinuteAfterEachRefreshEnds)
{
	Start({{"normal", "f|67|r|s|4.5,1,3"}, {"normal", kCounts}, {"normal", "f|73|r|s|5"}, {"normal", "f|67|r|s|2,0,0"}});
	const uint32_t opened = now;
	for (int i = 0; i < 20; ++i)
		menu->UpdateAnimation();
	now = opened + kMinute; // exactly a minute: not yet
	for (int i = 0; i < 20; ++i)
		menu->UpdateAnimation();
	EXPECT_FALSE(menu->IsRefreshing()) << "nothing is sent before a minute has passed";

	now = opened + kMinute + 1;
	menu->UpdateAnimation();
	EXPECT_TRUE(menu->IsRefreshing());
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); }, [&] { return peer->RequestCount() >= 1; }));
	now += 5000; // the chain takes five seconds
	ASSERT_TRUE(Settle(3));
	const uint32_t ended = now;
	EXPECT_EQ(Functions(), (std::vector<int>{67, 74, 73}));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain) << "a refresh opens no reputation detail";
	EXPECT_DOUBLE_EQ(KestraState::m_gl_user->getUserReputation(), 4.5);
	EXPECT_EQ(KestraStateMenu::GetNewMsgCount(), 1);

	// The next minute counts from the end of the chain, not from its start.
	now = ended + kMinute;
	for (int i = 0; i < 20; ++i)
		menu->UpdateAnimation();
	EXPECT_FALSE(menu->IsRefreshing());
	now = ended + kMinute + 1;
	menu->UpdateAnimation();
	EXPECT_TRUE(menu->IsRefreshing());
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); }, [&] { return peer->RequestCount() == 4; }));
	EXPECT_EQ(Functions().back(), 67);
}

// A link of the chain that fails shows the error box and ends the chain: no refresh starts by itself again, however
// long the menu stays on top, until it comes back on top, which refreshes at once.
TEST_F(MenuScreen, AFailedRefreshStopsTheRefreshesUntilTheMenuComesBackOnTop)
{
	Start({{"normal", "f|67|r|s|4.5,1,3"},
	       {"normal", "f|74|r|e|65"},
	       {"normal", "f|67|r|s|2,0,0"},
	       {"normal", kCounts},
	       {"normal", "f|73|r|s|5"}});
	now += kMinute + 1;
	ASSERT_TRUE(kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); },
	                                    [&] { return menu->GetSubState() == KestraStateMenu::kError; }));
	EXPECT_EQ(Functions(), (std::vector<int>{67, 74}));
	menu->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 5, 5));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);

	now += 3 * kMinute;
	EXPECT_FALSE(kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); }, [&] { return peer->RequestCount() > 2; }, 2))
	    << "no refresh starts by itself after a failed one";

	menu->SwitchState(); // back on top
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kWaiting);
	ASSERT_TRUE(Settle(5));
	EXPECT_EQ(Functions(), (std::vector<int>{67, 74, 67, 74, 73}));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);
	EXPECT_DOUBLE_EQ(KestraState::m_gl_user->getUserReputation(), 2);
}

// A press on the avatar asks for the user's info, one on the stars for the reputation; the avatar's box is
// half open and the stars' closed.
TEST_F(MenuScreen, AvatarAndStarsAreasAskForInfoAndReputation)
{
	Start({});
	struct Case { int x, y, function; };
	const Case cases[] = {{20, 30, 81},  {116, 126, 81}, {117, 60, 0}, {60, 127, 0}, {130, 65, 67},
	                      {249, 99, 67}, {129, 80, 0},   {250, 80, 0}, {200, 100, 0}, {200, 64, 0}};
	int sent = 0;
	for (const Case& c : cases)
	{
		KestraStateMenu screen(&host);
		screen.HandleEvent(kestra_tests::Touch(kestra::kTouchPressed, c.x, c.y));
		EXPECT_EQ(screen.GetSubState(), c.function ? KestraStateMenu::kWaiting : KestraStateMenu::kMain)
		    << c.x << "," << c.y;
		if (c.function)
			++sent;
		for (int i = 0; i < 20; ++i)
			screen.UpdateAnimation();
		ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
		                                    [&] { return peer->RequestCount() >= sent; }));
		EXPECT_EQ(peer->RequestCount(), sent) << c.x << "," << c.y;
		if (c.function)
		{
			EXPECT_EQ(Functions().back(), c.function) << c.x << "," << c.y;
		}
	}
}

// The main view: a star lit for each point below the reputation, counts of 100 and more in font 9,
// and without an avatar picture the empty avatar frame scaled into the box; a picture still loading shows
// the language's placeholder unscaled.
TEST_F(MenuScreen, PaintShowsStarsCountsAndTheAvatarOrItsPlaceholder)
{
	Start({{"normal", "f|67|r|s|3,1,3"},
	       {"normal", "f|74|r|s|1^0^0^0|2^300^100^0|4^0^0^0|8^0^0^0|16^0^0^0|32^0^0^0"},
	       {"normal", "f|73|r|s|5"}});
	now += kMinute + 1;
	ASSERT_TRUE(Settle(3));
	ASSERT_EQ(KestraStateMenu::GetNewMsgCount(), 100);

	kestra::CGLImage* const kept = CKestra::g_pAvatarImage;
	CKestra::g_pAvatarImage = nullptr;
	menu->Paint();
	const std::vector<std::vector<int>> frames = kestra_tests::FramesDrawn(host.graphics.regions);
	std::vector<int> stars;
	for (const std::vector<int>& f : frames)
		if (f[2] == 60 && f[1] >= 136 && f[1] < 136 + 21 * 5 && (f[1] - 136) % 21 == 0)
			stars.push_back(f[0]);
	EXPECT_EQ(stars, (std::vector<int>{113, 113, 113, 82, 82}));

	std::vector<kestra_tests::Region> friends, messages;
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && r.y + kestra_tests::kRecordingFontHeight == 164)
			(r.x < 420 ? friends : messages).push_back(r);
	const auto fonts = [](const std::vector<kestra_tests::Region>& glyphs) {
		std::vector<int> used;
		for (const kestra_tests::Region& r : glyphs)
			used.push_back(kestra_tests::PaintingHost::FontOf(r));
		return used;
	};
	EXPECT_EQ(kestra_tests::Shown(friends), "5");
	EXPECT_EQ(fonts(friends), std::vector<int>{1});
	EXPECT_EQ(kestra_tests::Shown(messages), "100");
	EXPECT_EQ(fonts(messages), (std::vector<int>{9, 9, 9})) << "100 and more in font 9";

	bool emptyAvatar = false;
	for (size_t i = 0; i < host.graphics.regions.size(); ++i)
		if (kestra_tests::FrameSprite::FrameOf(host.graphics.regions[i]) == 224)
			emptyAvatar = host.graphics.regions[i].x == 20 && host.graphics.regions[i].y == 30 &&
			              host.graphics.scales[i] == 97.0f / 64;
	EXPECT_TRUE(emptyAvatar) << "frame 224 at the box, scaled by 97 / 64";

	kestra::CGLImage loading;
	CKestra::g_pAvatarImage = &loading;
	host.graphics.regions.clear();
	host.graphics.scales.clear();
	menu->Paint();
	CKestra::g_pAvatarImage = kept;
	bool placeholder = false;
	for (size_t i = 0; i < host.graphics.regions.size(); ++i)
		if (kestra_tests::FrameSprite::FrameOf(host.graphics.regions[i]) == 225)
			placeholder = host.graphics.regions[i].x == 20 && host.graphics.scales[i] == 1.0f;
	EXPECT_TRUE(placeholder) << "the placeholder of the first language slot, unscaled";
}

TEST_F(MenuScreen, BindingTheOfflineTrophiesAwardsThoseEarnedBeforeTheTrophiesOpen)
{
	Start({{"normal", "f|63|r|s|1^Skate City^120"},
	       {"normal", "f|86|r|s|11^First^d^10^|12^Second^d^20^|13^Third^d^30^"},
	       {"normal", "f|85|r|s|"},
	       {"normal", "f|81|r|s|un|1001|n|alice"},
	       {"normal", "f|63|r|s|1^Skate City^120"}});
	ASSERT_TRUE(CKestra::NotifyTrophy(1)); // earned offline, before any account: the second of the list

	menu->OnMenuItemClicked(KestraStateMenu::kTrophiesItem);
	ASSERT_TRUE(Settle(1));
	ASSERT_EQ(menu->GetSubState(), KestraStateMenu::kBindTrophies);
	const std::string question = menu->GetMessageBox()->GetText();
	EXPECT_EQ(question, "Trophies earned offline go to this account in Skate City. Bind them? (Skate City)");

	menu->OnMenuItemClicked(CKestraMessageBox::kConfirmItem);
	EXPECT_EQ(CKestra::ReadTrophyAccount(), 1001);
	ASSERT_TRUE(Settle(5));
	EXPECT_EQ(Functions(), (std::vector<int>{63, 86, 85, 81, 63}));
	EXPECT_NE(peer->Request(2)["request"].find("|t|12|"), std::string::npos) << peer->Request(2)["request"];
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);
}

// A binding the trophy file cannot take (every name its new bytes could be written under is taken, as on a full
// or read-only disk) is told as an error, not as bound: the file keeps its bytes, nothing is sent, and the log
// names the file.
TEST_F(MenuScreen, ABindingThatCannotBeSavedIsToldAsAnErrorAndSendsNothing)
{
	Start({{"normal", "f|63|r|s|1^Skate City^120"}});
	ASSERT_TRUE(CKestra::NotifyTrophy(1));
	const std::string trophies = files.folder.path("trophy.sav");
	const std::string before = fileBytes(trophies);
	for (const char* taken : {".tmp", ".tmp.2", ".tmp.3", ".tmp.4", ".tmp.5", ".tmp.6", ".tmp.7", ".tmp.8", ".tmp.9"})
		ASSERT_TRUE(std::filesystem::create_directory(trophies + taken)) << taken;
	menu->OnMenuItemClicked(KestraStateMenu::kTrophiesItem);
	ASSERT_TRUE(Settle(1));
	ASSERT_EQ(menu->GetSubState(), KestraStateMenu::kBindTrophies);

	testing::internal::CaptureStderr();
	menu->OnMenuItemClicked(CKestraMessageBox::kConfirmItem);
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "ERROR: " + trophies + " could not be saved: File exists; what it held before is kept\n");
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kError);
	EXPECT_STREQ(menu->GetMessageBox()->GetText(), "Unknown error");
	menu->Paint();
	std::vector<int> frames;
	for (const std::vector<int>& f : kestra_tests::FramesDrawn(host.graphics.regions))
		frames.push_back(f[0]);
	const auto drawn = [&](int frame) { return std::count(frames.begin(), frames.end(), frame) > 0; };
	EXPECT_TRUE(drawn(20)) << "the message box";
	EXPECT_FALSE(drawn(133) || drawn(135)) << "no yes or no: the question is not asked again";
	EXPECT_FALSE(drawn(195)) << "nothing is awaited";

	EXPECT_FALSE(kestra_tests::PumpUntil([&] { menu->UpdateAnimation(); }, [&] { return peer->RequestCount() > 1; }, 2))
	    << "no award nor game list follows";
	EXPECT_EQ(fileBytes(trophies), before);
	EXPECT_EQ(CKestra::ReadTrophyAccount(), CKestra::kUnboundAccount);
	menu->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 5, 5));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);
}

TEST_F(MenuScreen, AnotherAccountsTrophyFileAsksTheOtherQuestionAndNoKeepsIt)
{
	Start({{"normal", "f|63|r|s|1^Skate City^120"}});
	ASSERT_TRUE(CKestra::BindTrophyAccount(7));
	menu->OnMenuItemClicked(KestraStateMenu::kTrophiesItem);
	ASSERT_TRUE(Settle(1));
	EXPECT_EQ(std::string(menu->GetMessageBox()->GetText()),
	          "The trophies of Skate City belong to another account. Start anew here? (Skate City)");
	menu->OnMenuItemClicked(CKestraMessageBox::kCancelItem);
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);
	EXPECT_EQ(CKestra::ReadTrophyAccount(), 7);
}

TEST_F(MenuScreen, BackLeavesTheClientLogOutReturnsToLoginEvenWhenTheLogoutFails)
{
	struct Case
	{
		int item;
		const char* answer;
		bool terminated;
		std::vector<bool> pops;
	};
	const std::vector<Case> cases = {
	    {KestraState::kBackItem, "f|17|r|s|", true, {}},
	    {KestraState::kBackItem, "f|17|r|e|41", true, {}},
	    {KestraStateMenu::kLogoutItem, "f|17|r|s|", false, {true}},
	    {KestraStateMenu::kLogoutItem, "f|17|r|e|41", false, {true}},
	};
	std::vector<OvrinTestPeer::Answer> script;
	for (const Case& c : cases)
		script.push_back({"normal", c.answer});
	Start(script);
	for (size_t i = 0; i < cases.size(); ++i)
	{
		kestra_tests::RecordingHost other;
		KestraStateMenu screen(&other);
		KestraState::m_bAutoLogin = true;
		screen.OnMenuItemClicked(cases[i].item);
		ASSERT_TRUE(kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); },
		                                    [&] { return other.terminated || !other.pops.empty(); }));
		EXPECT_EQ(std::atoi(peer->Request(int(i))["request"].c_str() + 2), 17);
		EXPECT_EQ(other.terminated, cases[i].terminated) << i;
		EXPECT_EQ(other.pops, cases[i].pops) << i;
		if (!cases[i].pops.empty())
		{
			EXPECT_FALSE(KestraState::m_bAutoLogin) << "the login screen does not log in again by itself";
		}
	}
}

} // namespace
