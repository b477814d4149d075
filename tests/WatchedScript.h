// WatchedScript: an input script for the whole-program camera roads that, over the frames it watches, prints where
// the skater and the camera are every frame (V) and takes a shot every 10 frames; other steps play unwatched.
#ifndef TESTS_WATCHED_SCRIPT_H
#define TESTS_WATCHED_SCRIPT_H

#include "TimedRides.h"

#include <sstream>
#include <string>
#include <vector>

class WatchedScript
{
public:
	static const int SHOT_EVERY = 10;

	//! Shots go to the folder `shots`.
	explicit WatchedScript(std::string shots) : m_shots(std::move(shots)) {}

	void play(const std::string& steps) { m_text += steps; }
	//! A timed ride, each of its prints watched.
	void play(const TimedRide& ride)
	{
		std::istringstream lines(timedRide(ride));
		for (std::string line; std::getline(lines, line);)
			if (line == "key v")
				watch(1);
			else
				m_text += line + "\n";
	}
	void watch(int frames)
	{
		for (int f = 0; f < frames; ++f)
		{
			m_text += "key v\n"; // a frame, as a wait of 1
			if (++m_prints % SHOT_EVERY == 0)
			{
				m_shotFiles.push_back(m_shots + "/" + std::to_string(m_prints) + ".tga");
				m_shotPrints.push_back(m_prints - 1);
				m_text += "shot " + m_shotFiles.back() + "\n";
			}
		}
	}
	std::string text() const { return m_text + "quit\n"; }
	size_t prints() const { return m_prints; }
	//! The shots, and the print each was taken at.
	const std::vector<std::string>& shotFiles() const { return m_shotFiles; }
	const std::vector<size_t>& shotPrints() const { return m_shotPrints; }

private:
	std::string m_shots, m_text;
	size_t m_prints = 0;
	std::vector<std::string> m_shotFiles;
	std::vector<size_t> m_shotPrints;
};

#endif
