// The field reader of an ActionScript 3 block: its variable-length integers, strings and counts, over the
// tag that holds the block.
#ifndef SWF_AVM_ABC_READER_H
#define SWF_AVM_ABC_READER_H

#include <cstdint>

namespace swf
{
class rt_string;
class stream;

//! Every count it reads is cut to what the rest of the tag can hold at the smallest size of one record, so
//! a damaged or hostile block can neither loop long nor allocate beyond its own size. Bytes past the tag
//! read as zero (the stream's rule), so records there are empty.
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
	//! A u30 count of records of at least min_record_bytes each; a count that the tag cannot hold is cut
	//! to what it can, with a log line.
	int count(int min_record_bytes);
	//! Cuts an already read count the same way.
	int bound(uint32_t count, int min_record_bytes);
	//! Bytes from here to the end of the tag.
	int64_t bytes_left() const;
	stream* get_stream() const { return m_in; }

private:
	stream* m_in;
};
} // namespace swf

#endif
