// ScreenChecks: what the whole-program tests look for in the game's screenshots (text ink, colours counted
// over a rectangle, the skater's feet),
// and the input script's way from the title screen into a free ride.
#ifndef TESTS_SCREEN_CHECKS_H
#define TESTS_SCREEN_CHECKS_H

#include "ScreenshotPixels.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

//! From the title screen into a free ride of the first character, past the load and the skater's intro.
const char* const TO_A_FREE_RIDE = "wait 200\n"
                                   "tap 240 118         # free ride\n"
                                   "wait 10\n"
                                   "tap 400 288         # start\n"
                                   "wait 270            # the load and the skater's intro\n";

//! The first lesson's skater, pushed off into the run-out across the street, stops there turned along it; from there
//! the stick turns it round to face east and rides it on, leaning left, for the run-out's end a second away.
const std::string TOWARDS_THE_STREETS_END = "wait 300            # stopped by the run-out\n"
                                            "down 90 230\nwait 1\nmove 130 230\nwait 133\nmove 90 190\nwait 45\n"
                                            "move 50 230\nwait 10\nmove 90 190\n";
//! On past the run-out's end onto the sun deck north of the deck's platform, out of the street, where the question
//! whether to leave the tutorial comes up.
const std::string RIDE_OUT_OF_THE_STREET = TOWARDS_THE_STREETS_END + "wait 100\nup\nwait 10\n";

//! A first career run's way out of the tutorial: past the dialogue to the first lesson, out of the street as above,
//! and "Leave" answers the question that comes up.
const std::string LEAVE_THE_TUTORIAL = "wait 300\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\n" +
                                       RIDE_OUT_OF_THE_STREET + "down 200 196\nwait 3\nup\n";

//! The cheat gate: four places tapped in this order (over the score, twice down the right edge, under the middle),
//! each where no button of the HUD lies and the stick does not float to.
const int CHEAT_GATE_TAPS[4][2] = {{20, 20}, {460, 114}, {460, 198}, {285, 300}};
//! The gate's taps a few frames apart, and the keys typed after it, each let go a few frames after the last: a
//! cheat's sequence.
inline std::string cheatSequence(std::initializer_list<const char*> keys)
{
	std::string script;
	for (const auto& tap : CHEAT_GATE_TAPS)
		script += "tap " + std::to_string(tap[0]) + " " + std::to_string(tap[1]) + "\nwait 4\n";
	script += "wait 2\n";
	for (const char* key : keys)
		script += std::string("key ") + key + "\nwait 4\n";
	return script;
}

//! The trousers of the first two characters of the character screen (each character dresses in its own
//! colours), as the chase camera shows them.
const int FIRST_SKATER[3] = {50, 60, 110};
const int SECOND_SKATER[3] = {120, 20, 40};

//! Points on a grid over a rectangle of the landscape screen, every `step` pixels.
inline std::vector<std::pair<int, int>> grid(int x0, int y0, int x1, int y1, int step = 2)
{
	std::vector<std::pair<int, int>> points;
	for (int y = y0; y < y1; y += step)
		for (int x = x0; x < x1; x += step)
			points.push_back({x, y});
	return points;
}

//! Which points are near white (text).
inline std::vector<bool> whiteAt(const std::string& png, const std::vector<std::pair<int, int>>& points)
{
	std::vector<bool> white;
	for (const ScreenshotPixel& p : screenshotPixels(png, points))
		white.push_back(p.near(255, 255, 255, 60));
	return white;
}

