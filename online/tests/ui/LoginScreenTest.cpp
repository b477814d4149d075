// The login screen's checks and helpers, and the connection-lost notice on the real host: three dropped
// connections push it over any screen but the login screen, and its release returns to the login screen.
#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraFont.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraOvrinLogin.h"
#include "KestraStateDisconnect.h"
#include "KestraStateEdit.h"
#include "KestraStateLogin.h"
#include "KestraStateMenu.h"
#include "KestraStateProfile.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"

#include "platform/gles_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using kestra_tests::Touch;

namespace
{

TEST(Base64, DecodesWellFormedTextAndRefusesTheRest)
{
	const struct
	{
		const char* text;
		bool ok;
		const char* bytes;
	} cases[] = {
	    {"", true, ""},
	    {"YQ==", true, "a"},
	    {"YWI=", true, "ab"},
	    {"YWJj", true, "abc"},
	    {"U2VlIHlvdSBhdCB0aGUgcGFyaw==", true, "See you at the park"},
	    {"Lz8+", true, "/?>"},
	    {"YQ=", false, nullptr},    // not a multiple of four
	    {"Y===", false, nullptr},   // three fillers
	    {"Y=Q=", false, nullptr},   // a filler inside
	    {"YW J", false, nullptr},   // a space
	    {"YW-_", false, nullptr},   // the URL alphabet is another one
	    {"YWJj\n", false, nullptr}, // a line break
	};
	for (const auto& c : cases)
	{
		char* out = new char[4]; // a buffer already there is released
		int length = 99;
		EXPECT_EQ(base64_decode(c.text, int(std::strlen(c.text)), out, length), c.ok) << c.text;
		if (c.ok)
		{
			ASSERT_NE(out, nullptr);
			EXPECT_EQ(std::string(out, size_t(length)), c.bytes);
			EXPECT_EQ(out[length], '\0');
		}
		else
		{
			EXPECT_EQ(out, nullptr);
			EXPECT_EQ(length, -1);
		}
		delete[] out;
	}
	char* out = nullptr;
	int length = 0;
	EXPECT_FALSE(base64_decode(nullptr, 4, out, length));
	EXPECT_EQ(length, -1);

	// Both ways over every byte value.
	std::string all;
	for (int i = 0; i < 256; ++i)
		all += char(i);
	char* encoded = nullptr;
	int encodedLength = 0;
	base64_encode(all.data(), int(all.size()), encoded, encodedLength);
	ASSERT_TRUE(base64_decode(encoded, encodedLength, out, length));
	EXPECT_EQ(std::string(out, size_t(length)), all);
	delete[] encoded;
	delete[] out;
}

TEST(LoginScreen, TheFirstLoginAfterARegistrationOpensTheProfileOverTheMenu)
{
	kestra_tests::ScreenFolder files;
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{{"hang", ""}});
	ASSERT_TRUE(peer.Running());
	files.Configure(peer.Url());
	kestra_tests::RecordingHost host;
	KestraStateLogin login(&host);
	login.SendCreate();
	char ok[] = "";
	login.OnRequestSuccess(11, ok, 0); // registered; the notice asks to log in
	login.OnMenuItemClicked(CKestraMessageBox::kConfirmItem);
	login.OnChatConnected();
	ASSERT_EQ(host.pushed.size(), 2u);
	EXPECT_EQ(host.pushed[0]->State(), KestraState::kMenu);
	EXPECT_EQ(host.pushed[1]->State(), KestraState::kProfile);
	login.OnChatConnected();
	ASSERT_EQ(host.pushed.size(), 3u) << "an ordinary login afterwards: the menu alone";
	EXPECT_EQ(host.pushed[2]->State(), KestraState::kMenu);
}

