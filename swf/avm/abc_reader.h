// The field reader of an ActionScript 3 block: its variable-length integers, strings and counts, over the
// tag that holds the block.
#ifndef SWF_AVM_ABC_READER_H
#define SWF_AVM_ABC_READER_H

#include "base/array.h"

#include <cstdint>

namespace swf
{
class membuf;
class rt_string;
class stream;

//! Counts are cut to what the rest of the tag can hold at the smallest size of one record, and tables grow
//! record by record only while the data lasts: a tag may claim far more bytes than the file holds (reads
//! past the data give zeros and do not move), so neither a count nor a length can make the reader loop
//! long or allocate beyond what the file really holds.
class abc_reader
{
public:
	explicit abc_reader(stream* in) : m_in(in) {}

	//! A variable-length integer (one to five bytes, seven bits each from the lowest).
	uint32_t u30();
	//! The same bits as a signed value: a negative number takes all five bytes.
	int32_t s30() { return static_cast<int32_t>(u30()); }
	int u8();
	int u16();
	double d64();
	//! A u30 byte count, then the bytes, NUL bytes dropped.
	void string(rt_string* out);
	//! Appends up to length bytes of the tag to out: only the bytes really there.
	void bytes(membuf* out, int length);
	//! A u30 count of records of at least min_record_bytes each; a count that the tag cannot hold is cut
	//! to what it can, with a log line.
	int count(int min_record_bytes);
	//! Cuts an already read count the same way.
	int bound(uint32_t count, int min_record_bytes);
	//! Bytes from here to the end of the tag.
	int64_t bytes_left() const;
	//! Whether a read has met the end of the data; every table stops growing then.
	bool exhausted() const { return m_exhausted; }
	stream* get_stream() const { return m_in; }

private:
	//! Notes the end of the data when a read that began at `before` did not take `bytes` bytes.
	void expect(int before, int bytes);
	void note_end();

	stream* m_in;
	bool m_exhausted = false;
};

//! Appends up to count records to out, each default-made and then filled by read_one, until the data ends.
template <class T, class F>
void read_records(abc_reader& in, int count, array<T>* out, F read_one)
{
	for (int i = 0; i < count && !in.exhausted(); ++i)
	{
		out->push_back(T());
		read_one(out->back());
	}
}
} // namespace swf

#endif
