// The trophies screen against the scripted stand-in service: the trophy-list answers, the order of its
// requests and the icon cache, swipes that snap to a cover, taps on the grid, and a loading chain that goes on
// after a screen was pushed over it.
#include "CGLImage.h"
#include "CKestraFont.h"
#include "KestraOvrinUser.h"
#include "KestraStateTrophy.h"
#include "LandscapeScreen.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using kestra_tests::Touch;

namespace
{

using kestra_tests::magickPng;
using kestra_tests::pythonBase64;

//! "f|87|p|1|..." without the session fields: the function and its product or trophy id.
std::string requestKey(const std::string& request)
{
	const auto field = [&](const std::string& key) {
		const size_t at = request.find("|" + key + "|");
		if (at == std::string::npos)
			return std::string();
		const size_t start = at + key.size() + 2;
		return request.substr(start, request.find('|', start) - start);
	};
	std::string key = request.substr(2, request.find('|', 2) - 2);
	for (const char* name : {"p", "t"})
		if (!field(name).empty())
			key += std::string(" ") + name + field(name);
	return key;
}

class TrophyScreen : public ::testing::Test
{
protected:
	//! The opener's requests: the user (alice) and her game list; then the script.
	void Start(const std::string& games, const std::vector<OvrinTestPeer::Answer>& script)
	{
		std::vector<OvrinTestPeer::Answer> all = {{"normal", "f|81|r|s|un|1001|n|alice"}, {"normal", "f|63|r|s|" + games}};
		all.insert(all.end(), script.begin(), script.end());
		ASSERT_TRUE(gl.create()) << gl.error(); // icons are textures
		peer = std::make_unique<OvrinTestPeer>(all);
		ASSERT_TRUE(peer->Running());
		files.Configure(peer->Url());
		owner = std::make_unique<KestraStateTrophy>(&host);
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(Pump(*owner, [] { return KestraState::m_gl_user->getUserName() != nullptr; }));
		KestraState::m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		ASSERT_TRUE(Pump(*owner, [] { return KestraState::m_gl_user->getNumberUserGameList() > 0; }));
	}
	bool Pump(KestraState& screen, const std::function<bool()>& done)
	{
		return kestra_tests::PumpUntil([&] { screen.UpdateAnimation(); }, done);
	}
	//! The requests after the opener's two.
	std::vector<std::string> Requests(int from = 2) const
	{
		std::vector<std::string> keys;
		for (int n = from; n < peer->RequestCount(); ++n)
			keys.push_back(requestKey(peer->Request(n)["request"]));
		return keys;
	}
	//! Seven games (every cover the screen shows), their icons stored, each listing the most trophies an answer
	//! gives, all earned but the middle game's cell kLockedCell, in the reverse order of the game's list.
	void StartWithTheLargestLists()
	{
		std::string games;
		std::vector<OvrinTestPeer::Answer> lists, fullLists;
		for (int g = 0; g < kCovers; ++g)
		{
			games += (g ? "|" : "") + std::to_string(g + 1) + "^G" + std::to_string(g + 1) + "^10";
			// Black as the tests' background, so that the covers' icons leave the grid's surroundings bare.
			files.folder.writeCached("Game-" + std::to_string(g + 1) + ".png", magickPng(57, "black"));
			std::string earned, full;
			for (int t = 0; t < kListed; ++t)
			{
				const int held = g == 0 && kListed - 1 - t == kLockedCell ? kNotListed : trophyId(g, kListed - 1 - t);
				earned += (t ? "|" : "") + std::to_string(held) + "^T^d^10^x";
				full += (t ? "|" : "") + std::to_string(trophyId(g, t)) + "^T^d^10^x";
			}
			lists.push_back({"normal", "f|87|r|s|" + earned});
			fullLists.push_back({"normal", "f|86|r|s|" + full});
		}
		lists.insert(lists.end(), fullLists.begin(), fullLists.end());
		// The first icon asked for, one no cell on screen shows, has no picture.
		lists.push_back({"normal", "f|84|r|s|"});
		Start(games, lists);
	}
	//! The middle game's grid scrolled by its thumb, grabbed at rest and dropped at y.
	static void dragThumbTo(KestraStateTrophy& screen, int y)
	{
		screen.HandleEvent(Touch(kestra::kTouchPressed, 390, 125));
		screen.HandleEvent(Touch(kestra::kTouchHeld, 390, 128));
		screen.HandleEvent(Touch(kestra::kTouchHeld, 390, y));
		screen.HandleEvent(Touch(kestra::kTouchReleased, 390, y));
	}
	static const int kCovers = 7;
	static const int kListed = 1005;
	static const int kLockedCell = 4 * 101 + 2;
	static const int kNotListed = 99999999;
	static int trophyId(int game, int t) { return 10000 * (game + 1) + t; }

