// EssentialFiles: the data files the game cannot play without, checked whole before anything else starts.
#include "core/EssentialFiles.h"

#include "core/AppPath.h"

#include <zlib.h>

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
	MOVIE
};

struct Essential
{
	const char* name;
	Kind kind;
	//! Said of a missing file.
	const char* whenMissing;
};

// The resource map comes first: a folder without it holds no game data at all.
const Essential ESSENTIALS[] = {
	{"./zzzz_mapping.bin", Kind::PLAIN, "missing: this folder holds no game data"},
	{"./char_select.swf", Kind::MOVIE, "missing: the main menu cannot be shown"},
	{"./Tricks.swf", Kind::MOVIE, "missing: a run has no heads-up display"},
	{"./in_game_menu.swf", Kind::MOVIE, "missing: a run has no pause menu"},
	{"./skateworld.array", Kind::PLAIN, "missing: the park has no list of its areas"},
};

const int SWF_HEADER_BYTES = 8;

std::string format(const char* pattern, unsigned long a, unsigned long b)
{
	char text[128];
	std::snprintf(text, sizeof text, pattern, a, b);
	return text;
}

//! The bytes a compressed body inflates to, up to `wanted`; -1 when it is not a zlib stream.
long inflatedSize(std::FILE* file, unsigned long wanted)
{
	z_stream stream{};
	if (inflateInit(&stream) != Z_OK)
		return -1;
	std::vector<unsigned char> in(16384), out(65536);
	unsigned long total = 0;
	int status = Z_OK;
	while (status == Z_OK && total < wanted)
	{
		if (stream.avail_in == 0)
		{
			stream.avail_in = static_cast<uInt>(std::fread(in.data(), 1, in.size(), file));
			stream.next_in = in.data();
			if (stream.avail_in == 0)
				break;
		}
		stream.next_out = out.data();
		stream.avail_out = static_cast<uInt>(out.size());
		status = inflate(&stream, Z_NO_FLUSH);
		total += out.size() - stream.avail_out;
	}
	inflateEnd(&stream);
	return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ? long(total) : -1;
}

//! Why the open movie is not whole; empty when it is.
std::string movieProblem(std::FILE* file)
{
	unsigned char header[SWF_HEADER_BYTES] = {};
	const size_t got = std::fread(header, 1, SWF_HEADER_BYTES, file);
	const bool signature = got == SWF_HEADER_BYTES && (header[0] == 'F' || header[0] == 'C') && header[1] == 'W' &&
	                       header[2] == 'S';
	if (!signature)
		return "damaged: not a Flash movie";
	const unsigned long declared =
	    header[4] | unsigned(header[5]) << 8 | unsigned(header[6]) << 16 | static_cast<unsigned long>(header[7]) << 24;
	if (header[0] == 'F')
	{
		std::fseek(file, 0, SEEK_END);
		const long size = std::ftell(file);
		if (size >= 0 && static_cast<unsigned long>(size) < declared)
			return format("cut short: %lu of the %lu bytes its header declares", static_cast<unsigned long>(size), declared);
		return "";
	}
	const unsigned long body = declared > SWF_HEADER_BYTES ? declared - SWF_HEADER_BYTES : 0;
	const long inflated = inflatedSize(file, body);
	if (inflated < 0)
		return "damaged: its compressed body does not inflate";
	if (static_cast<unsigned long>(inflated) < body)
		return format("cut short: its body inflates to %lu of the %lu bytes its header declares",
		              static_cast<unsigned long>(inflated), body);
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
	return essential.kind == Kind::MOVIE ? movieProblem(file.get()) : "";
}
} // namespace

bool EssentialFiles::check(std::string& problem)
{
	for (const Essential& essential : ESSENTIALS)
	{
		const std::unique_ptr<char[]> path(GetCurrentPath(essential.name));
		const std::string why = problemOf(essential, path.get());
		if (!why.empty())
		{
			problem = std::string(path.get()) + ": " + why;
			return false;
		}
	}
	return true;
}