//! How many points of a grid over the rectangle (every 2 pixels) are within `tolerance` of the colour in
//! each channel.
inline int countNear(const std::string& png, int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 50)
{
	int n = 0;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(x0, y0, x1, y1)))
		n += p.near(r, g, b, tolerance) ? 1 : 0;
	return n;
}
//! How many pixels of the area (every one) are within `tolerance` of the colour in each channel; -1 when the
//! picture cannot be read, so that neither "none" nor "some" holds then.
inline int pixelsNear(const std::string& png, const ScreenshotArea& a, int r, int g, int b, int tolerance)
{
	const std::vector<ScreenshotPixel> pixels = screenshotArea(png, a.x, a.y, a.width, a.height);
	if (pixels.empty())
		return -1;
	int n = 0;
	for (const ScreenshotPixel& p : pixels)
		n += p.near(r, g, b, tolerance) ? 1 : 0;
	return n;
}
inline int white(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 255, 255, 255); }
//! The demo HUD's yellow (titles, the challenge list's levels).
inline int yellow(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 255, 220, 60); }
//! The demo HUD's green (the trick list's key hints).
inline int green(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 80, 230, 80); }
//! Where a tap lands on the first line of the trick list; its lines are 20 pixels apart.
const int TRICK_LINE_X = 390, TRICK_LINE_Y = 104;

//! The pop-up of an earned reward or trophy, at the bottom between the stick and the B button: its yellow
//! heading, and the white line under it that names what was earned.
inline int popUpHeading(const std::string& png) { return yellow(png, 140, 240, 334, 262); }
inline int popUpLine(const std::string& png) { return white(png, 140, 266, 334, 288); }

//! The online screens' yes-or-no questions: the inside of their yes and no buttons (within the buttons' white
//! frames), where their marks are drawn.
const ScreenshotArea YES_MARK{280, 186, 55, 37}, NO_MARK{145, 186, 55, 37};

inline int count(const std::vector<bool>& flags)
{
	int n = 0;
	for (bool f : flags)
		n += f ? 1 : 0;
	return n;
}

//! The share of the text pixels (near white) of two areas of a picture, each in the same place of its area, that
//! both areas hold: 1 when they show the same text, well under 1 when they show another.
inline double sameText(const std::string& png, const ScreenshotArea& a, const ScreenshotArea& b)
{
	const std::vector<std::vector<ScreenshotPixel>> pixels = screenshotAreas(png, {a, b});
	if (pixels[0].empty() || pixels[0].size() != pixels[1].size())
		return 0;
	int both = 0, either = 0;
	for (size_t i = 0; i < pixels[0].size(); ++i)
	{
		const bool inA = pixels[0][i].near(255, 255, 255, 60), inB = pixels[1][i].near(255, 255, 255, 60);
		both += inA && inB;
		either += inA || inB;
	}
	return either > 0 ? double(both) / either : 0;
}

//! What a test expects of an area of a screenshot: at least `fewest` and at most `most` of its pixels within
//! `tolerance` of the colour in each channel.
struct AreaExpectation
{
	std::string what;
	ScreenshotArea area;
	int r, g, b, tolerance;
	int fewest = 1;
	int most = 480 * 320;
};

//! The expectations a screenshot does not meet, a line each with the count found; empty when it meets them all.
//! The screenshot is read once for all of them.
inline std::string unmetExpectations(const std::string& png, const std::vector<AreaExpectation>& expected)
{
	std::vector<ScreenshotArea> areas;
	for (const AreaExpectation& e : expected)
		areas.push_back(e.area);
	const std::vector<std::vector<ScreenshotPixel>> pixels = screenshotAreas(png, areas);
	std::string unmet;
	for (size_t i = 0; i < expected.size(); ++i)
	{
		const AreaExpectation& e = expected[i];
		int n = 0;
		for (const ScreenshotPixel& p : pixels[i])
			n += p.near(e.r, e.g, e.b, e.tolerance) ? 1 : 0;
		if (pixels[i].empty() || n < e.fewest || n > e.most)
			unmet += e.what + ": " + (pixels[i].empty() ? "unreadable" : std::to_string(n) + " pixels") + "\n";
	}
	return unmet;
}

//! The light corner of one of the online sandbox's pictures (near white) in the area: at least `fewest` pixels.
inline AreaExpectation lightCorner(const std::string& what, const ScreenshotArea& area, int fewest)
{
	return {what, area, 250, 250, 250, 20, fewest};
}

