// ParkWalls: every face of every wall of the demo park that a skater can ride at, read from the park the demo data
// builds: the wall, its height, the way the face looks, and the floor before it. A face is left out where nothing
// stands before it (the park's outer edge), where a solid fills the place before it, or where the floor there is as
// high as the wall (the top of a bowl's side seen from the street).
#ifndef TESTS_PARK_WALLS_H
#define TESTS_PARK_WALLS_H

#include "ParkPlaces.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

//! One face of a wall: the wall's name and height, the face's line seen from above from (x0, y0) to (x1, y1), the
//! way out of it into the park (nx, ny), and the floor before it.
struct WallFace
{
	std::string wall;
	double top;
	double x0, y0, x1, y1;
	double nx, ny;
	double floor;

	double length() const { return std::hypot(x1 - x0, y1 - y0); }
	//! The point `along` from the face's start and `out` from it into the park.
	void pointAt(double along, double out, double& x, double& y) const
	{
		const double ux = (x1 - x0) / length(), uy = (y1 - y0) / length();
		x = x0 + ux * along + nx * out;
		y = y0 + uy * along + ny * out;
	}
	//! How far a point stands out from the face's plane (below 0 behind it).
	double outFrom(double x, double y) const { return (x - x0) * nx + (y - y0) * ny; }
	//! The way a skater faces when it faces straight into the face (degrees, 0 north, 90 east).
	double yawInto() const { return std::atan2(-nx, -ny) * 180 / 3.14159265; }
	std::string side() const
	{
		return nx > 0.5 ? "east" : nx < -0.5 ? "west" : ny > 0.5 ? "north" : "south";
	}
	std::string name() const { return wall + " " + side(); }
};

class ParkWalls
{
public:
	//! The faces of every wall whose name `keep` accepts.
	explicit ParkWalls(const std::function<bool(const std::string&)>& keep)
	{
		for (const fixtures::level::Piece& wall : m_park.walls())
			if (keep(wall.name))
				addFaces(wall);
	}
	const std::vector<WallFace>& faces() const { return m_faces; }
	const ParkPlaces& park() const { return m_park; }

	//! The top of the highest solid of the park under (x, y) no higher than `below`, or NAN when none (the deadly
	//! ground far under the park is not of it).
	double floorUnder(double x, double y, double below) const
	{
		double top = NAN;
		for (const fixtures::level::Piece& piece : m_park.solids())
		{
			if (piece.box.max.z < UNDER_THE_PARK)
				continue;
			const fixtures::bdae::Box& b = piece.box;
			if (x < b.min.x || x > b.max.x || y < b.min.y || y > b.max.y)
				continue;
			double z = b.max.z;
			if (piece.rampUpY)
				z = b.min.z + (y - b.min.y) / (b.max.y - b.min.y) * (b.max.z - b.min.z);
			else if (piece.rampUpX)
				z = b.min.z + (x - b.min.x) / (b.max.x - b.min.x) * (b.max.z - b.min.z);
			if (z <= below && !(z <= top))
				top = z;
		}
		return top;
	}

private:
	//! How far before a face the place a skater rides in from is looked at.
	static constexpr double BEFORE = 150;
	//! A floor this close below a wall's top is level with it: no wall stands there.
	static constexpr double LEVEL_WITH_THE_TOP = 20;
	//! The park's lowest floor is the bowl's, at -180.
	static constexpr double UNDER_THE_PARK = -1000;

	void addFaces(const fixtures::level::Piece& wall)
	{
		const fixtures::bdae::Box& b = wall.box;
		const WallFace sides[] = {
		    {wall.name, b.max.z, b.min.x, b.min.y, b.min.x, b.max.y, -1, 0, 0},
		    {wall.name, b.max.z, b.max.x, b.min.y, b.max.x, b.max.y, 1, 0, 0},
		    {wall.name, b.max.z, b.min.x, b.min.y, b.max.x, b.min.y, 0, -1, 0},
		    {wall.name, b.max.z, b.min.x, b.max.y, b.max.x, b.max.y, 0, 1, 0},
		};
		for (WallFace face : sides)
		{
			double x, y;
			face.pointAt(face.length() / 2, BEFORE, x, y);
			face.floor = floorUnder(x, y, face.top - LEVEL_WITH_THE_TOP);
			if (std::isnan(face.floor) || m_park.solidHolding(x, y, face.floor + 30, 1))
				continue;
			m_faces.push_back(face);
		}
	}

	ParkPlaces m_park;
	std::vector<WallFace> m_faces;
};

#endif
