// The game's own music and sounds, made of generated tones: sixteen background tracks "BGM1.ogg" to "BGM16.ogg"
// (each an arpeggio on its own root note, the left side an octave below the right), the win and lose jingles,
// the menu click, and the music panel's library "MusicLibrary.gmap" naming the tracks.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/BigEndianRecordWriter.h"
#include "fixtures/SoundFileWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
const int RATE = 22050;
const double PI = 3.14159265358979323846;
const int TRACKS = 16;
const double TRACK_NOTE_SECONDS = 0.4;
const int TRACK_NOTES = 16;
const double JINGLE_NOTE_SECONDS = 0.15;
//! Notes start and end with a short ramp, so that no note clicks.
const double RAMP_SECONDS = 0.01;

//! One note of a sine at the level, ramped in and out.
void appendNote(std::vector<double>& out, double frequency, double seconds, double level)
{
	const int frames = static_cast<int>(seconds * RATE);
	const int ramp = static_cast<int>(RAMP_SECONDS * RATE);
	for (int i = 0; i < frames; ++i)
	{
		const double envelope = std::fmin(1.0, std::fmin(i, frames - 1 - i) / static_cast<double>(ramp));
		out.push_back(level * envelope * std::sin(2.0 * PI * frequency * i / RATE));
	}
}

std::vector<double> melody(const std::vector<double>& frequencies, double noteSeconds, double level)
{
	std::vector<double> out;
	for (double frequency : frequencies)
		appendNote(out, frequency, noteSeconds, level);
	return out;
}

std::vector<int16_t> toSamples(const std::vector<double>& values)
{
	std::vector<int16_t> samples;
	for (double value : values)
		samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
	return samples;
}

//! Track n: up and down a major arpeggio on a root n semitones above A3.
std::vector<int16_t> track(int n)
{
	const double root = 220.0 * std::pow(2.0, (n - 1) / 12.0);
	const double steps[] = {1.0, 1.25, 1.5, 2.0, 1.5, 1.25, 1.0, 0.75};
	std::vector<double> right;
	for (int note = 0; note < TRACK_NOTES; ++note)
		right.push_back(root * steps[note % 8]);
	std::vector<double> left;
	for (double frequency : right)
		left.push_back(frequency / 2.0);
	const std::vector<double> leftSide = melody(left, TRACK_NOTE_SECONDS, 0.3);
	const std::vector<double> rightSide = melody(right, TRACK_NOTE_SECONDS, 0.3);
	std::vector<double> stereo;
	for (size_t i = 0; i < leftSide.size(); ++i)
	{
		stereo.push_back(leftSide[i]);
		stereo.push_back(rightSide[i]);
	}
	return toSamples(stereo);
}

std::vector<uint8_t> musicLibrary()
{
	fixtures::BigEndianRecordWriter library;
	library.s32(TRACKS);
	for (int n = 1; n <= TRACKS; ++n)
	{
		library.beginRecord().s32(0).string("bgm" + std::to_string(n) + "_ogg").string("").s32(0).string("");
		for (int i = 0; i < 9; ++i) // position, rotation, scaling
			library.s32(0);
		library.string("Demo track " + std::to_string(n)).endRecord();
	}
	return library.bytes();
}
} // namespace

void addSounds(DemoFolder& folder)
{
	for (int n = 1; n <= TRACKS; ++n)
		folder.add("BGM" + std::to_string(n) + ".ogg", fixtures::SoundFileWriter::oggVorbis(track(n), RATE, 2, n));
	const struct
	{
		const char* name;
		std::vector<double> notes;
	} jingles[] = {
	    {"win1.wav", {523.25, 659.25, 783.99}},
	    {"win2.wav", {523.25, 659.25, 783.99, 1046.5}},
	    {"win3.wav", {392.0, 523.25, 659.25, 783.99, 1046.5}},
	    {"lose.wav", {392.0, 349.23, 311.13, 261.63}},
	};
	for (const auto& jingle : jingles)
		folder.add(jingle.name,
		           fixtures::SoundFileWriter::wav(toSamples(melody(jingle.notes, JINGLE_NOTE_SECONDS, 0.5)), RATE, 1));
	folder.add("mem_sfx_clic.wav", fixtures::SoundFileWriter::wav(toSamples(melody({2000.0}, 0.03, 0.4)), RATE, 1));
	folder.add("MusicLibrary.gmap", musicLibrary());
}