// Coming back from an edit screen to the login page saves what was typed: the name always, the password
// only while remember-me is set, so a player who leaves before logging in finds them again.
TEST(LoginScreen, ClosingAnEditOnTheLoginPageSavesTheNameAndARememberedPassword)
{
	kestra_tests::ScreenFolder files;
	kestra_tests::RecordingHost host;
	KestraStateLogin login(&host);
	host.stack.push_back(&login);
	const auto typeQsAndConfirm = [&host](int count) {
		ASSERT_EQ(host.GetCurState()->State(), KestraState::kEdit);
		KestraState* edit = host.GetCurState();
		for (int i = 0; i < count; ++i)
		{
			edit->HandleEvent(kestra_tests::Touch(kestra::kTouchPressed, 5, 165)); // 'q'
			edit->HandleEvent(kestra_tests::Touch(kestra::kTouchReleased, 5, 165));
		}
		edit->OnMenuItemClicked(KestraStateEdit::kOkItem);
		ASSERT_EQ(host.GetCurState(), host.stack.front()) << "back on the login page";
	};
	const auto saved = [] {
		char name[16] = "-", password[16] = "-";
		int stamp = -1;
		const bool read = CKestra::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp);
		return std::string(read ? "read " : "none ") + name + "|" + password;
	};
	ASSERT_EQ(saved(), "none -|-");

	login.OnMenuItemClicked(KestraStateLogin::kNameItem);
	typeQsAndConfirm(3);
	EXPECT_EQ(saved(), "read qqq|");
	login.OnMenuItemClicked(KestraStateLogin::kPasswordItem);
	typeQsAndConfirm(2);
	EXPECT_EQ(saved(), "read qqq|qq") << "remember-me is set on the login page: the password too";

	login.OnMenuItemClicked(KestraStateLogin::kRememberItem);
	login.OnMenuItemClicked(KestraStateLogin::kNameItem);
	typeQsAndConfirm(1);
	EXPECT_EQ(saved(), "read qqqq|") << "not remembered: the name alone";
	host.stack.clear();
}

// The login answer's fields are read in one pass: a megabyte of them before the terms date (each field
// once rescanned from the start, this took hours).
TEST(LoginScreen, ALoginAnswerOfAMegabyteOfFieldsIsReadInOnePass)
{
	kestra_tests::ScreenFolder files;
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{{"hang", ""}, {"hang", ""}, {"hang", ""}});
	ASSERT_TRUE(peer.Running());
	files.Configure(peer.Url());
	kestra_tests::RecordingHost host;
	KestraStateLogin login(&host);
	std::string answer;
	while (answer.size() < 1024 * 1024)
		answer += "x|";
	answer += "gct|2026-02-02|un";
	login.SendCreate(); // a request under way, which the answer ends
	login.OnRequestSuccess(15, &answer[0], int(answer.size()));
	EXPECT_TRUE(login.IsTermsNeeded());
}

TEST(LoginHelpers, XmlContentStaysInsideItsBuffer)
{
	char out[8];
	KestraStateLogin::getXMLContent(out, sizeof out, "<item><title>Skate</title></item>", "title");
	EXPECT_STREQ(out, "Skate");
	KestraStateLogin::getXMLContent(out, sizeof out, "<title a=\"1\">A much longer title</title>", "title");
	EXPECT_STREQ(out, "A much ");
	// Cut between characters: of four e acutes (8 bytes), the 7 bytes hold three.
	KestraStateLogin::getXMLContent(out, sizeof out, "<title>\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9</title>", "title");
	EXPECT_STREQ(out, "\xC3\xA9\xC3\xA9\xC3\xA9");
	KestraStateLogin::getXMLContent(out, sizeof out, "<title>no end", "title");
	EXPECT_STREQ(out, "");
	KestraStateLogin::getXMLContent(out, sizeof out, "<link>x</link>", "");
	EXPECT_STREQ(out, "");
	EXPECT_EQ(KestraStateLogin::getLangIndexFromServer("FR"), 3);
	EXPECT_EQ(KestraStateLogin::getLangIndexFromServer("ES"), 5);
	EXPECT_EQ(KestraStateLogin::getLangIndexFromServer("JP"), 0);
	EXPECT_EQ(KestraStateLogin::getLangIndexFromServer(nullptr), 0);
}

// The advertising item is read whole before its elements are: after a description of 1200 bytes the title, the
// link, the file type and the numbers are all read; each text is cut to its field between characters (the
// description's 127 bytes hold 63 e acutes), and a number longer than 9 digits reads as none.
TEST(LoginHelpers, AdvertisingElementsAfterALongDescriptionAreRead)
{
	const std::string answer = "<rss><channel><item><description>" + kestra_tests::eAcutes(600) +
	                           "</description><title>Skate</title><link>http://a.b/c</link><fileType>png</fileType>"
	                           "<attachment_id>42</attachment_id><width>1234567890</width><height>146</height>"
	                           "</item></channel></rss>";
	CKestra::Advertising ad;
	KestraStateLogin::ReadAdvertisingText(answer.data(), int(answer.size()), ad);
	EXPECT_STREQ(ad.title, "Skate");
	EXPECT_STREQ(ad.link, "http://a.b/c");
	EXPECT_STREQ(ad.fileType, "png");
	EXPECT_EQ(ad.attachmentId, 42);
	EXPECT_EQ(ad.height, 146);
	EXPECT_EQ(ad.width, 0) << "ten digits";
	EXPECT_EQ(std::string(ad.description), kestra_tests::eAcutes(63));
}

