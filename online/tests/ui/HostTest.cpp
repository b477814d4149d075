// The online UI host: its screen stack, deferred deletion of popped screens, the frame's single touch event and
// the end of the UI; screens are small fakes that record what the host does to them.
#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraPngDecoder.h"
#include "KestraState.h"
#include "KestraStateChatInvitation.h"
#include "KestraStateDisconnect.h"
#include "OvrinHost.h"
#include "TestFolder.h"

#include "fixtures/PngWriter.h"
#include "platform/gles_context.h"
#include "platform/screen_turn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Journal
{
	std::vector<std::string> lines;
	int alive = 0;
};

class FakeScreen : public KestraState
{
public:
	FakeScreen(KestraStateHandler* host, Journal& journal, std::string name, int id = KestraState::kMenu)
	    : KestraState(host, true), m_journal(journal), m_name(std::move(name)), m_id(id)
	{
		++m_journal.alive;
	}
	~FakeScreen() override
	{
		--m_journal.alive;
		m_journal.lines.push_back("delete " + m_name);
	}
	void SwitchState() override { m_journal.lines.push_back("switch " + m_name); }
	int State() override { return m_id; }
	bool IsProcess() override { return busy; }
	void UpdateAnimation() override
	{
		m_journal.lines.push_back("update " + m_name);
		if (onUpdate)
			onUpdate();
	}
	bool HandleEvent(kestra::_event e) override
	{
		std::string line = "event " + m_name + " " + std::to_string(e.type);
		if (e.type != kestra::kTouchNone)
			line += " " + std::to_string(e.x) + "," + std::to_string(e.y);
		m_journal.lines.push_back(line);
		return false;
	}
	void Paint() override
	{
		m_journal.lines.push_back("paint " + m_name);
		if (onPaint)
			onPaint();
	}

	std::function<void()> onUpdate;
	std::function<void()> onPaint;
	bool busy = false;

private:
	Journal& m_journal;
	std::string m_name;
	int m_id;
};

class HostTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(context.create(false)) << context.error();
		const std::string root = folder.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + name; });
		CKestra::SetFirstScreenFactory([this](KestraStateHandler* host) {
			first = new FakeScreen(host, journal, "login", KestraState::kLogin);
			return first;
		});
		host.reset(new CKestra(nullptr, nullptr, nullptr, 2, nullptr, false));
	}
	void TearDown() override
	{
		host.reset();
		CKestra::SetFirstScreenFactory(nullptr);
		OvrinHost::Reset();
		EXPECT_EQ(journal.alive, 0) << "every screen is deleted exactly once";
	}
	FakeScreen* push(const std::string& name, int id = KestraState::kMenu)
	{
		FakeScreen* screen = new FakeScreen(host.get(), journal, name, id);
		EXPECT_TRUE(host->PushKestraState(screen));
		return screen;
	}
	std::vector<std::string> frame()
	{
		journal.lines.clear();
		finished = host->Update();
		return journal.lines;
	}
	//! What the host says on standard error when it ends, SKATE_PICTURE_DECODES set to `value`, after the first
	//! screen handed the decoder three pictures in one frame, none in the next and bytes of no picture in a third.
	std::string saidAfterDecodes(const char* value)
	{
		const std::vector<uint8_t> picture = fixtures::PngWriter::rgba(2, 2, std::vector<uint32_t>(4, 0xFF102030u));
		const std::vector<uint8_t> noPicture(64, 'x');
		const std::vector<std::vector<const std::vector<uint8_t>*>> frames = {
		    {&picture, &picture, &picture}, {}, {&noPicture}};
		size_t next = 0;
		frame(); // the first screen comes
		first->onUpdate = [&] {
			kestra::CKestraPngDecoder::Picture decoded;
			for (const std::vector<uint8_t>* bytes : frames[next])
				kestra::CKestraPngDecoder::Decode(bytes->data(), bytes->size(), 64, 64, decoded);
			++next;
		};
		for (size_t i = 0; i < frames.size(); ++i)
			frame();
		first->onUpdate = nullptr;
		setenv("SKATE_PICTURE_DECODES", value, 1);
		testing::internal::CaptureStderr();
		host.reset();
		unsetenv("SKATE_PICTURE_DECODES");
		return testing::internal::GetCapturedStderr();
	}

	platform::gles_context context;
	kestra_tests::TestFolder folder;
	Journal journal;
	FakeScreen* first = nullptr;
	std::unique_ptr<CKestra> host;
	bool finished = false;
};