	static void swipe(KestraStateTrophy& screen, int from, int to)
	{
		screen.HandleEvent(Touch(kestra::kTouchPressed, from, 100));
		screen.HandleEvent(Touch(kestra::kTouchHeld, from + (to > from ? 5 : -5), 100));
		screen.HandleEvent(Touch(kestra::kTouchHeld, to, 100));
		screen.HandleEvent(Touch(kestra::kTouchReleased, to, 100));
	}

	kestra_tests::LandscapeScreen gl;
	kestra_tests::ScreenFolder files;
	kestra_tests::RecordingHost host;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<KestraStateTrophy> owner;
};

TEST(TrophyList, AnswersGiveOneRecordPerEntry)
{
	const std::string longName(300, 'n');
	const struct
	{
		std::string text;
		std::vector<int> ids, points;
		std::vector<std::string> names;
	} cases[] = {
	    {"5^Name^Text^30^x|6^N2^T2^40^y", {5, 6}, {30, 40}, {"Name", "N2"}},
	    {"7^Alone^^15^", {7}, {15}, {"Alone"}},
	    {"8^Short", {8}, {0}, {"Short"}},
	    // A trailing '|' is one more record: id 0, no texts.
	    {"5^Name^Text^30^x|", {5, 0}, {30, 0}, {"Name", ""}},
	    // Longer than any record the service documents: kept whole, nothing spills.
	    {"9^" + longName + "^d^1^e", {9}, {1}, {longName}},
	    {"", {}, {}, {}},
	};
	for (const auto& c : cases)
	{
		int count = -1;
		std::unique_ptr<TrophyInfo[]> list(KestraStateTrophy::processTrophyList(c.text.c_str(), int(c.text.size()), count));
		ASSERT_EQ(count, int(c.ids.size())) << c.text;
		EXPECT_EQ(list == nullptr, c.ids.empty());
		for (int i = 0; i < count; ++i)
		{
			EXPECT_EQ(list[i].id, c.ids[size_t(i)]) << c.text;
			EXPECT_EQ(list[i].points, c.points[size_t(i)]) << c.text;
			EXPECT_EQ(list[i].name, c.names[size_t(i)]) << c.text;
		}
	}
	int count = -1;
	EXPECT_EQ(KestraStateTrophy::processTrophyList(nullptr, 4, count), nullptr);
	EXPECT_EQ(count, 0);
}

// An answer of over a megabyte gives no more records than the saved trophies have slots: the first ones.
TEST(TrophyList, ALongAnswerGivesAtMostTheSavedTrophiesSlots)
{
	std::string text;
	for (int id = 1; text.size() < 2 * 1024 * 1024; ++id)
		text += std::to_string(id) + "^N^D^5^x|";
	int count = -1;
	std::unique_ptr<TrophyInfo[]> list(KestraStateTrophy::processTrophyList(text.c_str(), int(text.size()), count));
	ASSERT_EQ(count, TrophyInfo::kMaxEntries);
	EXPECT_EQ(count, 1005);
	EXPECT_EQ(list[0].id, 1);
	EXPECT_EQ(list[1004].id, 1005);
	EXPECT_EQ(list[1004].points, 5);
	EXPECT_EQ(list[1004].extra, "x");
}

TEST_F(TrophyScreen, IconsComeFromTheCacheOrTheServiceWhichFillsTheCache)
{
	const std::string gameIcon = magickPng(57, "red"), trophyIcon = magickPng(48, "blue");
	ASSERT_GT(gameIcon.size(), 8u);
	files.folder.writeCached("Game-1.png", magickPng(57, "green"));
	files.folder.writeCached("Trophy-6.png", magickPng(48, "yellow"));
	Start("1^Skate City^120|2^Harbour Jam^40",
	      {{"normal", "f|90|r|s|0|" + pythonBase64(gameIcon) + "|0|png"},
	       {"normal", "f|87|r|s|5^Name^Text^30^x|6^N2^T2^40^y"},
	       {"normal", "f|87|r|s|"},
	       {"normal", "f|86|r|s|5^Name^Text^30^x|6^N2^T2^40^y|7^N3^T3^50^z"},
	       {"normal", "f|86|r|s|9^Dock^Ride it^10^"},
	       {"normal", "f|84|r|s|" + pythonBase64(trophyIcon)},
	       // The second opening: lists only.
	       {"normal", "f|87|r|s|5^Name^Text^30^x|6^N2^T2^40^y"},
	       {"normal", "f|87|r|s|"},
	       {"normal", "f|86|r|s|5^Name^Text^30^x|6^N2^T2^40^y|7^N3^T3^50^z"},
	       {"normal", "f|86|r|s|9^Dock^Ride it^10^"}});
	{
		KestraStateTrophy screen(&host);
		ASSERT_EQ(screen.GetGameCount(), 2);
		ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 8 && screen.GetEarned(0) && screen.GetEarned(0)[0].icon; }));
		const std::vector<std::string> order = {"90 p2", "87 p1", "87 p2", "86 p1", "86 p2", "84 t5"};
		EXPECT_EQ(Requests(), order);
		EXPECT_EQ(kestra_tests::ReadFile(files.folder.cachePath("Game-2.png")), gameIcon);
		EXPECT_EQ(kestra_tests::ReadFile(files.folder.cachePath("Trophy-5.png")), trophyIcon);
		ASSERT_NE(screen.GetGameIcon(0), nullptr);
		ASSERT_NE(screen.GetGameIcon(1), nullptr);
		EXPECT_FALSE(screen.GetGameIcon(1)->IsNull());
		ASSERT_EQ(screen.GetEarnedCount(0), 2);
		EXPECT_FALSE(screen.GetEarned(0)[1].icon->IsNull()) << "from the cache";
		EXPECT_EQ(screen.GetEarnedCount(1), 0);
		EXPECT_EQ(screen.GetTrophyCount(0), 3);
		EXPECT_EQ(screen.GetTrophies(1)[0].name, "Dock");
	}
	// Everything is cached now: only the lists are asked again.
	const int before = peer->RequestCount();
	KestraStateTrophy again(&host);
	ASSERT_TRUE(Pump(again, [&] { return again.GetTrophyCount(1) == 1; }));
	for (int i = 0; i < 5; ++i)
		again.UpdateAnimation();
	const std::vector<std::string> lists = {"87 p1", "87 p2", "86 p1", "86 p2"};
	EXPECT_EQ(Requests(before), lists);
}

