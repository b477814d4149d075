// The JPEG decoder interface the image readers expect; this system has no decoder behind its factories.
#ifndef SWF_BASE_JPEG_INPUT_H
#define SWF_BASE_JPEG_INPUT_H

namespace swf
{
class rt_file;

namespace jpeg
{
class input
{
public:
	//! A decoder of a whole JPEG file; none here.
	static input* create(rt_file* in);
	//! A decoder of a SWF JPEG2 header whose tables come first; none here.
	static input* create_swf_jpeg2_header_only(rt_file* in);

	virtual ~input() {}
	//! Drops data the decoder has buffered ahead (between the tables and an image).
	virtual void discard_partial_buffer() = 0;
	virtual void start_image() = 0;
	virtual void finish_image() = 0;
	virtual int get_height() const = 0;
	virtual int get_width() const = 0;
	//! Decodes the next row as 3-byte colour pixels into row.
	virtual void read_scanline(unsigned char* row) = 0;
};
} // namespace jpeg
} // namespace swf

#endif
