// The equipment carousels in the real game, in the main menu and in the pause menu: each part turned to the
// front shows its own picture (its texture on the board, seen from above), its own name under the carousel and
// its ratings under the name. Each character on the main menu's carousel stands on a board wearing its own
// deck, trucks and wheels, and the deck chosen for it there is worn on the menu and ridden. Parts chosen in the
// pause menu mid-run are ridden when the run resumes: the board wears them and the skater jumps with their
// ratings.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The demo parts' colours: Tattoo Guy's decks in his order are Harbour, Plank, Sunrise, Comet; his trucks
// start with Rail King.
const int HARBOUR[3] = {40, 110, 200};
const int PLANK[3] = {150, 100, 50};
const int SUNRISE[3] = {240, 150, 40};
const int RAIL_KING[3] = {230, 200, 40};
//! Pivot, the loose trucks, which cost jump height and hang time.
const int PIVOT[3] = {210, 60, 60};
//! Tattoo Guy's wheels and Rock Girl's.
const int HARD_99[3] = {60, 200, 90};
const int GRIP_78[3] = {230, 90, 170};

//! A finger dragged leftwards across the carousel: it turns one part on.
const char* const SWIPE = "down 330 160\nwait 2\nmove 300 160\nwait 2\nmove 270 160\nwait 2\nmove 240 160\nwait 2\nup\n"
                          "wait 60\n";

//! Points of the part in front, in the middle of the carousel.
int frontPartIn(const std::string& png, const int (&rgb)[3])
{
	return countNear(png, 210, 148, 262, 158, rgb[0], rgb[1], rgb[2], 12);
}

struct TextArea
{
	int x0, y0, x1, y1;
};

//! The white ink of a text area, point by point.
std::vector<bool> ink(const std::string& png, TextArea a)
{
	return whiteAt(png, grid(a.x0, a.y0, a.x1, a.y1));
}

//! Where the main menu and the pause menu write the ratings of the part in front: the same field in both.
const TextArea MENU_RATINGS{5, 243, 475, 273}, PAUSE_RATINGS{5, 220, 475, 250};

//! How many lines of white ink the area holds: runs of rows with ink, parted by rows without.
int inkLines(const std::string& png, TextArea a)
{
	const std::vector<bool> points = whiteAt(png, grid(a.x0, a.y0, a.x1, a.y1, 1));
	const int width = a.x1 - a.x0;
	int lines = 0;
	bool inLine = false;
	for (int row = 0; row < a.y1 - a.y0; ++row)
	{
		const bool inked = std::any_of(points.begin() + row * width, points.begin() + (row + 1) * width, [](bool p) { return p; });
		lines += inked && !inLine ? 1 : 0;
		inLine = inked;
	}
	return lines;
}

//! How many points of the white ink written in area `a` of one picture and in area `b` of another differ, every
//! point compared, the second area taken at the best of the shifts of up to two pixels that the menus' clips
//! may set texts apart by.
int inkDifference(const std::string& first, TextArea a, const std::string& second, TextArea b)
{
	const int w = a.x1 - a.x0, h = a.y1 - a.y0, margin = 2, wide = w + 2 * margin;
	const std::vector<bool> one = whiteAt(first, grid(a.x0, a.y0, a.x1, a.y1, 1));
	const std::vector<bool> other = whiteAt(second, grid(b.x0 - margin, b.y0 - margin, b.x0 + w + margin, b.y0 + h + margin, 1));
	if (one.size() != size_t(w * h) || other.size() != size_t(wide * (h + 2 * margin)))
		return w * h;
	int best = w * h;
	for (int dy = 0; dy <= 2 * margin; ++dy)
		for (int dx = 0; dx <= 2 * margin; ++dx)
		{
			int differ = 0;
			for (int y = 0; y < h; ++y)
				for (int x = 0; x < w; ++x)
					differ += one[size_t(y * w + x)] != other[size_t((y + dy) * wide + x + dx)] ? 1 : 0;
			best = std::min(best, differ);
		}
	return best;
}

