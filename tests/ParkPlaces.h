// ParkPlaces: the demo park as tools/demodata builds it, read for the places a road must cover and the solids a
// camera must stay out of: every piece of its areas' physical maps, its walls, the points a skater is put back at
// and the challenges' start points.
#ifndef TESTS_PARK_PLACES_H
#define TESTS_PARK_PLACES_H

#include "DemoFolder.h"
#include "content/CareerPark.h"
#include "content/Content.h"

#include <cmath>
#include <string>
#include <vector>

//! A point of the park a skater is put at, the way it then faces (degrees, 0 north, 90 east), and its name.
struct ParkPoint
{
	std::string name;
	float x, y, z, turn;
};

class ParkPlaces
{
public:
	ParkPlaces()
	{
		DemoFolder models;
		const fixtures::level::Level park = demoSkatePark(models);
		for (const fixtures::level::Area& area : park.areas)
			for (const auto& scene : area.scenes)
			{
				for (const fixtures::level::Piece& piece : scene.second)
				{
					if (scene.first == area.descriptor.physicalMap && piece.rail.empty())
						m_solids.push_back(piece);
					if (piece.userText.rfind("spawnzone=", 0) == 0)
						for (size_t i = 0; i < piece.points.size(); ++i)
							(area.descriptor.areaName == FALLS_AREA ? m_fallPutBacks : m_wallPutBacks)
							    .push_back({area.descriptor.areaName + " " + piece.userText + " " + std::to_string(i),
							                piece.points[i].x, piece.points[i].y, piece.points[i].z,
							                i < piece.pointTurns.size() ? piece.pointTurns[i] : 0.0f});
				}
			}
		for (const fixtures::ObjectMapWriter::Pose& start : challengeStartPoints(DEMO_PRS_TYPE))
			m_challengeStarts.push_back({start.name, float(start.position[0]), float(start.position[1]),
			                             float(start.position[2]), float(start.rotation[2])});
	}

	//! Every solid piece: boxes, and ramps whose top slopes up along y or x.
	const std::vector<fixtures::level::Piece>& solids() const { return m_solids; }
	//! The solids that are walls (surface kind 20): a skater riding into one turns along it.
	std::vector<fixtures::level::Piece> walls() const
	{
		std::vector<fixtures::level::Piece> walls;
		for (const fixtures::level::Piece& piece : m_solids)
			if (("\n" + piece.userText + "\n").find("\nP=20\n") != std::string::npos)
				walls.push_back(piece);
		return walls;
	}
	//! The points a skater who fell off the park is put back at, the area under the park's: named by that area, the
	//! zone and the point's number in it.
	const std::vector<ParkPoint>& fallPutBacks() const { return m_fallPutBacks; }
	//! The points each walled area puts a skater back at after a crash in it, named alike.
	const std::vector<ParkPoint>& wallPutBacks() const { return m_wallPutBacks; }
	//! The challenges' start points, named "challengeid=N".
	const std::vector<ParkPoint>& challengeStarts() const { return m_challengeStarts; }

	//! The solid that holds the point more than `margin` inside it, or null.
	const fixtures::level::Piece* solidHolding(double x, double y, double z, double margin) const
	{
		for (const fixtures::level::Piece& piece : m_solids)
			if (holds(piece, x, y, z, margin))
				return &piece;
		return nullptr;
	}

	//! Whether the point is more than `margin` inside the piece: inside its box and, for a ramp, under its top.
	static bool holds(const fixtures::level::Piece& piece, double x, double y, double z, double margin)
	{
		const fixtures::bdae::Box& b = piece.box;
		if (x < b.min.x + margin || x > b.max.x - margin || y < b.min.y + margin || y > b.max.y - margin ||
		    z < b.min.z + margin || z > b.max.z - margin)
			return false;
		if (!piece.rampUpX && !piece.rampUpY)
			return true;
		// The top rises from the bottom at the low edge to the box's top at the high edge; the margin is taken
		// square to it.
		const double run = piece.rampUpY ? b.max.y - b.min.y : b.max.x - b.min.x;
		const double along = (piece.rampUpY ? y - b.min.y : x - b.min.x) / run;
		const double slope = (b.max.z - b.min.z) / run;
		return z < b.min.z + along * (b.max.z - b.min.z) - margin * std::sqrt(1 + slope * slope);
	}

private:
	//! The area under the park, whose deadly ground catches a fall.
	static constexpr const char* FALLS_AREA = "PARKUNDER";

	std::vector<fixtures::level::Piece> m_solids;
	std::vector<ParkPoint> m_fallPutBacks, m_wallPutBacks, m_challengeStarts;
};

#endif
