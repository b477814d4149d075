// MovieStructure: a Flash movie's tags read whole, as the start-up check reads the movies the game cannot do
// without.
#include "core/MovieStructure.h"

#include "player/tag_loaders.h"

#include <cstdint>
#include <cstdio>

namespace
{
const size_t HEADER_BYTES = 8;
const int END_TAG = 0, DO_ACTION_TAG = 12, SPRITE_TAG = 39, DO_INIT_ACTION_TAG = 59;
//! The highest tag number the file format defines; damage makes up larger ones (a tag number has 10 bits).
const int LAST_FORMAT_TAG = 93;
//! A tag's length field that says the length follows as 32 bits.
const uint32_t LONG_LENGTH = 0x3f;
//! Action codes from this one on carry a 16-bit length and that many bytes.
const unsigned char FIRST_ACTION_WITH_LENGTH = 0x80;

std::string at(const char* pattern, unsigned long a, unsigned long b)
{
	char text[160];
	std::snprintf(text, sizeof text, pattern, a, b);
	return text;
}

class TagReader
{
public:
	explicit TagReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

	//! The tags from `from` to `end`, filling it exactly; an end tag is the last.
	std::string tags(size_t from, size_t end) const
	{
		size_t p = from;
		while (p < end)
		{
			if (end - p < 2)
				return at("damaged: a tag header at byte %lu runs past its end at %lu", p, end);
			const unsigned header = u16(p);
			const int code = static_cast<int>(header >> 6);
			size_t body = p + 2;
			uint32_t length = header & LONG_LENGTH;
			if (length == LONG_LENGTH)
			{
				if (end - body < 4)
					return at("damaged: a tag header at byte %lu runs past its end at %lu", p, end);
				length = u32(body);
				body += 4;
			}
			if (length > end - body)
				return at("damaged: tag %lu at byte %lu runs past its end", static_cast<unsigned long>(code), p);
			if (!known(code))
				return at("damaged: tag %lu at byte %lu is none of a Flash movie", static_cast<unsigned long>(code), p);
			const std::string inside = tagBody(code, body, body + length);
			if (!inside.empty())
				return inside;
			p = body + length;
			if (code == END_TAG)
				return p == end ? std::string() : at("damaged: an end tag at byte %lu is not at its end %lu", p - 2, end);
		}
		return "";
	}

private:
	//! A tag of the format (the player passes over those it does not read) or one the player reads.
	static bool known(int code)
	{
		swf::ensure_loaders_registered();
		return code <= LAST_FORMAT_TAG || swf::get_tag_loader(code, nullptr);
	}

	std::string tagBody(int code, size_t body, size_t end) const
	{
		switch (code)
		{
		case SPRITE_TAG: // its id and frame count, then its own tags
			return end - body < 4 ? at("damaged: sprite at byte %lu is cut short", body, 0) : tags(body + 4, end);
		case DO_ACTION_TAG: return actions(body, end);
		case DO_INIT_ACTION_TAG: // the sprite's id, then the actions
			return end - body < 2 ? at("damaged: init actions at byte %lu are cut short", body, 0) : actions(body + 2, end);
		default: return "";
		}
	}

	//! Action records from `from`, filling the tag to `end`; an end action is the last (some tools leave it out,
	//! and the player supplies it).
	std::string actions(size_t from, size_t end) const
	{
		size_t p = from;
		while (p < end)
		{
			const unsigned char code = m_bytes[p];
			if (code == 0)
				return p + 1 == end ? std::string() : at("damaged: the actions at byte %lu end before their tag's end %lu", p, end);
			p += 1;
			if (code >= FIRST_ACTION_WITH_LENGTH)
			{
				if (end - p < 2 || u16(p) > end - p - 2)
					return at("damaged: action 0x%02lX at byte %lu runs past its tag", code, p - 1);
				p += 2 + u16(p);
			}
		}
		return "";
	}

	unsigned u16(size_t p) const { return m_bytes[p] | unsigned(m_bytes[p + 1]) << 8; }
	uint32_t u32(size_t p) const { return u16(p) | uint32_t(u16(p + 2)) << 16; }

	const std::vector<unsigned char>& m_bytes;
};
} // namespace

std::string MovieStructure::Problem(const std::vector<unsigned char>& movie)
{
	if (movie.size() <= HEADER_BYTES)
		return "damaged: no frame header";
	const uint32_t declared = movie[4] | uint32_t(movie[5]) << 8 | uint32_t(movie[6]) << 16 | uint32_t(movie[7]) << 24;
	const size_t end = declared < movie.size() ? declared : movie.size();
	// The frame header: the stage's rectangle (5 bits of field width, then four fields of it), rate and count.
	const size_t rectBits = 5 + 4 * size_t(movie[HEADER_BYTES] >> 3);
	const size_t firstTag = HEADER_BYTES + (rectBits + 7) / 8 + 4;
	if (firstTag > end)
		return "damaged: its frame header runs past its end";
	return TagReader(movie).tags(firstTag, end);
}
