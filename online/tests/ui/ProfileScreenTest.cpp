// The profile screen against the scripted stand-in service: the checks before anything is sent, the chain of
// requests for what changed, the password page, avatar downloads that keep failing, and the avatar and
// country grids' paging, flicks, snapping and taps.
#include "CKestraMessageBox.h"
#include "KestraOvrinUser.h"
#include "KestraStateProfile.h"
#include "LandscapeScreen.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kestra_tests::Touch;

namespace
{

const char kUser[] = "f|81|r|s|un|1001|n|alice|e|alice@example.invalid|ef|1|c|FR|a|d1001";

std::string field(const std::string& request, const std::string& key)
{
	const size_t at = request.find("|" + key + "|");
	if (at == std::string::npos)
		return "<none>";
	const size_t start = at + key.size() + 2;
	return request.substr(start, request.find('|', start) - start);
}

class ProfileScreen : public ::testing::Test
{
protected:
	void Start(const std::vector<OvrinTestPeer::Answer>& script)
	{
		std::vector<OvrinTestPeer::Answer> all = {{"normal", kUser}};
		all.insert(all.end(), script.begin(), script.end());
		peer = std::make_unique<OvrinTestPeer>(all);
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
		owner = std::make_unique<KestraStateProfile>(&host);
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(Pump(*owner, [] { return KestraState::m_gl_user->getUserName() != nullptr; }));
		KestraState::m_gl_user->setPassword("skate1");
		host.pops.clear(); // the opener's own answer closed it
	}
	bool Pump(KestraState& screen, const std::function<bool()>& done)
	{
		return kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); }, done);
	}
	//! A second of frames, for answers still on their way.
	static void Settle(KestraState& screen)
	{
		kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); }, [] { return false; }, 1);
	}
	std::vector<int> Functions(int from = 1) const
	{
		std::vector<int> ids;
		for (int n = from; n < peer->RequestCount(); ++n)
			ids.push_back(std::atoi(peer->Request(n)["request"].c_str() + 2));
		return ids;
	}
	static void release(KestraState& screen) { screen.HandleEvent(Touch(kestra::kTouchReleased, 5, 5)); }

	kestra_tests::ScreenFolder files;
	kestra_tests::PaintingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<KestraStateProfile> owner;
};

TEST_F(ProfileScreen, ChecksRefuseBeforeAnythingIsSent)
{
	Start({});
	const struct
	{
		const char *name, *email;
		int code;
	} cases[] = {{"", "a@b.c", 46},       {"bob", "", 54},        {"bo b", "", 54},  {"bob", "a b@c.d", 55},
	             {"bo b", "a@b.c", 1003}, {"bo-b", "a@b.c", 1003}, {"bob_1", "a@b.c", 0}};
	for (const auto& c : cases)
	{
		KestraStateProfile screen(&host);
		std::snprintf(screen.GetNameBuffer(), KestraStateProfile::kNameBytes, "%s", c.name);
		std::snprintf(screen.GetEmailBuffer(), KestraStateProfile::kEmailBytes, "%s", c.email);
		EXPECT_EQ(screen.CheckProfile(), c.code) << c.name << " / " << c.email;
		if (c.code == 0)
			continue;
		screen.OnMenuItemClicked(KestraState::kGoItem);
		EXPECT_EQ(screen.GetPage(), KestraStateProfile::kBox);
		EXPECT_STREQ(screen.GetMessageBox()->GetText(), screen.GetErrorString(c.code));
		release(screen);
		EXPECT_EQ(screen.GetPage(), KestraStateProfile::kMain);
	}
	EXPECT_EQ(peer->RequestCount(), 1) << "nothing sent";
}