TEST_F(TrophyScreen, AGameIconAnswerTooShortForItsPictureIsSkipped)
{
	// The tag is longer than the rest of the answer: the picture's length would be negative.
	Start("1^Skate City^120", {{"normal", "f|90|r|s|0|ab|0|a-much-longer-tag-than-the-picture"},
	                           {"normal", "f|87|r|s|"}});
	KestraStateTrophy screen(&host);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 4; }));
	EXPECT_EQ(screen.GetGameIcon(0), nullptr) << "the turning picture stays";
	EXPECT_TRUE(kestra_tests::ReadFile(files.folder.cachePath("Game-1.png")).empty());
	EXPECT_EQ(Requests(), (std::vector<std::string>{"90 p1", "87 p1"}));
}

// Icon answers not in the service's format (a proxy's error page), which come as network errors: each skips its
// icon, and the next ones come and show upright (the middle cover's second trophy, then the second game's cover);
// each still counts towards the connection-lost notice.
TEST_F(TrophyScreen, AnIconAnswerNotInTheServicesFormatSkipsThatIconAndTheNextOnesShow)
{
	KestraState::m_iKeepFailedCount = 0;
	const std::string page = "<html><body>502 Bad Gateway</body></html>";
	const std::string cover = magickPng(57, "blue", "white"), trophy = magickPng(48, "lime", "white");
	const std::string trophies = "5^Name^Text^30^x|6^N2^T2^40^y";
	Start("1^A^1|2^B^2", {{"normal", page},
	                      {"normal", "f|90|r|s|0|" + pythonBase64(cover) + "|0|png"},
	                      {"normal", "f|87|r|s|" + trophies},
	                      {"normal", "f|87|r|s|"},
	                      {"normal", "f|86|r|s|" + trophies},
	                      {"normal", "f|86|r|s|"},
	                      {"normal", page},
	                      {"normal", "f|84|r|s|" + pythonBase64(trophy)}});
	kestra_tests::ScreenPaintingHost painting(gl);
	KestraStateTrophy screen(&painting);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetEarned(0) && screen.GetEarned(0)[1].icon; }));
	const std::vector<std::string> order = {"90 p1", "90 p2", "87 p1", "87 p2", "86 p1", "86 p2", "84 t5", "84 t6"};
	EXPECT_EQ(Requests(), order);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 2) << "each error page counted";
	KestraState::m_iKeepFailedCount = 0;

	// The middle cover's icon has its top left at (240 - 163 + 8, 30), its first two cells theirs at
	// (240 - 163 + 21, 143) and 74 pixels to the right; each picture's white quarter is its top left.
	const kestra_tests::Rgb black{0, 0, 0};
	painting.PaintFrame(screen, black);
	EXPECT_TRUE(gl.shows(85, 30, 57, {"K"})) << "the first game's icon was skipped";
	EXPECT_TRUE(gl.shows(98, 143, 48, {"K"})) << "the first trophy's icon was skipped";
	EXPECT_TRUE(gl.shows(98 + 74, 143, 24, {"WG", "GG"})) << "the second trophy";
	swipe(screen, 400, 100);
	ASSERT_EQ(screen.GetCurrentGame(), 1);
	painting.PaintFrame(screen, black);
	EXPECT_TRUE(gl.shows(85, 30, 28, {"WB", "BB"})) << "the second game's cover";
}

