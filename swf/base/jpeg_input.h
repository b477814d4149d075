// The JPEG decoder the image readers use: whole files, or SWF JPEG data whose tables come first.
#ifndef SWF_BASE_JPEG_INPUT_H
#define SWF_BASE_JPEG_INPUT_H

namespace swf
{
class rt_file;

namespace jpeg
{
//! Damaged data never ends the process: a failing image reports false from start_image, and rows past
//! a failure come out black.
class input
{
public:
	//! A decoder of a whole JPEG file read from the file's position, its header read; null when the data
	//! is not a readable JPEG image.
	static input* create(rt_file* in);
	//! A decoder that has read a table-only stream (or the tables before an image) from the file; the
	//! images that share those tables follow, in the same file or in one given to set_input. Null when
	//! the data does not start a JPEG stream.
	static input* create_swf_jpeg2_header_only(rt_file* in);

	virtual ~input() {}
	//! Reads the following bytes from another file (the decoder does not own it); null for none.
	virtual void set_input(rt_file* in) = 0;
	//! Drops data the decoder has buffered ahead (between the tables and an image).
	virtual void discard_partial_buffer() = 0;
	//! Reads the next image's header and starts decoding it; false when there is no readable image.
	virtual bool start_image() = 0;
	virtual void finish_image() = 0;
	virtual int get_height() const = 0;
	virtual int get_width() const = 0;
	//! Decodes the next row as 3-byte colour pixels into row.
	virtual void read_scanline(unsigned char* row) = 0;
};
} // namespace jpeg
} // namespace swf

#endif