//! Two parts turned to the front one after the other: each of its own colour, each with a name and ratings,
//! the names and the ratings told apart.
void expectTwoParts(const std::string& first, const int (&firstColour)[3], const std::string& second,
                    const int (&secondColour)[3], TextArea name, TextArea ratings)
{
	const int points = int(grid(210, 148, 262, 158).size());
	EXPECT_GT(frontPartIn(first, firstColour), points / 2) << first;
	EXPECT_EQ(frontPartIn(first, secondColour), 0) << first;
	EXPECT_GT(frontPartIn(second, secondColour), points / 2) << second;
	EXPECT_EQ(frontPartIn(second, firstColour), 0) << second;
	for (const std::string* shot : {&first, &second})
	{
		EXPECT_GT(count(ink(*shot, name)), 10) << "a name in " << *shot;
		EXPECT_GT(count(ink(*shot, ratings)), 60) << "ratings in " << *shot;
	}
	EXPECT_NE(ink(first, name), ink(second, name)) << "each part its own name";
	EXPECT_NE(ink(first, ratings), ink(second, ratings)) << "each part its own ratings";
}
//! An ollie on L where the skater stands, a shot every frame from its take-off (the boards' hang times differ by
//! about a frame): `tag` names them.
std::string ollie(const DemoDataGame& game, const std::string& tag, std::vector<std::string>& shots)
{
	std::string script = "shot " + game.path(tag + "-stand.png") + "\nkeydown l\nwait 3\nkeyup l\n";
	for (int i = 0; i < 32; ++i)
	{
		shots.push_back(game.path(tag + "-air" + std::to_string(i) + ".png"));
		script += "wait 1\nshot " + shots.back() + "\n";
	}
	return script + "wait 30\n";
}

//! The highest the skater's top reaches over the shots (the smallest row), and in how many of them it is
//! off the ground (above its standing row).
std::pair<int, int> flight(const std::string& standing, const std::vector<std::string>& shots)
{
	const int stand = skaterTop(standing);
	int highest = stand, airborne = 0;
	for (const std::string& shot : shots)
	{
		const int top = skaterTop(shot);
		if (top >= 0 && top < highest)
			highest = top;
		airborne += top >= 0 && top < stand - 4 ? 1 : 0;
	}
	return {highest, airborne};
}

//! The points of the deck's tail, behind the skater's feet, in a colour.
int tail(const std::string& png, const int (&rgb)[3])
{
	return countNear(png, 225, 214, 256, 234, rgb[0], rgb[1], rgb[2], 16);
}

//! The board under a character of the main menu's carousel, seen from the front: its deck's edge, and under it
//! the trucks and the wheels.
struct MenuBoard
{
	ScreenshotArea deck, under;
};
//! The board of the character in front (Tattoo Guy, first), and of the one right of it (Rock Girl).
const MenuBoard FRONT_BOARD{{212, 150, 56, 7}, {212, 157, 56, 6}}, RIGHT_BOARD{{280, 150, 56, 7}, {280, 157, 56, 6}};

int partsIn(const std::string& png, const ScreenshotArea& area, const int (&rgb)[3])
{
	return pixelsNear(png, area, rgb[0], rgb[1], rgb[2], 12);
}
} // namespace

// Every character's board on the main menu wears its own parts, each kind of part in its own place, and a deck
// chosen for a character replaces the one its board wore, on the menu and on the board ridden.
TEST(PartCarouselsRun, TheMenusBoardsWearTheirCharactersPartsAndTheDeckChosenIsWornAndRidden)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script =
		"wait 200\n"
		"tap 240 118         # free ride\n"
		"wait 30\n"
		"shot " + game.path("own-parts.png") + "\n"
		"tap 240 288         # the character's decks: Harbour, turned on past Plank to Sunrise\n"
		"wait 30\n" + SWIPE + SWIPE +
		"shot " + game.path("sunrise-chosen.png") + "\n"
		"tap 80 288          # back to the character\n"
		"wait 30\n"
		"shot " + game.path("sunrise-worn.png") + "\n"
		"tap 400 288         # start\n"
		"wait 270\n"
		"shot " + game.path("sunrise-ridden.png") + "\n"
		"quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("boards.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	for (const char* shot : {"own-parts.png", "sunrise-chosen.png", "sunrise-worn.png", "sunrise-ridden.png"})
		ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path(shot))) << shot << "\n" << game.log();

	// Tattoo Guy's favourites, Harbour, Rail King and Hard 99; Rock Girl's, Sunrise and Grip 78.
	const std::string own = game.path("own-parts.png");
	EXPECT_GT(partsIn(own, FRONT_BOARD.deck, HARBOUR), 60) << "Harbour's edge";
	EXPECT_EQ(partsIn(own, FRONT_BOARD.deck, SUNRISE), 0);
	EXPECT_GT(partsIn(own, FRONT_BOARD.under, RAIL_KING), 15) << "Rail King's trucks";
	EXPECT_GT(partsIn(own, FRONT_BOARD.under, HARD_99), 40) << "Hard 99's wheels";
	EXPECT_GT(partsIn(own, RIGHT_BOARD.deck, SUNRISE), 60) << "Rock Girl's Sunrise";
	EXPECT_EQ(partsIn(own, RIGHT_BOARD.deck, HARBOUR), 0);
	EXPECT_GT(partsIn(own, RIGHT_BOARD.under, GRIP_78), 40) << "Rock Girl's Grip 78";

	// Sunrise chosen for him: his board wears it in Harbour's place, his trucks and wheels as they were.
	const int points = int(grid(210, 148, 262, 158).size());
	ASSERT_GT(frontPartIn(game.path("sunrise-chosen.png"), SUNRISE), points / 2) << "Sunrise in front of the decks";
	const std::string worn = game.path("sunrise-worn.png");
	EXPECT_GT(partsIn(worn, FRONT_BOARD.deck, SUNRISE), 60) << "Sunrise's edge";
	EXPECT_EQ(partsIn(worn, FRONT_BOARD.deck, HARBOUR), 0);
	EXPECT_GT(partsIn(worn, FRONT_BOARD.under, RAIL_KING), 15);
	EXPECT_GT(partsIn(worn, FRONT_BOARD.under, HARD_99), 40);
	// And ridden: Sunrise's tail behind his feet.
	EXPECT_GT(tail(game.path("sunrise-ridden.png"), SUNRISE), 10) << "Sunrise's tail";
	EXPECT_EQ(tail(game.path("sunrise-ridden.png"), HARBOUR), 0);
}

