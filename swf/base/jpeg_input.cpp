// The JPEG decoder factories: no decoder is built into this system, so they make none.
#include "base/jpeg_input.h"

namespace swf
{
namespace jpeg
{
input* input::create(rt_file*)
{
	return nullptr;
}

input* input::create_swf_jpeg2_header_only(rt_file*)
{
	return nullptr;
}
} // namespace jpeg
} // namespace swf
