// The skater's places as the development key V prints them in a game's log, in order.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

//! A place the game printed.
struct Position
{
	double x, y, z;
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
		if (std::sscanf(line.c_str(), "(%lf, %lf, %lf), yaw", &p.x, &p.y, &p.z) == 3)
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