TEST_F(TrophyScreen, SwipesSnapToTheNearestCoverWithinTheGames)
{
	Start("1^A^1|2^B^2|3^C^3|4^D^4|5^E^5", {});
	KestraStateTrophy screen(&host);
	ASSERT_EQ(screen.GetGameCount(), 5);
	// Positions run from -2 covers (game 3, left) to +2 (game 4, right); each swipe starts where the last one
	// left the covers, and a remainder of exactly 60 goes away from zero.
	const struct
	{
		int from, to, position, game;
	} cases[] = {{200, 261, 120, 2}, {200, 259, 120, 2}, {200, 140, 120, 2}, {200, 139, 0, 0},
	             {300, 240, -120, 1}, {300, 0, -240, 3}, {100, 460, 120, 2}, {200, 460, 240, 4}};
	for (const auto& c : cases)
	{
		swipe(screen, c.from, c.to);
		EXPECT_EQ(screen.GetCoverPosition(), c.position) << c.from << " -> " << c.to;
		EXPECT_EQ(screen.GetCurrentGame(), c.game) << c.from << " -> " << c.to;
	}
}

TEST_F(TrophyScreen, OneGameCannotBeSwipedAwayTwoGamesOnlyToTheLeft)
{
	Start("1^A^1|2^B^2", {});
	KestraStateTrophy two(&host);
	swipe(two, 100, 400);
	EXPECT_EQ(two.GetCoverPosition(), 0);
	swipe(two, 400, 100);
	EXPECT_EQ(two.GetCoverPosition(), -120);
	EXPECT_EQ(two.GetCurrentGame(), 1);
}

TEST_F(TrophyScreen, TapsSelectGridCellsAndRightOfTheFourthColumnTheNextRow)
{
	Start("1^A^1", {});
	KestraStateTrophy screen(&host);
	const struct
	{
		int x, y, selected;
	} cases[] = {{100, 140, 0}, {380, 140, 3}, {170, 210, 5}, {395, 140, 4}, {395, 215, 8}, {100, 290, -1}, {50, 140, -1}};
	for (const auto& c : cases)
	{
		screen.HandleEvent(Touch(kestra::kTouchPressed, c.x, c.y));
		screen.HandleEvent(Touch(kestra::kTouchReleased, c.x, c.y));
		EXPECT_EQ(screen.GetSelectedTrophy(0), c.selected) << c.x << ", " << c.y;
	}
}

