// MixerRecording: what SDL's disk audio driver wrote of the game's mix (22050 Hz, 16-bit stereo, little-endian),
// and how much of a window of it lies at one frequency.
#ifndef TESTS_MIXER_RECORDING_H
#define TESTS_MIXER_RECORDING_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

const int MIXER_RATE = 22050;

//! The left channel of the mixer's output file.
inline std::vector<double> leftChannel(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::vector<double> left;
	for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
		left.push_back(int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8));
	return left;
}

//! The share of the energy of the `window` samples from `start` at the frequency (Goertzel over a Hann window):
//! about 0.4 for a pure tone at it, near 0 without one, 0 for silence.
inline double shareAt(const std::vector<double>& samples, size_t start, int window, double frequency)
{
	const double pi = 3.14159265358979323846;
	const double coefficient = 2.0 * std::cos(2.0 * pi * frequency / MIXER_RATE);
	double previous = 0, beforePrevious = 0, energy = 0;
	for (int i = 0; i < window; ++i)
	{
		const double x = samples[start + i] * (0.5 - 0.5 * std::cos(2.0 * pi * i / (window - 1)));
		energy += x * x;
		const double s = x + coefficient * previous - beforePrevious;
		beforePrevious = previous;
		previous = s;
	}
	const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
	return energy > 0 ? power / (energy * window) : 0.0;
}

//! The log without SDL's own notice that its disk driver writes the sound to a file.
inline std::string withoutDiskDriverNotice(std::string log)
{
	const std::string notice = "WARNING: You are using the SDL disk writer audio driver!\n";
	const size_t at = log.find(notice);
	if (at != std::string::npos)
		log.erase(at, notice.size());
	return log;
}

#endif