TEST(LoginHelpers, RegistrationIsCheckedInTheOrderOfThePage)
{
	const struct
	{
		const char *name, *password, *confirm, *email;
		int error;
	} cases[] = {
	    {"", "pw", "pw", "a@b", 46},        {"a-b", "pw", "pw", "a@b", 1003}, {"ab", "p w", "p w", "a@b", 1003},
	    {"ab", "pw", "p-w", "a@b", 1003},
	    {"ab", "", "", "a@b", 1004},        {"ab", "pw", "", "a@b", 1004},    {"ab", "pw", "px", "a@b", 1000},
	    {"ab", "pw", "pw", "", 54},         {"ab", "pw", "pw", "a @b", 55},   {"a_b9", "pw", "pw", "a@b", 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(KestraStateLogin::RegistrationError(c.name, c.password, c.confirm, c.email), c.error)
		    << c.name << " " << c.password << " " << c.confirm << " " << c.email;
}

class ConnectionLost : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(context.create(false)) << context.error();
		KestraState::m_iKeepFailedCount = 0;
		host.reset(new CKestra(nullptr, nullptr, nullptr, 0, nullptr, false));
		host->Update();
		ASSERT_NE(host->GetCurState(), nullptr);
		ASSERT_EQ(host->GetCurState()->State(), KestraState::kLogin);
	}
	void TearDown() override
	{
		host.reset();
		KestraState::m_iKeepFailedCount = 0;
	}
	KestraState* push(KestraState* screen)
	{
		EXPECT_TRUE(host->PushKestraState(screen));
		return screen;
	}

	platform::gles_context context;
	kestra_tests::ScreenFolder files;
	std::unique_ptr<CKestra> host;
};

// Failed keep-alives, and network errors on a screen that leaves them to the screen base, are counted; the third
// brings up the notice.
TEST_F(ConnectionLost, ThreeCountedFailuresPushTheNoticeAndItsReleaseReturnsToLogin)
{
	// The login screen counts nothing.
	for (int i = 0; i < 3; ++i)
		host->GetCurState()->OnNetworkError();
	EXPECT_EQ(host->GetPendingDisconnect(), nullptr);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 0);

	KestraState* menu = push(new KestraStateMenu(host.get()));
	menu->OnNetworkError(); // the menu's own error box
	menu->OnRequestTimeout(KestraState::kKeepAliveFunction);
	menu->OnRequestTimeout(KestraState::kKeepAliveFunction);
	EXPECT_EQ(host->GetPendingDisconnect(), nullptr);
	// An edit screen open when the third failure comes is closed first.
	char text[16] = "";
	KestraState* edit = push(new KestraStateEdit(host.get(), "Name", text, false, 15, false));
	edit->OnNetworkError();
	ASSERT_NE(host->GetPendingDisconnect(), nullptr);
	EXPECT_EQ(host->GetCurState(), menu);

	host->Update();
	KestraState* notice = host->GetCurState();
	ASSERT_EQ(notice->State(), KestraState::kDisconnect);
	EXPECT_TRUE(notice->IsProcess());
	EXPECT_STREQ(static_cast<KestraStateDisconnect*>(notice)->GetMessageBox()->GetText(),
	             "The connection to the server was lost.");
	// Further failures while the notice shows queue nothing more.
	notice->OnNetworkError();
	EXPECT_EQ(host->GetPendingDisconnect(), nullptr);

	EXPECT_TRUE(notice->HandleEvent(Touch(kestra::kTouchPressed, 300, 300)));
	EXPECT_TRUE(notice->HandleEvent(Touch(kestra::kTouchHeld, 300, 300)));
	EXPECT_EQ(host->GetCurState(), notice);
	KestraState::m_gl_login->SetLoggedIn(true);
	EXPECT_TRUE(notice->HandleEvent(Touch(kestra::kTouchReleased, 20, 20)));
	EXPECT_EQ(host->GetScreenCount(), 1);
	EXPECT_EQ(host->GetCurState()->State(), KestraState::kLogin);
	EXPECT_FALSE(KestraState::m_gl_login->IsLoggedIn()) << "no more keep-alives";
	EXPECT_FALSE(host->Update());
}

