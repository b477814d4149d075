// ChaseCameraChecks: what the whole-program roads check of the chase camera: the places of the skater and the camera
// that the development key V prints, the camera clear of the skater's figure and of the park's solids, the
// skater in the picture (its figure has colours of its own), and, where the skater is put, the camera behind it
// with the park ahead in view.
#ifndef TESTS_CHASE_CAMERA_CHECKS_H
#define TESTS_CHASE_CAMERA_CHECKS_H

#include "ParkPlaces.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"
#include "WatchedScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

//! A direction: the way the skater's figure rises from its feet.
struct Direction
{
	double x = 0, y = 0, z = 1;
};

//! One print of V: where the skater stands (its feet) and the way it faces, the way its figure rises from its feet,
//! where the camera is and the point it looks at.
struct CameraPrint
{
	Position skater, camera, lookingAt;
	Direction up;
};

//! Every print of V in the log whose camera line follows its place line, in order.
inline std::vector<CameraPrint> printedCameraPlaces(const std::string& log)
{
	std::vector<CameraPrint> prints;
	std::istringstream lines(log);
	std::string line, next;
	while (std::getline(lines, line))
	{
		CameraPrint p;
		if (std::sscanf(line.c_str(), "(%lf, %lf, %lf), yaw = %lf", &p.skater.x, &p.skater.y, &p.skater.z,
		                &p.skater.yaw) != 4)
			continue;
		if (!std::getline(lines, next) ||
		    std::sscanf(next.c_str(), "camera (%lf, %lf, %lf), looking at (%lf, %lf, %lf)", &p.camera.x, &p.camera.y,
		                &p.camera.z, &p.lookingAt.x, &p.lookingAt.y, &p.lookingAt.z) != 6)
			continue;
		const size_t up = next.find("skater's up (");
		if (up == std::string::npos ||
		    std::sscanf(next.c_str() + up, "skater's up (%lf, %lf, %lf)", &p.up.x, &p.up.y, &p.up.z) != 3)
			continue;
		prints.push_back(p);
	}
	return prints;
}

//! Where the skater stands in each print.
inline std::vector<Position> skaterPlaces(const std::vector<CameraPrint>& prints)
{
	std::vector<Position> at;
	for (const CameraPrint& p : prints)
		at.push_back(p.skater);
	return at;
}

//! Whether the camera is in the first character's figure as the demo data builds it (feet at the printed place, its
//! head's top 160 from them the way the figure rises, upright or lying in a fall, its board's tips 40 out), or nearer
//! to it than its near plane (10) and as much again: there the picture is the inside of the skater or a part of it
//! filling the screen.
inline bool inTheSkater(const CameraPrint& p)
{
	const double REACH = 40 + 20, TOP = 160 + 20, BELOW = 20;
	const double dx = p.camera.x - p.skater.x, dy = p.camera.y - p.skater.y, dz = p.camera.z - p.skater.z;
	const double along = dx * p.up.x + dy * p.up.y + dz * p.up.z;
	const double out = std::sqrt(std::max(0.0, dx * dx + dy * dy + dz * dz - along * along));
	return out < REACH && along > -BELOW && along < TOP;
}

//! The solid of the park the camera is in by more than half its near plane, null when none: there the wall's faces
//! are cut away and the camera sees through it, or, behind it, only the wall.
inline const fixtures::level::Piece* solidHoldingTheCamera(const ParkPlaces& park, const CameraPrint& p)
{
	return park.solidHolding(p.camera.x, p.camera.y, p.camera.z, 5);
}

//! "(x, y, z)" of the skater and of the camera, for a message.
inline std::string printText(const CameraPrint& p)
{
	return "skater " + placeText(p.skater) + ", camera " + placeText(p.camera);
}

