// The game's own music and sounds, made of generated tones: sixteen background tracks "BGM1.ogg" to "BGM16.ogg"
// (each an arpeggio on its own root note, the left side an octave below the right), the win and lose jingles,
// the menu click, every sound effect the menus, the HUD, the world and the skater play (each a short tone, sweep
// or noise burst of its own), and the music panel's library "MusicLibrary.gmap" naming the tracks.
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

//! How a sound effect is made: a sine at `from` Hz, a sweep from `from` to `to`, or a noise burst through a
//! one-pole low-pass whose corner is `from` Hz; each fades out over its length.
enum EffectKind
{
	TONE,
	SWEEP,
	NOISE
};

struct Effect
{
	const char* file;
	EffectKind kind;
	double from, to, seconds;
};

// Every effect the game asks for by name. The pause, the sound a test listens for, is a tone no music note,
// jingle or other effect comes near.
const Effect EFFECTS[] = {
	// menus and HUD
	{"mem_sfx_menu_pause.wav", TONE, 3100, 0, 0.25},
	{"mem_sfx_menu_depause.wav", SWEEP, 450, 900, 0.15},
	{"mem_sfx_tutorial_in.wav", SWEEP, 600, 1200, 0.2},
	{"mem_sfx_tutorial_out.wav", SWEEP, 1200, 600, 0.2},
	{"mem_sfx_character_select_slide.wav", NOISE, 2500, 0, 0.12},
	{"sfx_teleport.wav", SWEEP, 300, 2400, 0.3},
	// the skater
	{"mem_wheels_spinning_sfx.wav", NOISE, 400, 0, 0.5},
	{"mem_impact_jump1_asphalt.wav", TONE, 2600, 0, 0.15},
	{"mem_impact_jump1_wood.wav", TONE, 180, 0, 0.15},
	{"mem_impact_jump1_metal_floor.wav", TONE, 1500, 0, 0.2},
	{"mem_impact_jump1_grass.wav", NOISE, 300, 0, 0.12},
	{"mem_impact_jump2_wood.wav", TONE, 220, 0, 0.15},
	{"skater_fall_1.wav", SWEEP, 500, 150, 0.3},
	{"skater_fall_2.wav", SWEEP, 550, 160, 0.3},
	{"skater_fall_3.wav", SWEEP, 600, 170, 0.3},
	{"skater_fall_4.wav", SWEEP, 650, 180, 0.3},
	{"wallride_1.wav", NOISE, 800, 0, 0.3},
	{"wallride_2.wav", NOISE, 1000, 0, 0.3},
	{"wallride_3.wav", NOISE, 1200, 0, 0.3},
	{"wall_collision.wav", NOISE, 250, 0, 0.15},
	{"impact_trash_can.wav", TONE, 700, 0, 0.2},
	{"impact_trash_container.wav", TONE, 330, 0, 0.25},
	{"fence_hit.wav", NOISE, 1800, 0, 0.2},
	{"metal_door_collision.wav", TONE, 1250, 0, 0.25},
	{"outdoor_toilet_collision.wav", TONE, 260, 0, 0.2},
	{"car_collision.wav", NOISE, 600, 0, 0.25},
	{"sfx_police_siren_short_1.wav", SWEEP, 700, 1000, 0.4},
	{"sfx_police_siren_short_2.wav", SWEEP, 1000, 700, 0.4},
	{"sfx_car_alarm_1.wav", TONE, 1900, 0, 0.4},
	{"sfx_car_alarm_2.wav", TONE, 2100, 0, 0.4},
	{"vfx_female_npc_argh.wav", SWEEP, 880, 520, 0.3},
	{"vfx_female_npc_hey.wav", SWEEP, 660, 880, 0.25},
	{"vfx_female_npc_woah.wav", SWEEP, 520, 780, 0.35},
	{"vfx_male_npc_hey.wav", SWEEP, 330, 440, 0.25},
	{"vfx_male_npc_woah.wav", SWEEP, 260, 390, 0.35},
	// the world
	{"sfx_ambiance_city.wav", NOISE, 150, 0, 1.0},
	{"sfx_rising_helicopter.wav", SWEEP, 80, 160, 0.8},
	{"falling_into_water.wav", NOISE, 900, 0, 0.4},
	{"impact_jump_leaves.wav", NOISE, 3000, 0, 0.2},
	{"industrial_fan.wav", TONE, 110, 0, 0.6},
	{"rust_valv_open.wav", SWEEP, 200, 120, 0.4},
	{"elevator_door_opens.wav", SWEEP, 350, 500, 0.3},
	{"elevator_door_shuts.wav", SWEEP, 500, 350, 0.3},
};

//! The effect at half level, fading out linearly after the usual ramp in; noise from a fixed seed.
std::vector<double> effect(const Effect& e, uint32_t seed)
{
	const int frames = static_cast<int>(e.seconds * RATE);
	const int ramp = static_cast<int>(RAMP_SECONDS * RATE);
	std::vector<double> out;
	double phase = 0.0, filtered = 0.0;
	const double smoothing = 1.0 - std::exp(-2.0 * PI * e.from / RATE);
	for (int i = 0; i < frames; ++i)
	{
		const double envelope = std::fmin(1.0, i / static_cast<double>(ramp)) * (1.0 - i / static_cast<double>(frames));
		double value;
		if (e.kind == NOISE)
		{
			seed = seed * 1664525u + 1013904223u;
			const double white = (seed >> 8) / double(1 << 24) * 2.0 - 1.0;
			filtered += smoothing * (white - filtered);
			value = filtered * 2.0;
		}
		else
		{
			const double frequency = e.kind == SWEEP ? e.from + (e.to - e.from) * i / frames : e.from;
			phase += 2.0 * PI * frequency / RATE;
			value = std::sin(phase);
		}
		out.push_back(0.5 * envelope * std::fmax(-1.0, std::fmin(1.0, value)));
	}
	return out;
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
	uint32_t seed = 1;
	for (const Effect& e : EFFECTS)
		folder.add(e.file, fixtures::SoundFileWriter::wav(toSamples(effect(e, seed++)), RATE, 1));
	folder.add("MusicLibrary.gmap", musicLibrary());
}
