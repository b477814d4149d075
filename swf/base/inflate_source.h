// Where the inflating file takes its decompressed bytes from: zlib on the reader's thread, or a worker ahead of it.
#ifndef SWF_BASE_INFLATE_SOURCE_H
#define SWF_BASE_INFLATE_SOURCE_H

namespace swf
{
//! Used from one thread at a time (the reader's). A source never logs: the inflating file reports the
//! failure when the reader reaches it, so that it stands in the log where the reading met it.
class inflate_source
{
public:
	virtual ~inflate_source() = default;

	//! Copies up to bytes decompressed bytes to destination; fewer only when the stream ended or failed.
	virtual int pull(unsigned char* destination, int bytes) = 0;
	//! True once the last byte of a stream that ended well was pulled.
	virtual bool ended() const = 0;
	//! The first failure's text once the pulling reached it; null before (and after a good restart).
	virtual const char* failure() const = 0;
	//! Back to the first byte: decompression starts over from the start of the compressed data.
	virtual void restart() = 0;
	//! Gives back the compressed bytes read but not consumed, so that the input stands just after the ones
	//! consumed, and ends zlib; RT_FILE_CLOSE_ERROR when zlib cannot end, else RT_FILE_NO_ERROR. Last call.
	virtual int finish() = 0;
};
} // namespace swf

#endif