//! The pixels of a 24-bit TGA screenshot, read here on their own: (0, 0) the top-left, red, green, blue a pixel;
//! empty when the file is not such a picture.
struct TgaPicture
{
	int width = 0, height = 0;
	std::vector<unsigned char> rgb;
	explicit TgaPicture(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if (bytes.size() < 18 || bytes[2] != 2 || static_cast<unsigned char>(bytes[16]) != 24)
			return;
		const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
		const int w = byte(12) | byte(13) << 8, h = byte(14) | byte(15) << 8;
		const bool topDown = (byte(17) & 0x20) != 0;
		const size_t first = 18 + byte(0);
		if (bytes.size() < first + size_t(w) * h * 3)
			return;
		width = w;
		height = h;
		rgb.resize(size_t(w) * h * 3);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const size_t from = first + (size_t(topDown ? y : h - 1 - y) * w + x) * 3, to = (size_t(y) * w + x) * 3;
				rgb[to] = byte(from + 2);
				rgb[to + 1] = byte(from + 1);
				rgb[to + 2] = byte(from);
			}
	}
};

//! The HUD's places over the picture, where its buttons (some translucent) mix their colours with the park's: the
//! top band (score, clock, map, pause and music buttons), the stick, and the A and B buttons.
inline bool underTheHud(int x, int y)
{
	return y < 80 || (x >= 40 && x < 140 && y >= 180 && y < 280) || (x >= 330 && y >= 240);
}

//! How many pixels of the picture, outside the HUD, are of the first character's shirt, trousers or skin; -1 when
//! the picture cannot be read.
inline int skaterPixels(const std::string& shot)
{
	const TgaPicture picture(shot);
	if (picture.rgb.empty())
		return -1;
	int n = 0;
	for (int y = 0; y < picture.height; ++y)
		for (int x = 0; x < picture.width; ++x)
		{
			if (underTheHud(x, y))
				continue;
			const unsigned char* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
			for (const int* colour : {FIRST_SKATER, FIRST_SKATER_SHIRT, FIRST_SKATER_SKIN})
				if (std::abs(p[0] - colour[0]) <= 24 && std::abs(p[1] - colour[1]) <= 24 && std::abs(p[2] - colour[2]) <= 24)
				{
					++n;
					break;
				}
		}
	return n;
}

//! Whether the picture is under one of the screen's fades: a dark one (after a crash or a fall, at a move by the
//! map) dims the white of the HUD's pause button, top right; the white flash of a collectable picked up washes out
//! every colour, its darkest pixels among them (a picture has some near black: shoes, shadows, the board), and fades
//! away over six frames, the darkest pixel at 59 in its last but one.
inline bool faded(const std::string& shot)
{
	const TgaPicture picture(shot);
	if (picture.rgb.empty())
		return false;
	const unsigned char* pause = &picture.rgb[(size_t(22) * picture.width + 416) * 3];
	if (std::min({pause[0], pause[1], pause[2]}) < 210)
		return true;
	const unsigned char WASHED_OUT = 40;
	for (size_t i = 0; i < picture.rgb.size(); i += 3)
		if (std::min({picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]}) < WASHED_OUT)
			return false;
	return true;
}

//! The fewest of the skater's pixels that show it in the picture: at the chase camera's distance its figure covers
//! some thousand.
const int SKATER_IN_VIEW = 150;

//! What the camera did wrong over the prints from `first` on and the shots taken from `firstShot` on, "" when
//! nothing: in the skater, in a solid of the park, or a picture without the skater (but for fades and falls).
inline std::string cameraFaults(const ParkPlaces& park, const std::vector<CameraPrint>& prints, const WatchedScript& script,
                         size_t first = 0, size_t firstShot = 0)
{
	std::ostringstream faults;
	for (size_t i = first; i < prints.size(); ++i)
	{
		if (inTheSkater(prints[i]))
			faults << "in the skater: " << printText(prints[i]) << "\n";
		if (const fixtures::level::Piece* solid = solidHoldingTheCamera(park, prints[i]))
			faults << "in " << solid->name << ": " << printText(prints[i]) << "\n";
	}
	for (size_t s = 0; s < script.shotFiles().size(); ++s)
	{
		const size_t at = script.shotPrints()[s];
		// A skater fallen below the park's floors is left by the chase, and a faded picture shows nothing.
		if (at < firstShot || at >= prints.size() || prints[at].skater.z < -300 || faded(script.shotFiles()[s]))
			continue;
		const int pixels = skaterPixels(script.shotFiles()[s]);
		if (pixels < SKATER_IN_VIEW)
			faults << "the skater out of the picture (" << pixels << " of its pixels) in " << script.shotFiles()[s] << ": "
			       << printText(prints[at]) << "\n";
	}
	return faults.str();
}