TEST_F(TrophyScreen, DraggingTheGridScrollsItByTheFingersMoveWithinItsRows)
{
	// 17 trophies make 5 rows of 74 pixels, of which 2 show: the grid scrolls from 0 up to 3 rows (-222).
	files.folder.writeCached("Game-1.png", magickPng(57, "green"));
	files.folder.writeCached("Trophy-1.png", magickPng(48, "blue"));
	std::string full;
	for (int id = 1; id <= 17; ++id)
		full += (id > 1 ? "|" : "") + std::to_string(id) + "^T" + std::to_string(id) + "^Text^10^x";
	Start("1^Skate City^120", {{"normal", "f|87|r|s|1^T1^Text^10^x"}, {"normal", "f|86|r|s|" + full}});
	KestraStateTrophy screen(&host);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetTrophyCount(0) == 17; }));
	ASSERT_EQ(screen.GetPageLines(0), 5);

	// Each row is one touch: pressed at (x, press y), held at each of the ys, released at the last one.
	const struct
	{
		int x, pressY;
		std::vector<int> ys;
		int offset;
	} cases[] = {
	    {200, 250, {200}, -50},      // the grid follows the finger
	    {200, 250, {240, 140}, -160}, // each hold adds its move since the last one
	    {200, 270, {140}, -222},     // no further than the last row
	    {200, 140, {145}, -217},     // and back from there at once
	    {200, 150, {152}, -217},     // two pixels start no drag
	    {200, 140, {400}, 0},        // no further than the first row
	    {200, 150, {250, 230}, -20}, // a move against the stop counts from where the finger is
	    {60, 200, {150}, -20},       // left of the grid nothing scrolls
	    {200, 129, {60}, -20},       // above it neither
	};
	for (const auto& c : cases)
	{
		screen.HandleEvent(Touch(kestra::kTouchPressed, c.x, c.pressY));
		for (int y : c.ys)
			screen.HandleEvent(Touch(kestra::kTouchHeld, c.x, y));
		screen.HandleEvent(Touch(kestra::kTouchReleased, c.x, c.ys.back()));
		EXPECT_EQ(screen.GetGridOffset(0), c.offset) << c.x << ", " << c.pressY << " to " << c.ys.back();
	}
}

// A trophy whose name and description are a megabyte each: the name is kept to 1 KiB and the description as far
// as a page shows it, wrapped once, so that each frame of the selected trophy reads a line of each.
TEST_F(TrophyScreen, ATrophysMegabyteNameAndDescriptionCostEachFrameOnlyWhatShows)
{
	std::string name, description;
	while (name.size() < 1024 * 1024)
		name += "Kickflip ";
	while (description.size() < 1024 * 1024)
		description += "Land a kickflip ";
	files.folder.writeCached("Game-1.png", magickPng(57, "green"));
	Start("1^Skate City^120", {{"normal", "f|87|r|s|"}, {"normal", "f|86|r|s|5^" + name + "^" + description + "^30^x"}});
	kestra_tests::PaintingHost painting;
	KestraStateTrophy screen(&painting);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetTrophyCount(0) == 1; }));
	EXPECT_EQ(screen.GetTrophies(0)[0].name, name.substr(0, 1024));
	screen.HandleEvent(Touch(kestra::kTouchPressed, 100, 140));
	screen.HandleEvent(Touch(kestra::kTouchReleased, 100, 140));
	ASSERT_EQ(screen.GetSelectedTrophy(0), 0);

	const auto charactersRead = [&] {
		return painting.GetFont(3)->GetCharactersRead() + painting.GetFont(5)->GetCharactersRead();
	};
	screen.Paint();
	const unsigned long long before = charactersRead();
	const int frames = 20;
	for (int i = 0; i < frames; ++i)
	{
		painting.graphics.regions.clear();
		screen.Paint();
	}
	// The name measured and drawn, and the description's first line and its dots.
	EXPECT_LE(charactersRead() - before, frames * 3000ull);
	std::string shown;
	for (const kestra_tests::Region& r : painting.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 3)
			shown += kestra_tests::Shown({r});
	EXPECT_NE(shown.find("Landakickflip"), std::string::npos) << shown.substr(0, 200);
}

