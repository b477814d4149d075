// EssentialFiles: the data files the game cannot play without, checked whole before anything else starts.
#include "core/EssentialFiles.h"

#include "core/AppPath.h"
#include "core/MovieStructure.h"
#include "world/WorldDescriptor.h"
#include "world/WorldFileList.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
enum class Kind
{
	PLAIN,
	MOVIE,
	SCENE
};

struct Essential
{
	const char* name;
	Kind kind;
	//! Said of a missing file.
	const char* whenMissing;
};

const char* const PARK_LIST = "./skateworld.array";

// The resource map comes first: a folder without it holds no game data at all. The park's list is followed by
// the scenes each of its areas names (below).
const Essential ESSENTIALS[] = {
	{"./zzzz_mapping.bin", Kind::PLAIN, "missing: this folder holds no game data"},
	{"./char_select.swf", Kind::MOVIE, "missing: the main menu cannot be shown"},
	{"./Tricks.swf", Kind::MOVIE, "missing: a run has no heads-up display"},
	{"./in_game_menu.swf", Kind::MOVIE, "missing: a run has no pause menu"},
	{PARK_LIST, Kind::PLAIN, "missing: the park has no list of its areas"},
};

const int SWF_HEADER_BYTES = 8;

// The binary scene's file: a header ("BRES", the count of pointer words at byte 16), then the table of their file
// offsets, each word holding the file offset it points to.
const long SCENE_HEADER_BYTES = 32;
const long SCENE_COUNT_OFFSET = 16;

std::string format(const char* pattern, unsigned long a, unsigned long b)
{
	char text[128];
	std::snprintf(text, sizeof text, pattern, a, b);
	return text;
}

//! A movie of the game is far smaller: a header declaring more is not believed (nor held in memory).
const unsigned long MAX_MOVIE_BYTES = 64ul << 20;

//! Inflates the rest of the file after `movie`'s header onto it, up to `wanted` bytes; false when it is not a
//! zlib stream.
bool inflateBody(std::FILE* file, unsigned long wanted, std::vector<unsigned char>& movie)
{
	z_stream stream{};
	if (inflateInit(&stream) != Z_OK)
		return false;
	std::vector<unsigned char> in(16384), out(65536);
	int status = Z_OK;
	while (status == Z_OK && movie.size() < wanted)
	{
		if (stream.avail_in == 0)
		{
			stream.avail_in = static_cast<uInt>(std::fread(in.data(), 1, in.size(), file));
			stream.next_in = in.data();
			if (stream.avail_in == 0)
				break;
		}
		stream.next_out = out.data();
		stream.avail_out = static_cast<uInt>(std::min<unsigned long>(out.size(), wanted - movie.size()));
		status = inflate(&stream, Z_NO_FLUSH);
		movie.insert(movie.end(), out.data(), stream.next_out);
	}
	inflateEnd(&stream);
	return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
}

//! The rest of the file after `movie`'s header, up to `wanted` bytes.
void readBody(std::FILE* file, unsigned long wanted, std::vector<unsigned char>& movie)
{
	unsigned char block[65536];
	size_t got = 0;
	while (movie.size() < wanted && (got = std::fread(block, 1, std::min<unsigned long>(sizeof block, wanted - movie.size()), file)) > 0)
		movie.insert(movie.end(), block, block + got);
}

//! Why the open movie is not whole; empty when it is: its signature, as many bytes as its header declares
//! (inflated when it is compressed), and its tags read whole.
std::string movieProblem(std::FILE* file)
{
	std::vector<unsigned char> movie(SWF_HEADER_BYTES);
	const size_t got = std::fread(movie.data(), 1, SWF_HEADER_BYTES, file);
	const bool signature = got == SWF_HEADER_BYTES && (movie[0] == 'F' || movie[0] == 'C') && movie[1] == 'W' &&
	                       movie[2] == 'S';
	if (!signature)
		return "damaged: not a Flash movie";
	const unsigned long declared =
	    movie[4] | unsigned(movie[5]) << 8 | unsigned(movie[6]) << 16 | static_cast<unsigned long>(movie[7]) << 24;
	if (declared > MAX_MOVIE_BYTES)
		return format("damaged: its header declares %lu bytes, more than %lu", declared, MAX_MOVIE_BYTES);
	if (movie[0] == 'F')
	{
		readBody(file, declared, movie);
		if (movie.size() < declared)
			return format("cut short: %lu of the %lu bytes its header declares", movie.size(), declared);
	}
	else
	{
		if (!inflateBody(file, declared, movie))
			return "damaged: its compressed body does not inflate";
		if (movie.size() < declared)
			return format("cut short: its body inflates to %lu of the %lu bytes its header declares",
			              movie.size() - SWF_HEADER_BYTES, declared > SWF_HEADER_BYTES ? declared - SWF_HEADER_BYTES : 0);
	}
	// Intended: unsafe input: a movie damaged past its header is refused here, not played as a jumble of panels.
	return MovieStructure::Problem(movie);
}

