// A name stored in a fixed-size field of a binary file, read up to its first zero byte and never past the field.
#ifndef ZAZ_IO_FIXED_NAME_FIELD_H
#define ZAZ_IO_FIXED_NAME_FIELD_H

#include "zazString.h"

namespace zaz
{
namespace io
{
inline core::stringc fixedNameField(const u8* field, u32 size)
{
	u32 length = 0;
	while (length < size && field[length])
		++length;
	return core::stringc(reinterpret_cast<const c8*>(field), length);
}
} // namespace io
} // namespace zaz

#endif
