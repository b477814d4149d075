// The bytes of the frame tags a timeline keeps while it loads, read back once, in the order kept.
#ifndef SWF_PLAYER_KEPT_FRAME_TAGS_H
#define SWF_PLAYER_KEPT_FRAME_TAGS_H

#include "base/array.h"

namespace swf
{
//! Records of bytes appended one after another and read back from the first. They lie in chunks that are
//! never moved: a long timeline keeps megabytes, which a growing block would copy again at every step. The
//! chunks grow with what is kept: a sprite of one placement takes a few hundred bytes, not a long timeline's
//! chunk.
class kept_frame_tags
{
public:
	kept_frame_tags() {}
	kept_frame_tags(const kept_frame_tags&) = delete;
	kept_frame_tags& operator=(const kept_frame_tags&) = delete;
	~kept_frame_tags() { clear(); }

	//! Room for a record of length bytes after the last, to be filled and then committed; null when the
	//! memory cannot be had. Valid until the next call of room or clear.
	unsigned char* room(int length)
	{
		if (m_last != nullptr && length <= m_last->size - m_last->used)
			return m_last->bytes + m_last->used;
		return room_in_new_chunk(length);
	}
	//! Takes the record of length bytes written at room.
	void commit(int length)
	{
		m_last->used += length;
		++m_kept;
	}
	int kept() const { return m_kept; }
	int read() const { return m_read; }
	//! The first record not yet read, with the bytes kept from it on in its chunk (the record and those
	//! after it) in *held; only while read() < kept().
	const unsigned char* next(int* held)
	{
		while (m_read_offset == m_chunks[m_read_chunk].used)
		{
			++m_read_chunk;
			m_read_offset = 0;
		}
		const chunk& c = m_chunks[m_read_chunk];
		*held = c.used - m_read_offset;
		return c.bytes + m_read_offset;
	}
	//! Moves past the record next handed out, of length bytes.
	void skip(int length)
	{
		m_read_offset += length;
		++m_read;
	}
	//! Frees every record.
	void clear();

private:
	struct chunk
	{
		unsigned char* bytes;
		int used;
		int size;
	};

	unsigned char* room_in_new_chunk(int length);

	array<chunk> m_chunks;
	chunk* m_last = nullptr;
	int m_kept = 0;
	int m_read = 0;
	int m_read_chunk = 0;
	int m_read_offset = 0;
	//! The size of the next chunk; 0 before the first.
	int m_next_chunk_bytes = 0;
};
} // namespace swf

#endif