TEST_F(ConnectionLost, ALoginFromElsewhereIsToldOnce)
{
	KestraState::m_bLoginFromOtherPlace = true;
	KestraStateDisconnect first(host.get(), nullptr);
	EXPECT_STREQ(first.GetMessageBox()->GetText(), "You logged in from another place.");
	EXPECT_FALSE(KestraState::m_bLoginFromOtherPlace);
	KestraStateDisconnect second(host.get(), nullptr);
	EXPECT_STREQ(second.GetMessageBox()->GetText(), "The connection to the server was lost.");
}

} // namespace

// A terms text a little longer than its view (between 160 and 188 pixels): a flick after a drag to its end
// rests the text at its top rather than pushing it down by a negative offset.
TEST(LoginScreen, AFlickOnAShortTermsTextRestsItAtItsTop)
{
	kestra_tests::ScreenFolder files;
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{{"hang", ""}, {"hang", ""}, {"hang", ""}});
	ASSERT_TRUE(peer.Running());
	files.Configure(peer.Url());
	kestra_tests::PaintingHost host;
	KestraStateLogin login(&host);
	const auto showTerms = [&login](int lines) {
		login.OnMenuItemClicked(KestraStateLogin::kCreateItem); // asks for the terms
		std::string answer = "x|";
		for (int i = 0; i < lines; ++i)
			answer += i ? "\nline" : "line";
		answer += "|y|2026-02-02";
		login.OnRequestSuccess(98, &answer[0], int(answer.size()));
		ASSERT_EQ(login.GetSubState(), KestraStateLogin::kSubProtocol);
		login.OnMenuItemClicked(KestraState::kBackItem);
	};
	showTerms(1);
	const int lineHeight = login.GetTextHeight();
	ASSERT_GT(lineHeight, 0);
	const int lines = KestraStateLogin::kTermsViewHeight / lineHeight + 1;
	login.OnMenuItemClicked(KestraStateLogin::kCreateItem);
	std::string answer = "x|";
	for (int i = 0; i < lines; ++i)
		answer += i ? "\nline" : "line";
	answer += "|y|2026-02-02";
	login.OnRequestSuccess(98, &answer[0], int(answer.size()));
	const int height = login.GetTextHeight();
	ASSERT_GT(height, KestraStateLogin::kTermsViewHeight);
	ASSERT_LT(height, KestraStateLogin::kTermsFlickStop) << "a text shorter than the flick's stop";

	login.HandleEvent(Touch(kestra::kTouchPressed, 200, 150));
	login.HandleEvent(Touch(kestra::kTouchHeld, 200, 100));
	EXPECT_EQ(login.GetScrollOffset(), height - KestraStateLogin::kTermsViewHeight);
	login.UpdateAnimation();
	login.HandleEvent(Touch(kestra::kTouchReleased, 200, 100));
	login.UpdateAnimation();
	EXPECT_EQ(login.GetScrollOffset(), 0);
}

// Terms of a megabyte from the service: they are kept as far as a page shows them and wrapped once, so that each
// frame of the terms page reads only the lines in its window.
TEST(LoginScreen, TermsOfAMegabyteAreWrappedOnceAndEachFrameReadsOnlyTheLinesShown)
{
	kestra_tests::ScreenFolder files;
	OvrinTestPeer peer(std::vector<OvrinTestPeer::Answer>{{"hang", ""}, {"hang", ""}, {"hang", ""}});
	ASSERT_TRUE(peer.Running());
	files.Configure(peer.Url());
	kestra_tests::PaintingHost host;
	KestraStateLogin login(&host);
	login.OnMenuItemClicked(KestraStateLogin::kCreateItem); // asks for the terms
	std::string terms;
	while (terms.size() < 1024 * 1024)
		terms += "Ride with care and respect the other skaters. ";
	std::string answer = "x|" + terms + "|y|2026-02-02";
	login.OnRequestSuccess(98, &answer[0], int(answer.size()));
	ASSERT_EQ(login.GetSubState(), KestraStateLogin::kSubProtocol);

	kestra::CKestraFont* font = host.GetFont(6);
	login.Paint();
	const unsigned long long before = font->GetCharactersRead();
	const int frames = 20;
	for (int i = 0; i < frames; ++i)
	{
		host.graphics.regions.clear();
		login.Paint();
	}
	// The window shows some ten lines of sixty characters.
	EXPECT_LE(font->GetCharactersRead() - before, frames * 2000ull);
	std::string shown;
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 6)
			shown += kestra_tests::Shown({r});
	EXPECT_EQ(shown.find("Ridewithcareandrespecttheotherskaters."), 0u) << shown.substr(0, 200);
}
