// CareerGivers: a career run's ways from the start point to the challenge givers, the touches of their lists and
// of the HUD, and which giver offers each challenge in which row: what an input script plays to start a challenge.
#ifndef TESTS_CAREER_GIVERS_H
#define TESTS_CAREER_GIVERS_H

#include "ScreenChecks.h"

#include <string>

//! The game started straight in the park, headless.
const std::string CAREER_ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";

//! A held touch on a button of the HUD (its buttons answer the touch's release).
inline std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\n";
}

//! A first run that leaves the tutorial through its question: the skater then has its tutorial seen, and a
//! later run starts at the start point ready to ride.
inline std::string leaveTheTutorial()
{
	return std::string(LEAVE_THE_TUTORIAL) + "wait 30\nquit\n";
}

// Touches of the HUD: the stick held from its centre and pushed up; A and B thumbed by finger 1.
const std::string STICK_UP = "down 90 230\nwait 1\nmove 90 190\n";
const std::string STICK_DOWN = "down 90 230\nwait 1\nmove 90 270\n";
const std::string A_TAP = "down 438 278 1\nwait 3\nup 1\n";
const std::string B_TAP = "down 368 278 1\nwait 2\nup 1\n";
//! The giver's list: its first row, the rows 44 pixels apart, its Back button; the description's start button.
const int FIRST_ROW_X = 185, FIRST_ROW_Y = 74, ROW_STEP = 44, BACK_X = 380, BACK_Y = 237, START_X = 120, START_Y = 232;

//! From the start, pushed off straight ahead into the first giver's zone.
const std::string TO_THE_FIRST_GIVER = "wait 240\n" + STICK_UP + "wait 40\nup\nwait 150\n";
//! The stick's sides: pushed right or left of its centre.
const int RIGHT = 1, LEFT = -1;
//! The stick pushed to one side from its centre: fully, or a quarter.
inline std::string stickSide(int side, bool full)
{
	return "move " + std::to_string(90 + side * (full ? 40 : 10)) + " 230\n";
}
//! Turned where it stands towards a giver (a full push of the stick to one side turns it 1.35 degrees a frame,
//! a quarter push a quarter of that), then pushed off.
inline std::string turnedWhereItStandsAndPushedOff(int fullFrames, int quarterFrames, int side)
{
	return "down 90 230\nwait 1\n" + stickSide(side, true) + "wait " + std::to_string(fullFrames) + "\n" +
	       stickSide(side, false) + "wait " + std::to_string(quarterFrames) +
	       "\nmove 90 230\nwait 1\nmove 90 190\nwait 40\nup\n";
}
//! The same from the start, once the park is up.
inline std::string turnedAndPushedOffOnly(int fullFrames, int quarterFrames, int side)
{
	return "wait 240\n" + turnedWhereItStandsAndPushedOff(fullFrames, quarterFrames, side);
}
//! Turned right where it stands, then pushed off into the giver's zone.
inline std::string turnedAndPushedOff(int fullFrames, int quarterFrames)
{
	return turnedAndPushedOffOnly(fullFrames, quarterFrames, RIGHT) + "wait 250\n";
}
//! 103 degrees east of north: past the transfer's zone into the valve's giver's, in the pipe.
const std::string TO_THE_VALVE_GIVER = turnedAndPushedOff(76, 1);
//! 108 degrees east of north: into the transfer's giver's zone, in the pipe.
const std::string TO_THE_TRANSFER_GIVER = turnedAndPushedOff(80, 1);
//! 291 degrees east of north: past the first box's south side into the king's and roof's giver's zone.
const std::string TO_THE_KING_GIVER = turnedAndPushedOff(215, 3);
//! 149 degrees east of north: between the kicker and the second box to the fountain's giver.
const std::string TO_THE_FOUNTAIN_GIVER = turnedAndPushedOff(110, 1);
//! 268 degrees east of north: west, north of the street's first rail, to the nose manual's giver.
const std::string TO_THE_MANUAL_GIVER = turnedAndPushedOff(198, 3);
//! 87 degrees east of north: between the transfer ramp and its deck to the three rails' giver, in the pipe.
const std::string TO_THE_RAILS_GIVER = turnedAndPushedOff(64, 2);
//! 94 degrees east of north: to the mega ramp's giver, where the pipe meets the street short of the transfer ramp.
const std::string TO_THE_MEGA_RAMP_GIVER = turnedAndPushedOff(69, 3);
//! 30 degrees west of north, past the west end of the street's run-out; then steered right while riding (as
//! turning where it stands) to 22 degrees east of north, off the west end of the bowl's south side into the
//! bowl and the lip king's giver's zone.
const std::string TO_THE_BOWL_GIVER = turnedAndPushedOffOnly(21, 4, LEFT) + "wait 22\ndown 90 230\nwait 1\n" +
                                      stickSide(RIGHT, true) + "wait 40\nup\nwait 200\n";
//! On to the bowl's east giver (the king, the caravan's trick list and the cans): the lip king's giver's list left
//! by its Back button, the skater, stopped in that giver's zone, turned where it stands to 86 degrees east of
//! north and pushed off east across the bowl's floor into the east giver's zone.
const std::string TO_THE_BOWLS_EAST_GIVER = TO_THE_BOWL_GIVER + press(BACK_X, BACK_Y) + "wait 20\n" +
                                            turnedWhereItStandsAndPushedOff(47, 3, RIGHT) + "wait 150\n";

//! Where a challenge is offered: the way from the start to its giver and its row in the giver's list.
struct GiverChoice
{
	int challenge;
	const std::string& toTheGiver;
	int row;
};
//! Every challenge that has a start point, at the giver a career run reaches.
const GiverChoice GIVER_CHOICES[] = {
	{2, TO_THE_FIRST_GIVER, 1},      {4, TO_THE_TRANSFER_GIVER, 0},  {5, TO_THE_VALVE_GIVER, 0},
	{6, TO_THE_VALVE_GIVER, 1},      {8, TO_THE_VALVE_GIVER, 2},     {10, TO_THE_BOWLS_EAST_GIVER, 1},
	{12, TO_THE_MANUAL_GIVER, 0},    {21, TO_THE_KING_GIVER, 0},     {23, TO_THE_KING_GIVER, 1},
	{28, TO_THE_BOWL_GIVER, 0},      {29, TO_THE_RAILS_GIVER, 0},    {33, TO_THE_FOUNTAIN_GIVER, 0},
	{37, TO_THE_MEGA_RAMP_GIVER, 0}, {40, TO_THE_MEGA_RAMP_GIVER, 1},
};
//! The choice of a challenge, null when no giver a run reaches offers it.
inline const GiverChoice* giverChoiceOf(int challenge)
{
	for (const GiverChoice& choice : GIVER_CHOICES)
		if (choice.challenge == challenge)
			return &choice;
	return nullptr;
}
//! From the start to the challenge's giver, its row chosen and the challenge started: the skater is put at its
//! start point.
inline std::string toTheChallengesStart(const GiverChoice& choice)
{
	return choice.toTheGiver + press(FIRST_ROW_X, FIRST_ROW_Y + ROW_STEP * choice.row) + "wait 20\n" +
	       press(START_X, START_Y);
}

#endif