TEST(PartCarouselsRun, EachPartShowsItsPictureNameAndRatingsAndPartsChosenMidRunAreRidden)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::vector<std::string> before, after;
	const std::string script =
		"wait 200\n"
		"tap 240 118         # free ride\n"
		"wait 10\n"
		"tap 240 288         # the character's decks\n"
		"wait 30\n"
		"shot " + game.path("menu-deck1.png") + "\n" + SWIPE +
		"shot " + game.path("menu-deck2.png") + "\n"
		"tap 400 288         # trucks\n"
		"wait 30\n"
		"shot " + game.path("menu-trucks.png") + "\n"
		"tap 400 288         # wheels\n"
		"wait 10\n"
		"tap 400 288         # back to the character, then start\n"
		"wait 10\n"
		"tap 400 288\n"
		"wait 270\n" +
		ollie(game, "before", before) +
		"down 456 24\nwait 3\nup\nwait 30      # the HUD's pause button\n"
		"tap 240 181         # statistics\n"
		"wait 30\n"
		"shot " + game.path("stats-before.png") + "\n"
		"tap 240 291         # back\n"
		"wait 10\n"
		"tap 240 135         # equipment\n"
		"wait 30\n"
		"shot " + game.path("pause-deck1.png") + "\n" + SWIPE +
		"shot " + game.path("pause-deck2.png") + "\n"
		"tap 240 36          # trucks: Rail King, turned on past Steel to Pivot\n"
		"wait 30\n" + SWIPE + SWIPE +
		"shot " + game.path("pause-trucks.png") + "\n"
		"tap 395 271         # back: the choice is kept\n"
		"wait 30\n"
		"tap 240 181         # statistics\n"
		"wait 30\n"
		"shot " + game.path("stats-after.png") + "\n"
		"tap 240 291         # back\n"
		"wait 10\n"
		"tap 240 46          # resume\n"
		"wait 30\n" +
		ollie(game, "after", after) +
		"quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("parts.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	for (const char* shot : {"menu-deck1.png", "menu-deck2.png", "menu-trucks.png", "pause-deck1.png", "pause-deck2.png"})
		ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path(shot))) << shot << "\n" << game.log();

	// The main menu: Harbour, his favourite, in front; the finger turns Plank there.
	expectTwoParts(game.path("menu-deck1.png"), HARBOUR, game.path("menu-deck2.png"), PLANK, {90, 218, 390, 244},
	               MENU_RATINGS);
	EXPECT_GT(countNear(game.path("menu-trucks.png"), 200, 155, 250, 170, RAIL_KING[0], RAIL_KING[1], RAIL_KING[2], 12), 20)
		<< "the trucks on the board turned over";
	// The pause menu of the run started with Plank: Plank in front, then Sunrise; then Pivot's trucks.
	expectTwoParts(game.path("pause-deck1.png"), PLANK, game.path("pause-deck2.png"), SUNRISE, {20, 196, 460, 218},
	               PAUSE_RATINGS);
	EXPECT_GT(countNear(game.path("pause-trucks.png"), 200, 140, 280, 170, PIVOT[0], PIVOT[1], PIVOT[2], 20), 20)
		<< "Pivot's trucks in front";
	// Both menus write a part's eight ratings alike, under one set of names, in two lines of four where no
	// rating is cut from its number: Plank's, in front in both, read the same point by point.
	const std::vector<bool> menuRatings = ink(game.path("menu-deck2.png"), MENU_RATINGS);
	EXPECT_GT(count(menuRatings), 60);
	EXPECT_LT(inkDifference(game.path("menu-deck2.png"), MENU_RATINGS, game.path("pause-deck1.png"), PAUSE_RATINGS),
	          count(menuRatings) / 20)
		<< "Plank's ratings, the same in the main menu and in the pause menu";
	EXPECT_EQ(inkLines(game.path("menu-deck2.png"), MENU_RATINGS), 2) << "two lines of ratings";

	// Resumed, the skater rides the board it was given: Sunrise's tail behind its feet where Plank's was; the
	// record saved with Sunrise (third of the character's decks) and Pivot (third of its trucks).
	EXPECT_GT(tail(game.path("before-stand.png"), PLANK), 10) << "Plank's tail";
	EXPECT_EQ(tail(game.path("before-stand.png"), SUNRISE), 0);
	const int sunrise = tail(game.path("after-stand.png"), SUNRISE), plank = tail(game.path("after-stand.png"), PLANK);
	EXPECT_GT(sunrise, 10) << "Sunrise's tail";
	EXPECT_GT(sunrise, 2 * plank) << "mostly Sunrise's";
	const std::string record = bytesOf(game.path("tatooguy.sav"));
	ASSERT_EQ(record.size(), 492u);
	EXPECT_EQ(record[420], 2) << "the deck chosen";
	EXPECT_EQ(record[424], 2) << "the trucks chosen";
	// Sunrise and Pivot take three stars of jump height and of hang time away, where Plank and Rail King took
	// none: the sums fall from 7 to 4 of the range's 8, and the same ollie rises less high and comes down sooner.
	const std::pair<int, int> high = flight(game.path("before-stand.png"), before),
	                          low = flight(game.path("after-stand.png"), after);
	EXPECT_GT(high.second, 0) << "the first ollie left the ground";
	EXPECT_GT(low.second, 0) << "the second too";
	EXPECT_GE(low.first, high.first + 6) << "lower: its top reached rows " << low.first << " and " << high.first;
	EXPECT_LT(low.second, high.second) << "shorter";

	// The statistics before and after: with Plank, Rail King and Hard 99 the first full row is the trick's (his own
	// eight), the jump's has seven stars; with Sunrise and Pivot the jump and hang time rows fall to four and the
	// trick's stays the first full one. The sum's words change with them.
	const int MARKER[3] = {60, 220, 240};
	auto markerAtRow = [&](const std::string& png, int row) {
		return countNear(png, 150, 20 + 30 * row, 156, 36 + 30 * row, MARKER[0], MARKER[1], MARKER[2], 20);
	};
	const int STAR_OWN[3] = {250, 210, 40};
	auto starsAtRow = [&](const std::string& png, int row) {
		int stars = 0;
		for (int c = 0; c < 8; ++c)
			stars += countNear(png, 164 + 20 * c, 24 + 30 * row, 172 + 20 * c, 32 + 30 * row, STAR_OWN[0], STAR_OWN[1], STAR_OWN[2], 20) == 16;
		return stars;
	};
	for (const char* shot : {"stats-before.png", "stats-after.png"})
	{
		EXPECT_GT(markerAtRow(game.path(shot), 3), 5) << "the trick's row marked in " << shot;
		EXPECT_EQ(markerAtRow(game.path(shot), 0), 0) << shot;
	}
	EXPECT_EQ(starsAtRow(game.path("stats-before.png"), 0), 7) << "his own seven jump stars";
	EXPECT_EQ(starsAtRow(game.path("stats-after.png"), 0), 4) << "three taken away";
	const std::vector<bool> sumBefore = whiteAt(game.path("stats-before.png"), grid(160, 250, 470, 272)),
	                        sumAfter = whiteAt(game.path("stats-after.png"), grid(160, 250, 470, 272));
	EXPECT_GT(count(sumBefore), 20) << "the sum under the rows";
	EXPECT_GT(count(sumAfter), 20);
	EXPECT_NE(sumBefore, sumAfter) << "its words changed";
}