// The e-mail flag's box shows frame 16 when set and 17 when clear; it cannot be set without an e-mail, and
// clearing the e-mail clears it on the next frame.
TEST_F(ProfileScreen, TheEmailFlagNeedsAnEmailAndShowsItsState)
{
	Start({});
	KestraStateProfile screen(&host);
	const auto box = [&] {
		host.graphics.regions.clear();
		screen.Paint();
		std::vector<int> frames;
		for (const std::vector<int>& f : kestra_tests::FramesDrawn(host.graphics.regions))
			if (f[1] == 120 && f[2] == 250)
				frames.push_back(f[0]);
		return frames;
	};
	std::snprintf(screen.GetEmailBuffer(), KestraStateProfile::kEmailBytes, "a@b.c");
	screen.SetEmailFlag(false);
	EXPECT_EQ(box(), std::vector<int>{17});
	screen.OnMenuItemClicked(KestraStateProfile::kEmailFlagItem);
	EXPECT_TRUE(screen.GetEmailFlag());
	EXPECT_EQ(box(), std::vector<int>{16});

	screen.GetEmailBuffer()[0] = '\0';
	screen.UpdateAnimation();
	EXPECT_FALSE(screen.GetEmailFlag()) << "an empty e-mail clears the flag on the next frame";
	EXPECT_EQ(box(), std::vector<int>{17});
	screen.OnMenuItemClicked(KestraStateProfile::kEmailFlagItem);
	EXPECT_FALSE(screen.GetEmailFlag()) << "no flag without an e-mail";
}

// A user's information with an e-mail of a megabyte: the e-mail holds no more than its field and is not kept; the
// page shows the name, and each frame reads only its fields and labels.
TEST_F(ProfileScreen, AnInformationOfAMegabyteShowsItsFieldsAndEachFrameReadsOnlyThem)
{
	std::string email = "alice";
	while (email.size() < 1024 * 1024)
		email += ".skates";
	email += "@example.invalid";
	peer = std::make_unique<OvrinTestPeer>(
	    std::vector<OvrinTestPeer::Answer>{{"normal", "f|81|r|s|un|1001|n|alice|e|" + email + "|ef|1|c|FR|a|d1001"}});
	ASSERT_TRUE(peer->Running());
	files.Configure(peer->Url());
	owner = std::make_unique<KestraStateProfile>(&host);
	KestraState::m_gl_user->sendGetUserInfo(nullptr);
	ASSERT_TRUE(Pump(*owner, [] { return KestraState::m_gl_user->getUserName() != nullptr; }));
	KestraStateProfile screen(&host);
	const int frames = 20;
	EXPECT_LE(host.CharactersReadOverFrames(screen, frames), frames * 2000ull);
	const std::string shown = kestra_tests::Shown(host.graphics);
	EXPECT_NE(shown.find("alice"), std::string::npos) << shown;
	EXPECT_EQ(shown.find("skates"), std::string::npos) << shown;
}

TEST_F(ProfileScreen, NothingChangedSendsOnlyTheUserInfoAndCloses)
{
	Start({{"normal", kUser}});
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraState::kGoItem);
	EXPECT_TRUE(screen.IsProcess());
	ASSERT_TRUE(Pump(screen, [&] { return !host.pops.empty(); }));
	EXPECT_EQ(Functions(), std::vector<int>{81});
}

TEST_F(ProfileScreen, ChangesGoOutOneRequestAfterTheOtherAndTheTermsStampMoves)
{
	Start({{"normal", "f|14|r|s|"}, {"normal", "f|82|r|s|"}, {"normal", kUser}});
	files.folder.write("gcTime_alice", std::string("2026-01-01"));
	KestraStateProfile screen(&host);
	std::snprintf(screen.GetNameBuffer(), KestraStateProfile::kNameBytes, "alice_2");
	std::snprintf(screen.GetEmailBuffer(), KestraStateProfile::kEmailBytes, "new@example.invalid");
	screen.InitSelCountryData();
	screen.OnMenuItemClicked(KestraState::kGoItem); // the country page's OK keeps its selection (France)
	screen.SetEmailFlag(false);
	screen.OnMenuItemClicked(KestraState::kGoItem);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 4; }));
	Settle(screen);
	EXPECT_EQ(Functions(), (std::vector<int>{14, 82, 81}));
	const std::string rename = peer->Request(1)["request"], update = peer->Request(2)["request"];
	EXPECT_EQ(field(rename, "u"), "alice");
	EXPECT_EQ(field(rename, "nu"), "alice_2");
	EXPECT_EQ(field(update, "email"), "new@example.invalid");
	EXPECT_EQ(field(update, "email_flag"), "0");
	EXPECT_EQ(field(update, "country"), "FR");
	// The stamp of the accepted terms follows the name; the old name's keeps its first byte only. Both are in the
	// cache's folder: the stamp an earlier version kept in the application folder is read, never written there.
	EXPECT_EQ(kestra_tests::ReadFile(files.folder.cachePath("gcTime_alice_2")), "2026-01-01");
	EXPECT_EQ(kestra_tests::ReadFile(files.folder.cachePath("gcTime_alice")), "2");
	EXPECT_EQ(kestra_tests::ReadFile(files.folder.path("gcTime_alice")), "2026-01-01");
	EXPECT_FALSE(std::filesystem::exists(files.folder.path("gcTime_alice_2")));
	// The chat logs in again under the new name before the screen closes.
	EXPECT_TRUE(host.pops.empty());
	screen.OnChatConnected();
	EXPECT_EQ(host.pops, std::vector<bool>{true});
}