// With the largest lists, scrolled to rows 100 to 102 of the middle game (the first cut by the grid's top, the
// last by its bottom), each cell shows its own trophy's icon upright, found in an earned list of the reverse
// order, and the cell of the trophy not earned shows none.
TEST_F(TrophyScreen, DeepInTheLargestListsEachCellShowsItsOwnTrophysIcon)
{
	// Each shown cell's icon has a colour of its own and a white top-left quarter.
	const auto colour = [](int cell) {
		return kestra_tests::Rgb{48 + 16 * (cell - 400), 200 - 12 * (cell - 400), 96};
	};
	const auto colourName = [&](int cell) {
		const kestra_tests::Rgb c = colour(cell);
		return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
	};
	for (int cell = 400; cell < 412; ++cell)
		if (cell != kLockedCell)
			files.folder.writeCached("Trophy-" + std::to_string(trophyId(0, cell)) + ".png",
			                         magickPng(48, colourName(cell), "white"));
	StartWithTheLargestLists();
	kestra_tests::ScreenPaintingHost painting(gl);
	KestraStateTrophy screen(&painting);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetTrophies(0) != nullptr; }));
	ASSERT_EQ(screen.GetPageLines(0), 252);
	// (136 - 190) / 134 of the 74 * 250 pixels the grid scrolls.
	dragThumbTo(screen, 190);
	ASSERT_EQ(screen.GetGridOffset(0), -7455);
	// The shown cells' icons come first, as the last list arrives.
	ASSERT_TRUE(Pump(screen, [&] {
		return screen.GetTrophies(kCovers - 1) && screen.GetEarned(0)[kListed - 1 - 411].icon;
	}));

	const kestra_tests::Rgb background{0, 0, 0}, white{255, 255, 255};
	painting.PaintFrame(screen, background);
	const auto near = [](kestra_tests::Rgb a, kestra_tests::Rgb b) {
		return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
	};
	// The middle cover rests at the scale of the screen, 240 pixels right of its drawing space's origin: cell c
	// of row w has its icon's top left at (240 - 163 + 21 + 74c, 143 + 74w - 7455); the grid shows y 130 to 277.
	for (int cell = 400; cell < 412; ++cell)
	{
		const int x = 98 + 74 * (cell % 4), y = 143 + 74 * (cell / 4) - 7455;
		for (const int dy : {12, 36, 45})
			for (const int dx : {12, 36})
			{
				const bool shown = cell != kLockedCell && y + dy >= 130 && y + dy < 278;
				const kestra_tests::Rgb want = !shown ? background : dx < 24 && dy < 24 ? white : colour(cell);
				EXPECT_TRUE(near(gl.at(x + dx, y + dy), want))
				    << "cell " << cell << " at (" << x + dx << ", " << y + dy << ") shows "
				    << kestra_tests::Describe(gl.at(x + dx, y + dy)) << " for " << kestra_tests::Describe(want);
			}
	}
}

// Whatever the lists' length, a frame goes through the cells it shows: the grid's two rows at rest, the three a
// scroll leaves in view, not the 1,005 cells of the list.
TEST_F(TrophyScreen, AFrameOfTheLargestListsGoesThroughTheCellsItShowsOnly)
{
	StartWithTheLargestLists();
	kestra_tests::PaintingHost painting;
	KestraStateTrophy screen(&painting);
	ASSERT_TRUE(Pump(screen, [&] { return screen.GetTrophies(kCovers - 1) != nullptr; }));
	// A cell is a trophy's icon, its turning picture while it loads or the locked frame.
	const auto cellsAsked = [&] {
		painting.graphics.asked.clear();
		screen.Paint();
		int cells = 0;
		for (const kestra_tests::Region& r : painting.graphics.asked)
		{
			const int frame = kestra_tests::FrameSprite::FrameOf(r);
			cells += (r.w == 48 && r.h == 48) || frame == 258 || (frame >= 232 && frame < 240);
		}
		return cells;
	};
	EXPECT_EQ(cellsAsked(), 2 * 4) << "rows 0 and 1";
	dragThumbTo(screen, 190);
	ASSERT_EQ(screen.GetGridOffset(0), -7455);
	EXPECT_EQ(cellsAsked(), 3 * 4) << "rows 100 to 102";
}

TEST_F(TrophyScreen, LoadingGoesOnAfterAScreenPushedOverItCancelledItsRequest)
{
	files.folder.writeCached("Game-1.png", magickPng(57, "green"));
	// The first answer never comes: the screen over it cancels the request.
	Start("1^Skate City^120", {{"hang", ""},
	                           {"normal", "f|87|r|s|5^Name^Text^30^x"},
	                           {"normal", "f|86|r|s|5^Name^Text^30^x|7^N3^T3^50^z"}});
	KestraStateTrophy screen(&host);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 3; }));
	kestra_tests::CoverForAWhile(host, screen);
	ASSERT_TRUE(Pump(screen, [&] { return peer->RequestCount() >= 6; }));
	EXPECT_EQ(screen.GetTrophyCount(0), 2);
	EXPECT_EQ(Requests(), (std::vector<std::string>{"87 p1", "87 p1", "86 p1", "84 t5"}));
}

} // namespace
