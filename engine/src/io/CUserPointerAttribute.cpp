// User-pointer attribute: the pointer as an integer and as "0x" hexadecimal text of its full width.
#include "CUserPointerAttribute.h"

#include <cinttypes>
#include <cstdio>

namespace zaz
{
namespace io
{
s32 CUserPointerAttribute::getInt() const
{
	return static_cast<s32>(static_cast<u32>(reinterpret_cast<uintptr_t>(Pointer)));
}

// Intended: corrupted data: the text was written without bound and ran past a caller's buffer; it is cut to its size.
void CUserPointerAttribute::getString(c8* target, u32 targetSize) const
{
	if (!target || targetSize == 0)
		return;
	snprintf(target, targetSize, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(Pointer));
}

// Intended: wrong result: "0x%x" kept a 64-bit pointer's low half, which read back pointed elsewhere; the text
// holds the pointer's full width, here and in getString.
void CUserPointerAttribute::setString(const c8* text)
{
	uintptr_t value = 0;
	if (text && sscanf(text, "0x%" SCNxPTR, &value) == 1)
		Pointer = reinterpret_cast<void*>(value);
}
} // namespace io
} // namespace zaz