TEST_F(ProfileScreen, PasswordPageChecksAndTheSamePasswordNeedsNoRequest)
{
	Start({});
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraStateProfile::kPasswordItem);
	ASSERT_EQ(screen.GetPage(), KestraStateProfile::kChangePwd);
	const struct
	{
		const char *old, *fresh, *confirm;
		std::string text;
	} cases[] = {{"", "a", "a", screen.GetErrorString(1001)},
	             {"wrong", "a", "a", kestra::GetString(142, -1)},
	             {"skate1", "", "", screen.GetErrorString(1002)},
	             {"skate1", "new pass", "new pass", screen.GetErrorString(1003)},
	             {"skate1", "abc", "abd", screen.GetErrorString(1000)},
	             {"skate1", "skate1", "skate1", kestra::GetString(191, -1)}};
	for (const auto& c : cases)
	{
		std::snprintf(screen.GetOldPassword(), 16, "%s", c.old);
		std::snprintf(screen.GetNewPassword(), 16, "%s", c.fresh);
		std::snprintf(screen.GetConfirmPassword(), 16, "%s", c.confirm);
		screen.OnMenuItemClicked(KestraStateProfile::kSubmitItem);
		EXPECT_EQ(screen.GetPage(), KestraStateProfile::kBox) << c.old << " " << c.fresh;
		EXPECT_EQ(std::string(screen.GetMessageBox()->GetText()), c.text);
		release(screen);
	}
	EXPECT_EQ(screen.GetPage(), KestraStateProfile::kMain) << "the unchanged password leads back to the main page";
	EXPECT_EQ(peer->RequestCount(), 1);
}

// The back button's title, as painted on the main page: none until the password page names it "Back"; its
// back button blanks it again, while a message that leads to the main page leaves it.
TEST_F(ProfileScreen, TheBackButtonKeepsTheTitleThePasswordPageGaveItAfterAMessage)
{
	Start({});
	KestraStateProfile screen(&host);
	const auto backTitle = [&] {
		host.graphics.regions.clear();
		screen.Paint();
		std::vector<kestra_tests::Region> glyphs;
		for (const kestra_tests::Region& r : host.graphics.regions)
			if (kestra_tests::FrameSprite::FrameOf(r) == -1 && r.y >= 240 && r.x < 110)
				glyphs.push_back(r);
		return kestra_tests::Shown(glyphs);
	};
	EXPECT_EQ(backTitle(), "");
	screen.OnMenuItemClicked(KestraStateProfile::kPasswordItem);
	screen.OnMenuItemClicked(KestraState::kBackItem);
	ASSERT_EQ(screen.GetPage(), KestraStateProfile::kMain);
	EXPECT_EQ(backTitle(), "");

	screen.OnMenuItemClicked(KestraStateProfile::kPasswordItem);
	for (char* buffer : {screen.GetOldPassword(), screen.GetNewPassword(), screen.GetConfirmPassword()})
		std::snprintf(buffer, 16, "skate1");
	screen.OnMenuItemClicked(KestraStateProfile::kSubmitItem);
	ASSERT_EQ(screen.GetPage(), KestraStateProfile::kBox);
	release(screen);
	ASSERT_EQ(screen.GetPage(), KestraStateProfile::kMain);
	EXPECT_EQ(backTitle(), kestra::GetString(0, -1));
}

