// A free ride of the real game in the street's west lane, which the HUD map's street spot puts the skater at
// the head of: the star a little way up it is picked up with a white flash and, the skater standing by it, picked
// up again as soon as it comes back; the barrier north of the flush rail lifts its arm as the skater rides up to
// it; the rail standing beyond it steps a skater who rolls onto it without B off beside it. Then the cheat gate
// is opened twice: the debug replay's cheat lets the HUD's A and B buttons stop the recording and play it back
// (the run's start shows again), and "Unlock All" completes the career, its trophies (which pop up) and its
// characters.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! Input script commands at frames counted from a point of the script, written with the waits between them.
class Timeline
{
public:
	void at(int frame, const std::string& command) { m_commands.emplace(frame, command); }
	void shot(int frame, const std::string& file) { at(frame, "shot " + file); }
	//! A touch at (x, y) held for `frames`: one for the cheat gate, three for a button of the HUD (which answers
	//! the touch's release).
	void tap(int frame, int x, int y, int frames = 1)
	{
		at(frame, "down " + std::to_string(x) + " " + std::to_string(y));
		at(frame + frames, "up");
	}
	void key(int frame, const std::string& name)
	{
		at(frame, "keydown " + name);
		at(frame + 1, "keyup " + name);
	}
	//! The stick held from its centre and moved `dy` up (negative) or down, from `frame` for `frames`.
	void stick(int frame, int dy, int frames)
	{
		at(frame, "down 90 230");
		at(frame + 1, "move 90 " + std::to_string(230 + dy));
		at(frame + frames, "up");
	}
	//! The cheat gate's taps from `frame`; the gate is open from the returned frame on.
	int openGate(int frame)
	{
		for (const auto& corner : CHEAT_GATE_TAPS)
		{
			tap(frame, corner[0], corner[1]);
			frame += 5;
		}
		return frame + 2;
	}
	std::string script() const
	{
		std::string text;
		int now = 0;
		for (const auto& command : m_commands)
		{
			if (command.first > now)
				text += "wait " + std::to_string(command.first - now) + "\n";
			now = command.first;
			text += command.second + "\n";
		}
		return text;
	}

private:
	std::multimap<int, std::string> m_commands;
};

// The HUD map's button and its street spot.
const int MAP_BUTTON[2] = {416, 24}, STREET_SPOT[2] = {135, 222};
// The HUD's A and B buttons.
const int A_BUTTON[2] = {438, 278}, B_BUTTON[2] = {368, 278};
// The star (gold, right of the skater where the chase camera shows it) and the barrier's arm (turquoise).
const int STAR[3] = {255, 210, 0}, ARM[3] = {20, 200, 170};
const int METAL[3] = {90, 90, 200};
//! The free ride's respawn time of a picked-up star, 5000 ms, in frames of 33 ms.
const int STAR_RESPAWN_FRAMES = (5000 + 32) / 33;

//! Most of the middle of the picture white: the flash of a pickup.
bool flash(const std::string& png)
{
	const int points = int(grid(100, 100, 380, 300).size());
	return countNear(png, 100, 100, 380, 300, 255, 255, 255, 20) > points * 9 / 10;
}

//! The points of the star right of the skater.
int star(const std::string& png)
{
	return countNear(png, 240, 140, 300, 190, STAR[0], STAR[1], STAR[2], 20);
}

//! The share of points of the park's middle band (under the HUD's labels, over its controls) two pictures
//! agree on.
double sameView(const std::string& a, const std::string& b)
{
	const std::vector<std::pair<int, int>> points = grid(0, 80, 480, 180, 8);
	const std::vector<ScreenshotPixel> first = screenshotPixels(a, points), second = screenshotPixels(b, points);
	if (first.empty() || first.size() != second.size())
		return 0;
	int same = 0;
	for (size_t i = 0; i < first.size(); ++i)
		same += first[i].near(second[i].r, second[i].g, second[i].b, 16) ? 1 : 0;
	return double(same) / double(first.size());
}


} // namespace

