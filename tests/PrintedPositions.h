// The skater's places as the development key V prints them in a game's log, in order.
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

//! A place the game printed, and the way the skater faced there (degrees, 0 north, 90 east).
struct Position
{
	double x, y, z;
	double yaw = 0;
};

//! Every "(x, y, z), yaw = ..." line of `log`, in order.
inline std::vector<Position> printedPositions(const std::string& log)
{
	std::vector<Position> at;
	std::istringstream lines(log);
	std::string line;
	while (std::getline(lines, line))
	{
		Position p;
		if (std::sscanf(line.c_str(), "(%lf, %lf, %lf), yaw = %lf", &p.x, &p.y, &p.z, &p.yaw) >= 3)
			at.push_back(p);
	}
	return at;
}

//! "(x, y, z)" in whole units.
inline std::string placeText(const Position& p)
{
	return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " + std::to_string(int(p.z)) + ")";
}

//! Every place of a path, each after a blank.
inline std::string pathText(const std::vector<Position>& at)
{
	std::string text;
	for (const Position& p : at)
		text += " " + placeText(p);
	return text;
}

//! In one frame a skater riding, falling or pushed off a wall moves less than this across the ground: a move
//! further is the world putting it back.
const double PUT_BACK_MOVE = 170;

//! The prints, of places printed every frame, at which the world had put the skater back.
inline std::vector<size_t> putBacks(const std::vector<Position>& at)
{
	std::vector<size_t> found;
	for (size_t i = 1; i < at.size(); ++i)
		if (std::hypot(at[i].x - at[i - 1].x, at[i].y - at[i - 1].y) > PUT_BACK_MOVE)
			found.push_back(i);
	return found;
}