// A failed download is asked for again at once, as often as it fails, before the next avatar; an answer of
// the leading character alone is a picture of no bytes, which ends an entry's downloads.
TEST_F(ProfileScreen, AnAvatarThatFailsIsAskedForAgainAfterEachFailure)
{
	std::vector<OvrinTestPeer::Answer> script = {{"normal", "f|103|r|s|d2001^t^0|d2002^t^0"}};
	for (int i = 0; i < 4; ++i)
		script.push_back({"normal", "f|101|r|e|58"});
	script.push_back({"normal", "f|101|r|s|x"});
	script.push_back({"normal", "f|101|r|s|x"});
	Start(script);
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraStateProfile::kAvatarItem);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 8; }));
	Settle(screen);
	std::vector<std::string> asked;
	for (int n = 2; n < peer->RequestCount(); ++n)
		asked.push_back(field(peer->Request(n)["request"], "d"));
	const std::vector<std::string> expected = {"d2001", "d2001", "d2001", "d2001", "d2001", "d2002"};
	EXPECT_EQ(asked, expected);
	EXPECT_EQ(screen.GetPage(), KestraStateProfile::kSelAvatar);
	ASSERT_EQ(screen.GetAvatarCount(), 2);
	EXPECT_NE(screen.GetAvatar(0), nullptr);
	EXPECT_NE(screen.GetAvatar(1), nullptr);
}

// A listed id too long for a download request is refused as it is asked for: that avatar keeps its placeholder
// and the next is asked for, without a message.
TEST_F(ProfileScreen, AnAvatarRefusedAsItIsAskedForKeepsItsPlaceholder)
{
	const std::string tooLong(70, 'd');
	Start({{"normal", "f|103|r|s|d2001^t^0|" + tooLong + "^t^0|d2003^t^0"},
	       {"normal", "f|101|r|s|x"},
	       {"normal", "f|101|r|s|x"}});
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraStateProfile::kAvatarItem);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 4; }));
	Settle(screen);
	std::vector<std::string> asked;
	for (int n = 2; n < peer->RequestCount(); ++n)
		asked.push_back(field(peer->Request(n)["request"], "d"));
	EXPECT_EQ(asked, (std::vector<std::string>{"d2001", "d2003"}));
	EXPECT_EQ(screen.GetPage(), KestraStateProfile::kSelAvatar);
	ASSERT_EQ(screen.GetAvatarCount(), 3);
	for (int i = 0; i < 3; ++i)
		EXPECT_NE(screen.GetAvatar(i), nullptr) << i;
}

// The listed avatar chosen is the user's own in other letters: no avatar change is sent.
TEST_F(ProfileScreen, TheOwnAvatarInOtherLettersIsNoChange)
{
	Start({{"normal", "f|103|r|s|D1001^t^0"}, {"normal", "f|101|r|s|x"}, {"normal", kUser}});
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraStateProfile::kAvatarItem);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetPage() == KestraStateProfile::kSelAvatar; }));
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 3; }));
	Settle(screen);
	screen.OnMenuItemClicked(KestraState::kGoItem); // the avatar page's OK keeps its selection, "D1001"
	ASSERT_EQ(screen.GetPage(), KestraStateProfile::kMain);
	screen.OnMenuItemClicked(KestraState::kGoItem);
	ASSERT_TRUE(Pump(screen, [&] { return !host.pops.empty(); }));
	EXPECT_EQ(Functions(), (std::vector<int>{103, 101, 81}));
}

TEST_F(ProfileScreen, AvatarListsGiveOnePageMoreThanFullPages)
{
	std::string ten, list;
	for (int i = 0; i < 10; ++i)
		ten += std::string(i ? "|" : "") + "d" + std::to_string(3000 + i) + "^t^0";
	Start({{"normal", "f|103|r|s|" + ten}, {"hang", ""}});
	KestraStateProfile screen(&host);
	screen.OnMenuItemClicked(KestraStateProfile::kAvatarItem);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetPage() == KestraStateProfile::kSelAvatar; }));
	EXPECT_EQ(screen.GetGrid().pageCount, 2);
	EXPECT_EQ(screen.GetGrid().cellCount, 11);
	EXPECT_EQ(screen.GetGrid().totalWidth, 800);
	EXPECT_EQ(screen.GetGrid().dotsX, 228);
}