using Lines = std::vector<std::string>;

TEST_F(HostTest, FirstUpdateShowsTheFirstScreen)
{
	EXPECT_EQ(CKestra::Instance(), host.get());
	EXPECT_EQ(host->GetScreenCount(), 0);
	EXPECT_EQ(frame(), (Lines{"update login", "event login 0", "paint login"}));
	EXPECT_FALSE(finished);
	EXPECT_NE(host->GetFont(13), nullptr);
	EXPECT_NE(host->GetASprite(1), nullptr);
	EXPECT_EQ(host->GetFont(14), nullptr);
}

TEST_F(HostTest, NineteenScreensThenPushRefused)
{
	frame();
	for (int i = 2; i <= CKestra::kMaxScreens; ++i)
		push("s" + std::to_string(i));
	EXPECT_EQ(host->GetScreenCount(), 19);
	KestraState* top = host->GetCurState();
	FakeScreen extra(host.get(), journal, "extra");
	EXPECT_FALSE(host->PushKestraState(&extra));
	EXPECT_EQ(host->GetScreenCount(), 19);
	EXPECT_EQ(host->GetCurState(), top);
	EXPECT_FALSE(host->PushKestraState(nullptr));
}

TEST_F(HostTest, PoppedScreenLivesUntilTheNextUpdate)
{
	frame();
	FakeScreen* menu = push("menu");
	frame();
	menu->onUpdate = [this] { host->PopKestraState(true); };
	// The pop during its own update: the event already goes to the new top, the popped one is still alive.
	EXPECT_EQ(frame(), (Lines{"update menu", "switch login", "event login 0", "paint login"}));
	EXPECT_EQ(journal.alive, 1 + 1);
	EXPECT_EQ(frame(), (Lines{"delete menu", "update login", "event login 0", "paint login"}));
	EXPECT_EQ(journal.alive, 1);
}

TEST_F(HostTest, PushAfterPopInOneFrameStillDeletesThePoppedScreen)
{
	frame();
	push("a");
	ASSERT_TRUE(host->PopKestraState(false));
	push("b");
	EXPECT_EQ(journal.alive, 3);
	EXPECT_EQ(frame(), (Lines{"delete a", "update b", "event b 0", "paint b"}));
	EXPECT_EQ(host->GetScreenCount(), 2);
}

TEST_F(HostTest, PoppingTheLastScreenEndsTheUiWithoutPainting)
{
	frame();
	ASSERT_TRUE(host->PopKestraState(true));
	EXPECT_FALSE(host->PopKestraState(true)) << "an empty stack pops nothing";
	EXPECT_EQ(frame(), (Lines{"delete login"}));
	EXPECT_TRUE(finished);
}

TEST_F(HostTest, TerminateGameFinishesThePaintedFrame)
{
	frame();
	first->onUpdate = [this] { host->TerminateGame(); };
	EXPECT_EQ(frame(), (Lines{"update login", "event login 0", "paint login"}));
	EXPECT_TRUE(finished);
}

// Touches are portrait platform positions; events give landscape ones: x = platform y, y = 320 - platform x.
TEST_F(HostTest, OneEventPerFrameFromTheLastTouch)
{
	frame();
	host->handleTouch(10, 20, true);
	host->handleTouch(30, 40, true);
	EXPECT_EQ(frame()[1], "event login 1 40,290");
	host->handleTouch(30, 40, false);
	EXPECT_EQ(frame()[1], "event login 2 40,290");
	EXPECT_EQ(frame()[1], "event login 0");
}