//! Where the skater is put (a challenge's start, a put-back point) the camera stands behind it at least this far,
//! along the way it faces: the chase keeps it 380 behind, a wall close behind brings it nearer.
const double LEAST_BEHIND = 100;
//! And looks down at most this steeply (degrees): the chase looks down 7 degrees; from 30 on, the top of the
//! picture is the ground at the skater's feet, the skater seen from over its head and nothing ahead of it.
const double STEEPEST_LOOK_DOWN = 30;

//! What is wrong with the camera of a skater standing where it was put, "" when nothing: it must show the skater
//! from behind and the way ahead, not the top of its head.
inline std::string viewFaults(const CameraPrint& p)
{
	const double yaw = p.skater.yaw * 3.14159265358979 / 180;
	const double behind = -((p.camera.x - p.skater.x) * std::sin(yaw) + (p.camera.y - p.skater.y) * std::cos(yaw));
	const double dx = p.lookingAt.x - p.camera.x, dy = p.lookingAt.y - p.camera.y, dz = p.lookingAt.z - p.camera.z;
	const double down = std::atan2(-dz, std::hypot(dx, dy)) * 180 / 3.14159265358979;
	std::ostringstream faults;
	if (behind < LEAST_BEHIND)
		faults << "the camera " << int(behind) << " behind the skater facing " << int(p.skater.yaw) << " degrees: ";
	if (down > STEEPEST_LOOK_DOWN)
		faults << "looking " << int(down) << " degrees down: ";
	if (!faults.str().empty())
		faults << printText(p) << "\n";
	return faults.str();
}

//! The rows of the picture's middle (a band 30 pixels wide, where the chase keeps the skater's figure; things of its
//! colours beside it, such as the caravan's door, stay out) from the HUD's top band down to the first of the
//! skater's pixels there: the park ahead of the skater seen over its head. -1 when the picture cannot be read.
inline int rowsAheadOfTheSkater(const std::string& shot)
{
	const TgaPicture picture(shot);
	if (picture.rgb.empty())
		return -1;
	for (int y = 80; y < picture.height; ++y)
		for (int x = picture.width / 2 - 15; x < picture.width / 2 + 15; ++x)
		{
			const unsigned char* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
			for (const int* colour : {FIRST_SKATER, FIRST_SKATER_SHIRT, FIRST_SKATER_SKIN})
				if (std::abs(p[0] - colour[0]) <= 24 && std::abs(p[1] - colour[1]) <= 24 && std::abs(p[2] - colour[2]) <= 24)
					return y - 80;
		}
	return picture.height - 80;
}

//! The fewest rows of the park ahead over the skater's head: from behind it they are some 30 (8 while the chase
//! settles from a low start); the skater's head at the picture's top, or its figure filling it, leave none.
const int LEAST_ROWS_AHEAD = 5;

//! The view's faults where the skater was put (a challenge's start, a put-back point), over the prints from `first`
//! on while it stands there (until it has moved 30) and the shots taken of them: the camera behind the skater, not
//! looking down on its head, and the park ahead seen over it.
inline std::string viewFaults(const std::vector<CameraPrint>& prints, const WatchedScript& script, size_t first)
{
	std::string faults;
	size_t last = first, wrong = 0;
	for (; last < prints.size() && std::hypot(prints[last].skater.x - prints[first].skater.x,
	                                           prints[last].skater.y - prints[first].skater.y) < 30;
	     ++last)
	{
		const std::string fault = viewFaults(prints[last]);
		if (!fault.empty() && wrong++ == 0)
			faults += fault;
	}
	if (wrong > 1)
		faults += "and in " + std::to_string(wrong - 1) + " frames more\n";
	for (size_t s = 0; s < script.shotFiles().size(); ++s)
	{
		const size_t at = script.shotPrints()[s];
		if (at < first || at >= last || faded(script.shotFiles()[s]))
			continue;
		const int rows = rowsAheadOfTheSkater(script.shotFiles()[s]);
		if (rows < LEAST_ROWS_AHEAD)
			faults += "nothing ahead over the skater (" + std::to_string(rows) + " rows) in " + script.shotFiles()[s] +
			          ": " + printText(prints[at]) + "\n";
	}
	return faults;
}

#endif