//! The online sandbox's pictures: the avatar dN (64 x 64 pixels), a game's icon (57 x 57, number 5 x its product
//! id + 1) and a trophy's (48 x 48, number 3 x its id). Drawn `size` pixels wide from (left, top), such a picture
//! holds ((70 N + 120) mod 256, 160, 160) at its picture point (40, 40), off its light corner: some pixels of the
//! 5 x 5 around that point show it (a picture drawn small lands there within a pixel or two; the colours of other
//! numbers differ by 70 in red).
inline AreaExpectation sandboxPicture(const std::string& what, int left, int top, int size, int number, int side = 64)
{
	const int x = left + 40 * size / side, y = top + 40 * size / side;
	return {what, {x - 2, y - 2, 5, 5}, (70 * number + 120) % 256, 160, 160, 12};
}

//! alice's trophies screen of the sandbox's first game: the game's icon on its cover, and in the grid the icons of
//! the trophies she earned there (the first, third and sixth) where the fourth, not earned, is locked.
inline std::vector<AreaExpectation> trophiesScreenPictures()
{
	return {lightCorner("the game's icon", {88, 33, 12, 12}, 101),
	        lightCorner("the first trophy's icon", {100, 146, 12, 12}, 101),
	        lightCorner("the third trophy's icon", {249, 146, 12, 12}, 101),
	        lightCorner("the sixth trophy's icon", {175, 220, 12, 12}, 101),
	        {"the fourth trophy locked", {325, 146, 12, 12}, 250, 250, 250, 20, 0, 0}};
}

//! alice's avatar pages: her own avatar, d1001, in the preview, and ten avatars with their light corners.
inline std::vector<AreaExpectation> avatarPagesPictures()
{
	std::vector<AreaExpectation> expected = {sandboxPicture("alice's avatar in the preview", 28, 18, 53, 1001)};
	for (int cell = 0; cell < 10; ++cell)
		expected.push_back(
		    lightCorner("cell " + std::to_string(cell), {62 + 76 * (cell / 2), 103 + 66 * (cell % 2), 8, 8}, 51));
	return expected;
}

//! The topmost row of the colour on the picture's middle column; -1 when it is not there.
inline int topOnTheMiddleColumn(const std::string& png, const int (&colour)[3])
{
	std::vector<std::pair<int, int>> column;
	for (int y = 0; y < 320; ++y)
		column.push_back({240, y});
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, column);
	for (size_t y = 0; y < pixels.size(); ++y)
		if (pixels[y].near(colour[0], colour[1], colour[2], 24))
			return int(y);
	return -1;
}

//! The first character's skin and shirt, as the chase camera shows them.
const int FIRST_SKATER_SKIN[3] = {230, 190, 150};
const int FIRST_SKATER_SHIRT[3] = {200, 40, 40};

//! The first character's topmost row on the middle column: its head, or its shirt where a trick's pose hides the
//! head behind the board; -1 when neither is there.
inline int skaterTop(const std::string& png)
{
	const int head = topOnTheMiddleColumn(png, FIRST_SKATER_SKIN), shirt = topOnTheMiddleColumn(png, FIRST_SKATER_SHIRT);
	return head < 0 ? shirt : (shirt < 0 ? head : std::min(head, shirt));
}

//! The lowest row of the skater's trousers (`skater`) on the picture's middle column, where the chase camera
//! keeps the skater; -1 when none is there.
inline int skaterFeet(const std::string& png, const int (&skater)[3])
{
	std::vector<std::pair<int, int>> column;
	for (int y = 0; y < 320; ++y)
		column.push_back({240, y});
	int feet = -1;
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, column);
	for (size_t y = 0; y < pixels.size(); ++y)
		if (pixels[y].near(skater[0], skater[1], skater[2], 24))
			feet = int(y);
	return feet;
}

#endif