TEST_F(HostTest, ATapBetweenTwoFramesIsAPressThenARelease)
{
	frame();
	host->handleTouch(10, 20, true);
	host->handleTouch(30, 40, false);
	EXPECT_EQ(frame()[1], "event login 1 40,290");
	EXPECT_EQ(frame()[1], "event login 2 40,290");
	EXPECT_EQ(frame()[1], "event login 0");
}

// Painted by a screen: a blue button over the whole screen, the host's clear, then a blue button of 20 x 10 at
// (40, 30); the landscape window shows that button alone on opaque black.
TEST_F(HostTest, ClearScreenIsBlackAndAButtonIsABlueRectangle)
{
	frame();
	first->onPaint = [this] {
		kestra::_TouchRect whole, button;
		whole.w = 480;
		whole.h = 320;
		button.x = 40;
		button.y = 30;
		button.w = 20;
		button.h = 10;
		host->DrawButton(whole);
		host->ClearScreen();
		host->DrawButton(button);
	};
	frame();
	const uint8_t* portrait = context.finishFrame();
	ASSERT_NE(portrait, nullptr);
	std::vector<uint8_t> window(platform::landscapeWidth * platform::landscapeHeight * platform::bytesPerPixel);
	platform::turnFrameToLandscape(portrait, window.data());
	const auto at = [&window](int x, int y) {
		const uint8_t* p = window.data() + (y * platform::landscapeWidth + x) * platform::bytesPerPixel;
		return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
	};
	const struct
	{
		int x, y;
		const char* rgb;
	} pixels[] = {{40, 30, "0,0,255"}, {59, 39, "0,0,255"}, {39, 35, "0,0,0"}, {60, 35, "0,0,0"},
	              {50, 29, "0,0,0"},   {50, 40, "0,0,0"},   {0, 0, "0,0,0"},   {479, 319, "0,0,0"}};
	for (const auto& p : pixels)
		EXPECT_EQ(at(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(HostTest, ChatStateIsTheLowestChatOnTheStackOnly)
{
	frame();
	EXPECT_EQ(host->GetChatState(), nullptr);
	FakeScreen* lower = push("chat1", KestraState::kChat);
	push("chat2", KestraState::kChat);
	EXPECT_EQ(host->GetChatState(), lower);
	host->PopKestraState(false);
	host->PopKestraState(false);
	EXPECT_EQ(host->GetChatState(), nullptr) << "popped screens are no longer on the stack";
}

TEST_F(HostTest, PendingInvitationWaitsWhileTheTopIsBusy)
{
	frame();
	first->busy = true;
	auto* invitation = new KestraStateChatInvitation(host.get(), first);
	invitation->PushInvitation("r@conference.localhost", "bob", "hi", "bob@localhost/game");
	host->SetPendingInvitation(invitation);
	frame();
	EXPECT_EQ(host->GetCurState(), first);
	first->busy = false;
	frame();
	EXPECT_EQ(host->GetCurState(), invitation);
	frame();
	EXPECT_EQ(host->GetScreenCount(), 2) << "pushed once";
}

TEST_F(HostTest, InvitationOnTheStackIsNotPushedAgainUnderAnotherScreen)
{
	frame();
	auto* invitation = new KestraStateChatInvitation(host.get(), first);
	invitation->PushInvitation("r@conference.localhost", "bob", "hi", "bob@localhost/game");
	host->SetPendingInvitation(invitation);
	frame();
	ASSERT_EQ(host->GetCurState(), invitation);
	// A connection-lost screen over the pop-up is neither busy nor a pop-up itself.
	push("lost", KestraState::kDisconnect);
	frame();
	frame();
	EXPECT_EQ(host->GetScreenCount(), 3) << "the pop-up is on the stack once";
	EXPECT_EQ(host->GetPendingInvitation(), invitation) << "it still takes further invitations";
	host.reset();
	EXPECT_EQ(journal.alive, 0) << "every screen deleted once";
}

TEST_F(HostTest, WaitingInvitationIsToldTheScreenBeneathAfterPops)
{
	frame();
	FakeScreen* second = push("second");
	auto* invitation = new KestraStateChatInvitation(host.get(), second);
	invitation->PushInvitation("r@conference.localhost", "bob", "hi", "bob@localhost/game");
	host->SetPendingInvitation(invitation);
	second->busy = true;
	frame();
	host->PopKestraState(true);
	frame();
	EXPECT_EQ(invitation->GetLastState(), first) << "the popped screen is deleted; the pop-up draws the new top";
	EXPECT_EQ(host->GetCurState(), invitation);
}

// A connection declared lost again while the notice shows (the chat drops after the web service) queues no
// second notice: after the release the login screen is left alone, painted alone, frame after frame.
TEST_F(HostTest, ALossDeclaredWhileTheNoticeShowsQueuesNoSecondNotice)
{
	KestraState::m_iKeepFailedCount = 0;
	frame();
	FakeScreen* menu = push("menu");
	for (int i = 0; i < 3; ++i)
		menu->OnNetworkError();
	EXPECT_EQ(frame(), (Lines{"paint menu"})) << "the notice over the menu";
	KestraState* notice = host->GetCurState();
	ASSERT_EQ(notice->State(), KestraState::kDisconnect);
	notice->OnChatDisconnect(0);
	EXPECT_EQ(host->GetPendingDisconnect(), nullptr);
	kestra::_event release{};
	release.type = kestra::kTouchReleased;
	notice->HandleEvent(release);
	EXPECT_EQ(frame(), (Lines{"delete menu", "update login", "event login 0", "paint login"}));
	EXPECT_EQ(frame(), (Lines{"update login", "event login 0", "paint login"}));
	EXPECT_EQ(host->GetScreenCount(), 1);
	KestraState::m_iKeepFailedCount = 0;
}

// The player leaves the online screens after two network failures and comes back: the connection is declared lost
// at the third failure of the new visit, not at its first.
TEST_F(HostTest, FailuresOfAnEarlierVisitDoNotCountInTheNext)
{
	frame();
	FakeScreen* menu = push("menu");
	for (int i = 0; i < 2; ++i)
		menu->OnNetworkError();
	frame();
	ASSERT_EQ(host->GetCurState(), menu);

	host.reset();
	host.reset(new CKestra(nullptr, nullptr, nullptr, 2, nullptr, false));
	frame();
	menu = push("menu");
	for (int i = 0; i < 2; ++i)
		menu->OnNetworkError();
	frame();
	EXPECT_EQ(host->GetCurState(), menu) << "two failures of this visit";
	menu->OnNetworkError();
	frame();
	EXPECT_EQ(host->GetCurState()->State(), KestraState::kDisconnect) << "the third";
}

// The screen on top pops itself in the frame the connection is declared lost, before or after the
// declaration: the notice is pushed over the screen then on top and paints that one, never the popped one.
TEST_F(HostTest, TheNoticePaintsTheScreenItIsPushedOver)
{
	frame();
	push("menu");
	for (bool popFirst : {true, false})
	{
		KestraState::m_iKeepFailedCount = 0;
		FakeScreen* profile = push("profile");
		frame();
		if (popFirst)
			host->PopKestraState(false);
		for (int i = 0; i < 3; ++i)
			profile->OnNetworkError();
		if (!popFirst)
			host->PopKestraState(false);
		EXPECT_EQ(frame(), (Lines{"delete profile", "paint menu"})) << popFirst;
		kestra::_event release{};
		release.type = kestra::kTouchReleased;
		host->GetCurState()->HandleEvent(release); // back to the login screen
		frame();
		push("menu");
	}
	KestraState::m_iKeepFailedCount = 0;
}

TEST_F(HostTest, FiftyInvitationsWaitAndTheFiftyFirstIsRefused)
{
	frame();
	std::unique_ptr<KestraStateChatInvitation> invitation(new KestraStateChatInvitation(host.get(), first));
	for (int i = 0; i < 50; ++i)
	{
		const std::string room = "r" + std::to_string(i) + "@conference.localhost";
		ASSERT_EQ(invitation->PushInvitation(room.c_str(), "bob", "hi", "bob@localhost/game"), 1) << i;
	}
	EXPECT_EQ(invitation->PushInvitation("late@conference.localhost", "bob", "hi", "bob@localhost/game"), 0);
	EXPECT_EQ(invitation->Count(), 50);
	EXPECT_EQ(invitation->Shown()->room, "r49@conference.localhost") << "the newest that found room is shown";
}

TEST_F(HostTest, PopUpClearsThePendingPointerWhenItGoes)
{
	frame();
	auto* invitation = new KestraStateChatInvitation(host.get(), first);
	host->SetPendingInvitation(invitation);
	delete invitation;
	EXPECT_EQ(host->GetPendingInvitation(), nullptr);
}

TEST_F(HostTest, LastScreenReleasesTheSdkComponents)
{
	frame();
	EXPECT_NE(KestraState::m_gl_login, nullptr);
	EXPECT_NE(KestraState::m_gl_chat, nullptr);
	CKestra::g_pAvatarImage = new kestra::CGLImage();
	host->GetAdvertising().image.reset(new kestra::CGLImage());
	host.reset();
	EXPECT_EQ(CKestra::g_pAvatarImage, nullptr);
	EXPECT_EQ(KestraState::m_gl_login, nullptr);
	EXPECT_EQ(KestraState::m_gl_chat, nullptr);
	EXPECT_EQ(KestraState::m_instanceCount, 0);
	EXPECT_EQ(CKestra::Instance(), nullptr);
}

TEST_F(HostTest, LoadingSpreadsStartUpOverTwentyCalls)
{
	// Display, 14 fonts, 2 sprites, texts, first screen, then done.
	int calls = 0;
	while (!host->Loading() && calls < 100)
	{
		++calls;
		if (calls == 15)
		{
			EXPECT_NE(host->GetFont(13), nullptr);
			EXPECT_EQ(host->GetASprite(0), nullptr);
		}
	}
	EXPECT_EQ(calls + 1, 20);
	EXPECT_EQ(host->GetScreenCount(), 1);
	EXPECT_NE(host->GetASprite(1), nullptr);
	EXPECT_EQ(frame(), (Lines{"update login", "event login 0", "paint login"})) << "no second start-up";
	EXPECT_EQ(host->GetScreenCount(), 1);
}

// The pictures handed to the decoder in each frame are counted where they are decoded, whatever the frame's budget
// allows, and said when the host ends, for a developer who asks.
TEST_F(HostTest, TheDecodesOfItsFramesAreSaidWhenTheHostEndsIfAsked)
{
	EXPECT_EQ(saidAfterDecodes("1"), "kestra: 4 pictures decoded in 4 frames, at most 3 in one frame\n");
}

TEST_F(HostTest, NothingIsSaidOfTheDecodesUnlessAsked)
{
	EXPECT_EQ(saidAfterDecodes("0"), "");
}

TEST_F(HostTest, PopToStateChatDropsTheScreensAboveTheTopmostChat)
{
	frame();
	EXPECT_FALSE(host->PopToStateChat());
	push("chat1", KestraState::kChat);
	FakeScreen* upper = push("chat2", KestraState::kChat);
	push("friends");
	push("edit", KestraState::kEdit);
	journal.lines.clear();
	ASSERT_TRUE(host->PopToStateChat());
	EXPECT_EQ(host->GetCurState(), upper);
	EXPECT_EQ(host->GetScreenCount(), 3);
	EXPECT_EQ(journal.lines, (Lines{"delete edit", "delete friends"})) << "deleted at once, from the top";
}

TEST(HostLanguageTest, GameLanguageToSlotAndServerCode)
{
	const int expected[] = {0, 3, 2, 5, 4, 0, 0, 0};
	const char* codes[] = {"EN", "FR", "DE", "ES", "IT", "EN", "EN", "EN"};
	for (int game = 0; game < 8; ++game)
	{
		EXPECT_EQ(CKestra::LanguageForGame(game), expected[game]);
		EXPECT_STREQ(CKestra::LanguageForServer(CKestra::LanguageForGame(game)), codes[game]);
	}
	EXPECT_EQ(CKestra::LanguageForGame(-1), 0);
}

} // namespace
