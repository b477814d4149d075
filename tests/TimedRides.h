// TimedRides: rides of the skater in a free ride, as input-script text, with the skater's place printed every frame:
// from a spot of the HUD's map (or from where the free ride starts), the stick turned, then held up, the player's
// other inputs at chosen frames of the ride.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

//! Where a ride starts: a spot of the HUD's map, tapped on the open map (the skater stands there facing north), or,
//! with `fromTheStart`, where the free ride itself starts.
struct MapSpot
{
	int x, y;
	bool fromTheStart = false;
};
const MapSpot PIPE_SPOT{300, 232}, WATER_SPOT{303, 115}, KICKER_SPOT{264, 176}, STREET_SPOT{135, 222};
//! The free ride's start: ridden west of the street's run-out and off the bowl's south side, then the stick turned
//! right on the bowl's floor for the ride's `turn` frames, towards the quarter pipe against the bowl's north wall.
const MapSpot INTO_THE_BOWL{0, 0, true};

//! One input of the player at a frame of a ride (an input-script line).
struct TimedStep
{
	int frame;
	const char* input;
};
//! A ride: from `spot`, the stick turned right (left, below 0) `turn` frames, then held up for `frames` frames, with
//! `steps` on the way; its place printed where it starts and every frame. At its end the stick is let go.
struct TimedRide
{
	MapSpot spot;
	int turn;
	int frames;
	std::vector<TimedStep> steps;
};
//! A ride's prints: where it starts, then one a frame.
inline size_t printsOf(const TimedRide& ride)
{
	return 1 + static_cast<size_t>(ride.frames);
}

//! The stick held right (left, below 0) `frames` frames, from its centre.
inline std::string stickTurned(int frames)
{
	if (frames == 0)
		return "";
	return std::string(frames > 0 ? "move 130 230" : "move 50 230") + "\nwait " + std::to_string(std::abs(frames)) + "\n";
}

inline std::string timedRide(const TimedRide& ride)
{
	std::string script;
	if (ride.spot.fromTheStart)
		script = "down 90 230\nwait 1\nmove 50 230\nwait 21\nmove 80 230\nwait 4\nmove 90 230\nwait 1\nmove 90 190\n"
		         "wait 40\nup\nwait 22\ndown 90 230\nwait 1\n" + stickTurned(ride.turn) + "key v\n";
	else
		script = "down 416 24\nwait 3\nup\nwait 20\ndown " + std::to_string(ride.spot.x) + " " + std::to_string(ride.spot.y) +
		         "\nwait 3\nup\nwait 60\nkey v\ndown 90 230\nwait 1\n" + stickTurned(ride.turn);
	script += "move 90 190\n";
	for (int frame = 0; frame < ride.frames; ++frame)
	{
		for (const TimedStep& step : ride.steps)
			if (step.frame == frame)
				script += std::string(step.input) + "\n";
		script += "key v\n";
	}
	return script + "up\nwait 20\n";
}
