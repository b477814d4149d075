// Colour attribute: the hexadecimal ARGB text that XML holds.
#include "CColorAttribute.h"

#include <cstdio>

namespace zaz
{
namespace io
{
core::stringw CColorAttribute::getStringW() const
{
	c8 text[16];
	snprintf(text, sizeof(text), "%08x", static_cast<u32>(getInt()));
	return core::stringw(text);
}

void CColorAttribute::setString(const c8* text)
{
	unsigned int argb = 0;
	if (!text || sscanf(text, "%8x", &argb) != 1)
		argb = 0;
	setColor(video::SColor(argb));
}
} // namespace io
} // namespace zaz