TEST(FreeRideLaneRun, PickupBarrierAndRailInTheLaneThenTheReplayAndUnlockCheats)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string folder = game.scratch("shots");
	auto file = [&](const std::string& name) { return folder + "/" + name + ".png"; };

	Timeline road;
	road.shot(0, file("start"));
	road.tap(0, MAP_BUTTON[0], MAP_BUTTON[1], 3);
	road.tap(23, STREET_SPOT[0], STREET_SPOT[1], 3);
	// P: at the lane's head, a short push, then the brake, which stops the skater beside the star.
	const int P = 116;
	road.shot(P, file("star-ahead"));
	road.stick(P, -40, 6);
	road.stick(P + 26, 40, 41);
	for (int f = P + 20; f <= P + 34; ++f)
		road.shot(f, file("pickup" + std::to_string(f - P)));
	for (int f : {P + 60, P + 100, P + 140})
		road.shot(f, file("gone" + std::to_string(f - P)));
	for (int f = P + 170; f <= P + 190; ++f)
		road.shot(f, file("back" + std::to_string(f - P)));
	// N: pushed on north, up to the barrier and onto the rail, then braked; V prints where the skater stands.
	const int N = P + 230;
	road.stick(N, -40, 6);
	road.shot(N + 48, file("barrier-down"));
	road.shot(N + 74, file("barrier-up"));
	road.stick(N + 82, 40, 61);
	road.key(N + 153, "v");
	road.shot(N + 153, file("beside"));
	// D: the debug replay's cheat (down, down, up, up), the brake held against the push of its ups; then A stops
	// the recording and B plays it back, from the run's start, until B again.
	const int D = N + 160;
	int keys = road.openGate(D);
	for (const char* name : {"s", "s"})
	{
		road.key(keys, name);
		keys += 5;
	}
	road.key(keys, "w");
	road.key(keys + 2, "w");
	road.stick(keys + 3, 40, 31);
	road.shot(keys + 8, file("alert-replay"));
	// Once the alert has gone:
	road.shot(D + 128, file("before-replay"));
	road.tap(D + 130, A_BUTTON[0], A_BUTTON[1], 3);
	road.tap(D + 143, B_BUTTON[0], B_BUTTON[1], 2);
	road.shot(D + 155, file("replay"));
	road.shot(D + 175, file("replay-later"));
	road.tap(D + 185, B_BUTTON[0], B_BUTTON[1], 2);
	road.shot(D + 207, file("after-replay"));
	// U: "Unlock All" (left, right, left, right).
	const int U = D + 215;
	keys = road.openGate(U);
	for (const char* name : {"a", "d", "a", "d"})
	{
		road.key(keys, name);
		keys += 5;
	}
	road.shot(keys + 12, file("trophy"));
	road.at(keys + 40, "quit");

	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("lane.txt", std::string(TO_A_FREE_RIDE) + road.script())));
	EXPECT_EQ(0, game.wait(300)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(std::string::npos, log.find("screenshot " + file("trophy"))) << log;

	// The star ahead, picked up with a flash as the skater rides by it; a while after it has gone, the skater
	// standing by it, it comes back and is picked up again, with its flash, when its time is up.
	EXPECT_GT(star(file("star-ahead")), 20) << "the star right of the skater";
	int firstFlash = -1, secondFlash = -1;
	for (int f = 20; f <= 34 && firstFlash < 0; ++f)
		if (flash(file("pickup" + std::to_string(f))))
			firstFlash = f;
	ASSERT_GT(firstFlash, 20) << "the star is picked up, with a flash, as the skater reaches it";
	EXPECT_GT(star(file("pickup" + std::to_string(firstFlash - 1))), 20) << "the star up to then";
	for (int f : {60, 100, 140})
	{
		EXPECT_EQ(star(file("gone" + std::to_string(f))), 0) << "the star taken, at " << f;
		EXPECT_FALSE(flash(file("gone" + std::to_string(f)))) << "no flash at " << f;
	}
	for (int f = 170; f <= 190 && secondFlash < 0; ++f)
		if (flash(file("back" + std::to_string(f))))
			secondFlash = f;
	EXPECT_EQ(secondFlash, firstFlash + STAR_RESPAWN_FRAMES) << "the star back when its time is up";

	// The barrier's arm across the lane at the height of the skater's waist while the skater rides up to it,
	// lifted over its head once the skater is in its box.
	EXPECT_GT(countNear(file("barrier-down"), 150, 120, 330, 170, ARM[0], ARM[1], ARM[2], 30), 5) << "the arm down";
	EXPECT_EQ(countNear(file("barrier-down"), 0, 0, 480, 100, ARM[0], ARM[1], ARM[2], 30), 0) << "nothing lifted";
	EXPECT_GT(countNear(file("barrier-up"), 0, 0, 480, 60, ARM[0], ARM[1], ARM[2], 30), 50) << "the arm lifted";

	// Rolled onto the rail without B, the skater is stepped off it to the right (the lane runs north at x =
	// -1600), and rides on beside it: the rail runs along the skater's left.
	std::smatch stand;
	ASSERT_TRUE(std::regex_search(log, stand, std::regex("\\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\\), yaw = ")))
		<< log;
	EXPECT_DOUBLE_EQ(std::stod(stand[1]), -1500.0) << stand[0];
	EXPECT_GT(std::stod(stand[2]), 1350.0) << "past the rail's south end";
	EXPECT_GT(countNear(file("beside"), 0, 220, 200, 320, METAL[0], METAL[1], METAL[2], 20), 30) << "the rail, left";
	EXPECT_EQ(countNear(file("beside"), 220, 250, 260, 320, METAL[0], METAL[1], METAL[2], 20), 0)
		<< "and none under the skater";

	// The debug replay: its alert; A and B play the run back from its start, which shows again; B again ends it.
	EXPECT_GT(countNear(file("alert-replay"), 40, 128, 440, 180, 255, 120, 60, 60), 20) << "the cheat's alert";
	EXPECT_LT(sameView(file("before-replay"), file("start")), 0.7) << "the lane is not the start";
	EXPECT_GT(sameView(file("replay"), file("start")), 0.9) << "the playback shows the run's start";
	EXPECT_GT(sameView(file("replay-later"), file("start")), 0.9);
	EXPECT_GT(sameView(file("after-replay"), file("before-replay")), 0.8) << "back where the playback began";

	// "Unlock All": the trophies it unlocks pop up at the bottom, their heading in yellow; the character's record
	// holds every challenge completed, the intro and the outro shown; the profile every trophy and both generic
	// characters unlocked. A free ride completes none of that.
	EXPECT_GT(yellow(file("trophy"), 140, 240, 334, 262), 50) << "a trophy's pop-up";
	const std::string record = bytesOf(game.path("tatooguy.sav")), profile = bytesOf(game.path("gameprofile.sav"));
	ASSERT_EQ(record.size(), 492u);
	ASSERT_EQ(profile.size(), 500u);
	std::vector<int> completed, all;
	for (int id = 1; id <= 45; ++id)
	{
		all.push_back(id);
		if (record[433 + id] != 0)
			completed.push_back(id);
	}
	EXPECT_EQ(completed, all) << "every challenge completed";
	EXPECT_NE(record[479], 0) << "the intro shown";
	EXPECT_NE(record[480], 0) << "the outro shown";
	EXPECT_EQ(profile.substr(416, 20), std::string(20, '\1')) << "every trophy unlocked";
	EXPECT_EQ(int32At(profile, 484), 2) << "Ryan unlocked";
	EXPECT_EQ(int32At(profile, 492), 2) << "Jenny unlocked";
	EXPECT_EQ(troubleLines(withoutAccelerometer(log)), "");
}