long readS32(const std::vector<unsigned char>& bytes, long at)
{
	return static_cast<int32_t>(bytes[at] | unsigned(bytes[at + 1]) << 8 | unsigned(bytes[at + 2]) << 16 |
	                            static_cast<uint32_t>(bytes[at + 3]) << 24);
}

//! Why the open binary scene is not whole; empty when it is: its signature, its table of pointers and every
//! pointer within the file (a file cut short loses what its last pointers point to).
std::string sceneProblem(std::FILE* file)
{
	std::vector<unsigned char> bytes;
	unsigned char block[65536];
	size_t got = 0;
	while ((got = std::fread(block, 1, sizeof block, file)) > 0)
		bytes.insert(bytes.end(), block, block + got);
	const long size = static_cast<long>(bytes.size());
	if (size < SCENE_HEADER_BYTES || bytes[0] != 'B' || bytes[1] != 'R' || bytes[2] != 'E' || bytes[3] != 'S')
		return "damaged: not a binary scene";
	const long count = readS32(bytes, SCENE_COUNT_OFFSET);
	if (count < 0 || count > (size - SCENE_HEADER_BYTES) / 4)
		return format("cut short: %lu bytes, too few for its %lu pointers", static_cast<unsigned long>(size),
		              static_cast<unsigned long>(count));
	for (long i = 0; i < count; ++i)
	{
		const long word = readS32(bytes, SCENE_HEADER_BYTES + 4 * i);
		const long target = word >= 0 && word <= size - 4 ? readS32(bytes, word) : -1;
		if (target < 0 || target > size)
			return format("cut short or damaged: a pointer reaches past its %lu bytes (pointer %lu)",
			              static_cast<unsigned long>(size), static_cast<unsigned long>(i));
	}
	return "";
}

std::string problemOf(const Essential& essential, const std::string& path)
{
	errno = 0;
	std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
	if (!file)
		return errno == ENOENT ? essential.whenMissing : std::string("cannot be read: ") + std::strerror(errno);
	if (std::fgetc(file.get()) == EOF)
		return "empty";
	std::rewind(file.get());
	switch (essential.kind)
	{
	case Kind::MOVIE: return movieProblem(file.get());
	case Kind::SCENE: return sceneProblem(file.get());
	default: return "";
	}
}

//! "<path of name>: <why>" in `problem`; false.
bool refuse(const char* name, const std::string& why, std::string& problem)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(name));
	problem = std::string(path.get()) + ": " + why;
	return false;
}

//! Checks one file; false with "<path>: <reason>" in `problem` when it cannot be used.
bool usable(const Essential& essential, std::string& problem)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(essential.name));
	const std::string why = problemOf(essential, path.get());
	return why.empty() || refuse(essential.name, why, problem);
}

//! The park's areas: each descriptor the list names, and the ground and the picture each names. Without them
//! a run would stand the skater in an empty sky.
bool parkUsable(std::string& problem)
{
	const WorldFileList list(PARK_LIST); // there and not empty: checked with the files above
	if (!list.IsValid())
		return refuse(PARK_LIST, "damaged: not a list of the park's areas", problem);
	for (const std::string& area : list.fileList)
	{
		if (area.empty())
			continue;
		if (!usable({area.c_str(), Kind::PLAIN, "missing: an area of the park is not described"}, problem))
			return false;
		const WorldDescriptor descriptor(area.c_str());
		if (!descriptor.IsValid())
			return refuse(area.c_str(), "damaged: not an area's description", problem);
		const Essential scenes[] = {{descriptor.physicalMap.c_str(), Kind::SCENE, "missing: an area of the park has no ground"},
		                            {descriptor.foregroundMap.c_str(), Kind::SCENE, "missing: an area of the park cannot be drawn"}};
		for (const Essential& scene : scenes)
			if (*scene.name && !usable(scene, problem))
				return false;
	}
	return true;
}
} // namespace

bool EssentialFiles::check(std::string& problem)
{
	for (const Essential& essential : ESSENTIALS)
		if (!usable(essential, problem))
			return false;
	return parkUsable(problem);
}