class CountryGrid : public ProfileScreen
{
protected:
	void SetUp() override
	{
		Start({});
		screen = std::make_unique<KestraStateProfile>(&host);
		screen->InitSelCountryData();
	}
	void event(int type, int x, int y = 150) { screen->HandleEvent(Touch(type, x, y)); }
	int frame()
	{
		screen->UpdateAnimation();
		return screen->GetGrid().offset;
	}
	std::unique_ptr<KestraStateProfile> screen;
};

TEST_F(CountryGrid, ADragThatComesToRestShortOfHalfTheViewSnapsBackAtTwentyAFrame)
{
	event(kestra::kTouchPressed, 300);
	event(kestra::kTouchHeld, 290);
	frame();
	frame();
	event(kestra::kTouchHeld, 250);
	frame();
	frame(); // at rest
	event(kestra::kTouchReleased, 250);
	EXPECT_EQ(screen->GetGrid().page, 0);
	EXPECT_EQ(frame(), -30);
	EXPECT_EQ(frame(), -10);
	EXPECT_EQ(frame(), 0);
	// At rest more than half the view (183) past the page start: the next page.
	event(kestra::kTouchPressed, 400);
	event(kestra::kTouchHeld, 210);
	frame();
	frame();
	event(kestra::kTouchReleased, 210);
	EXPECT_EQ(screen->GetGrid().page, 1);
}

TEST_F(CountryGrid, AFlickMovesOnAtItsSpeedAndSnapsOnceCloserThanThat)
{
	event(kestra::kTouchPressed, 300);
	event(kestra::kTouchHeld, 270);
	frame();
	event(kestra::kTouchHeld, 240);
	frame();
	event(kestra::kTouchReleased, 240);
	EXPECT_EQ(screen->GetGrid().page, 1) << "60 pixels toward the next page, still moving";
	EXPECT_EQ(frame(), -90);
	int frames = 1;
	while (frame() != -438 && frames < 50)
		++frames;
	EXPECT_EQ(frames, 12) << "(438 - 60) / 30 steps, the last shorter than 30 snapped";
	// A short flick back: the previous page.
	event(kestra::kTouchPressed, 100);
	event(kestra::kTouchHeld, 115);
	frame();
	event(kestra::kTouchHeld, 130);
	frame();
	event(kestra::kTouchReleased, 130);
	EXPECT_EQ(screen->GetGrid().page, 0);
}

TEST_F(CountryGrid, ArrowsStepPagesOnlyWhileTheStripRestsOnAPage)
{
	event(kestra::kTouchPressed, 440, 160);
	event(kestra::kTouchReleased, 440, 160);
	EXPECT_EQ(screen->GetGrid().page, 1);
	frame(); // moving: the offset is between pages
	ASSERT_NE(screen->GetGrid().offset % 438, 0);
	event(kestra::kTouchPressed, 440, 160);
	event(kestra::kTouchReleased, 440, 160);
	EXPECT_EQ(screen->GetGrid().page, 1);
	for (int i = 0; i < 30; ++i)
		frame();
	event(kestra::kTouchPressed, 30, 160);
	event(kestra::kTouchReleased, 30, 160);
	EXPECT_EQ(screen->GetGrid().page, 0);
}

TEST_F(CountryGrid, ATappedFlagFliesToThePreviewAndBecomesTheSelection)
{
	// Column 1, second row: cell 3, country index 4; beyond the last cell nothing is picked.
	event(kestra::kTouchPressed, 57 + 96 + 10, 101 + 78 + 10);
	event(kestra::kTouchReleased, 57 + 96 + 10, 101 + 78 + 10);
	EXPECT_TRUE(screen->GetGrid().flying);
	EXPECT_EQ(screen->GetGrid().picked, 3);
	for (int i = 0; i < 3 && screen->GetGrid().flying; ++i)
		frame();
	EXPECT_FALSE(screen->GetGrid().flying);
	EXPECT_EQ(screen->GetGrid().selection, 4);
	for (int i = 0; i < 12; ++i)
		frame();
	EXPECT_EQ(screen->GetGrid().picked, -1) << "popped back into its cell";
	screen->OnMenuItemClicked(KestraState::kGoItem);
	EXPECT_EQ(screen->GetPendingCountry(), 4);
	EXPECT_EQ(screen->GetPage(), KestraStateProfile::kMain);
}

} // namespace
