// Network errors over the real host: the online menu and the chat screen each show their own message for them and
// stay on top, usable; only the failures the screen base counts, the keep-alive's, bring up the connection-lost
// notice.
#include "CKestra.h"
#include "KestraOvrinChatRoom.h"
#include "KestraState.h"
#include "KestraStateChat.h"
#include "KestraStateMenu.h"
#include "ScreenHarness.h"

#include "platform/gles_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

//! The login screen at the bottom of the stack, which the host makes first.
class LoginStandIn : public KestraState
{
public:
	explicit LoginStandIn(KestraStateHandler* host) : KestraState(host, true) {}
	void SwitchState() override {}
	int State() override { return kLogin; }
	bool IsProcess() override { return false; }
};

class NetworkErrorScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(context.create(false)) << context.error();
		KestraState::m_iKeepFailedCount = 0;
		CKestra::SetFirstScreenFactory([](KestraStateHandler* host) { return new LoginStandIn(host); });
		host.reset(new CKestra(nullptr, nullptr, nullptr, 0, nullptr, false));
		host->Update();
		ASSERT_NE(KestraState::m_gl_chat, nullptr) << "the login screen made the shared components";
	}
	void TearDown() override
	{
		host.reset();
		CKestra::SetFirstScreenFactory(nullptr);
		KestraState::m_iKeepFailedCount = 0;
	}
	//! The screen pushed on top and shown for a frame.
	template <typename Screen>
	Screen* show(Screen* screen)
	{
		EXPECT_TRUE(host->PushKestraState(screen));
		host->Update();
		return screen;
	}
	//! Three network errors, each followed by a frame.
	void threeNetworkErrors(KestraState* screen)
	{
		for (int i = 0; i < 3; ++i)
		{
			screen->OnNetworkError();
			host->Update();
		}
	}
	int shown() { return host->GetCurState()->State(); }

	platform::gles_context context;
	kestra_tests::ScreenFolder files;
	std::unique_ptr<CKestra> host;
};

TEST_F(NetworkErrorScreen, TheMenuShowsItsErrorBoxAndTheKeepAliveBringsTheNotice)
{
	KestraStateMenu* menu = show(new KestraStateMenu(host.get()));
	threeNetworkErrors(menu);
	ASSERT_EQ(shown(), KestraState::kMenu) << "no connection-lost notice";
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kError);
	menu->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 5, 5));
	EXPECT_EQ(menu->GetSubState(), KestraStateMenu::kMain);

	for (int i = 0; i < 3; ++i)
		menu->OnRequestTimeout(KestraState::kKeepAliveFunction);
	host->Update();
	EXPECT_EQ(shown(), KestraState::kDisconnect) << "three failed keep-alives";
}

TEST_F(NetworkErrorScreen, TheChatShowsItsMessageAndStaysUsable)
{
	KestraStateChat* chat = show(new KestraStateChat(
	    host.get(), new kestra::OvrinChatRoom(KestraState::m_gl_chat, "r@conference.localhost", "r", "alice")));
	threeNetworkErrors(chat);
	ASSERT_EQ(shown(), KestraState::kChat) << "no connection-lost notice";
	EXPECT_EQ(chat->GetMode(), KestraStateChat::kNotice);
	chat->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 5, 5));
	EXPECT_EQ(chat->GetMode(), KestraStateChat::kChatting) << "a release puts the message away";
}

} // namespace
