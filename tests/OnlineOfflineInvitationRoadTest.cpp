// An invitation to a friend who is not online, through the real game on the demo data driven by an input script
// against the local sandbox (scripts/online-sandbox): alice asks carol, who has not logged in, to chat, from
// carol's page of her friends or from the chat screen's invite button. No room can reach carol, so the game
// leaves her a message instead: the sandbox's web service receives it with the invitation's title and text in
// carol's language, German, and carol's inbox holds it. The screen it was sent from stays as it was, with no box
// over it.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;

const char* const SENT = "sent.png";

// From the online menu to the invitation, each way ending on the screen it was sent from.
struct OfflineInvitationCase
{
	const char* name;
	std::string (*invitingCarol)();
	//! What the screen shows once the message is out.
	void (*checkScreen)(const std::string& png);
};

//! Near-white points: the online screens' fonts.
int textPoints(const std::string& png, int x0, int y0, int x1, int y1)
{
	return countNear(png, x0, y0, x1, y1, 250, 250, 250, 40);
}

// Friends, carol's page (the second row), and its chat button.
std::string fromHerPage()
{
	return press(360, 131) + "wait 90\n" + press(200, 130) + "wait 60\n" + press(300, 207) + "wait 180\n";
}
void onHerPage(const std::string& png)
{
	// The game stayed on carol's page, her name at its top, and opened no chat.
	EXPECT_GT(textPoints(png, 134, 15, 200, 36), 20) << "carol's name";
	EXPECT_LT(countNear(png, 70, 130, 370, 260, 215, 222, 235, 12), 100) << "no chat's panel";
}

// Chat (alice's own room), the invite button, carol on the list of friends to pick from.
std::string fromTheChatScreen()
{
	return press(286, 131) + "wait 90\n" + press(33, 110) + "wait 90\n" + press(200, 130) + "wait 180\n";
}
void inTheChat(const std::string& png)
{
	EXPECT_GT(countNear(png, 70, 130, 370, 260, 215, 222, 235, 12), 8000) << "the chat's panel";
	EXPECT_GT(textPoints(png, 136, 19, 480, 51), 20) << "alice's room on its tab";
}

const OfflineInvitationCase CASES[] = {
	{"FromHerPageOfFriends", fromHerPage, onHerPage},
	{"FromTheChatScreen", fromTheChatScreen, inTheChat},
};

void PrintTo(const OfflineInvitationCase& c, std::ostream* out) { *out << c.name; }

//! What python3's base64 module makes of the text.
std::string pythonBase64(const std::string& text)
{
	const std::string command = "python3 -c 'import base64,sys; "
	                            "sys.stdout.write(base64.b64encode(sys.argv[1].encode()).decode())' '" +
	                            text + "'";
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
	std::vector<std::string> parts(1);
	for (char c : text)
		if (c == '|')
			parts.emplace_back();
		else
			parts.back() += c;
	std::map<std::string, std::string> fields;
	for (size_t i = 0; i + 1 < parts.size(); i += 2)
		fields.emplace(parts[i], parts[i + 1]);
	return fields;
}

class OnlineOfflineInvitation : public ::testing::TestWithParam<OfflineInvitationCase>
{
};
} // namespace

TEST_P(OnlineOfflineInvitation, LeavesTheFriendAMessageInHerLanguage)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	const std::string script =
	    aliceLogsInToTheOnlineMenu() + GetParam().invitingCarol() + "shot " + game.path(SENT) + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("offline-invitation.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path(SENT))) << game.log();
	if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
		std::filesystem::copy_file(game.path(SENT), std::string(keep) + "/offline-" + GetParam().name + "-" + SENT,
		                           std::filesystem::copy_options::overwrite_existing);

	// One message to carol, a user's message (type 2), its title and text the invitation's in German.
	std::vector<std::map<std::string, std::string>> sent;
	for (const std::string& request : sandbox.requests())
		if (request.rfind("f|77|", 0) == 0)
			sent.push_back(requestFields(request));
	ASSERT_EQ(sent.size(), 1u) << sandbox.state();
	EXPECT_EQ(sent[0]["n"], "carol");
	EXPECT_EQ(sent[0]["t"], "2");
	EXPECT_EQ(sent[0]["l"], pythonBase64("Chat-Einladung "));
	EXPECT_EQ(sent[0]["o"], pythonBase64("Komm und skate mit mir!"));
	// The service holds it in carol's inbox, unread, from alice.
	const std::string state = sandbox.state();
	EXPECT_NE(state.find("inbox\tcarol\t5\talice\t0"), std::string::npos) << state;
	// No message box's panel over the screen.
	EXPECT_LT(pixelsNear(game.path(SENT), {110, 120, 260, 40}, 50, 70, 120, 8), 100) << "no box";
	GetParam().checkScreen(game.path(SENT));
}

INSTANTIATE_TEST_SUITE_P(Screens, OnlineOfflineInvitation, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<OfflineInvitationCase>& info) {
	                         return std::string(info.param.name);
                         });
