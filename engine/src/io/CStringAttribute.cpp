// String attribute: 8-bit and wide text, number conversions and the hexadecimal byte form.
#include "CStringAttribute.h"

#include "attributeText.h"
#include "fast_atof.h"

#include <cstring>

namespace zaz
{
namespace io
{
namespace
{
const c8 HexDigits[] = "0123456789abcdef";

//! Only lower-case digits count; anything else, 'A'..'F' included, is 0.
u32 hexDigitValue(c8 c)
{
	if (c >= '0' && c <= '9')
		return static_cast<u32>(c - '0');
	if (c >= 'a' && c <= 'f')
		return static_cast<u32>(c - 'a' + 10);
	return 0;
}
} // namespace

CStringAttribute::CStringAttribute(const c8* name, const c8* value, bool readOnly)
    : IAttribute(name, readOnly), IsWide(false), Text(value)
{
}

CStringAttribute::CStringAttribute(const c8* name, const wchar_t* value, bool readOnly)
    : IAttribute(name, readOnly), IsWide(true), TextW(value)
{
}

s32 CStringAttribute::getInt() const
{
	return decimalTextToInt(getString().c_str());
}

f32 CStringAttribute::getFloat() const
{
	return core::fast_atof(getString().c_str());
}

core::stringc CStringAttribute::getString() const
{
	return IsWide ? core::stringc(TextW.c_str()) : Text;
}

core::stringw CStringAttribute::getStringW() const
{
	return IsWide ? TextW : core::stringw(Text.c_str());
}

bool CStringAttribute::getBool() const
{
	return IsWide ? TextW.equals_ignore_case(core::stringw(L"true")) : Text.equals_ignore_case(core::stringc("true"));
}

void CStringAttribute::getBinary(void* outData, s32 maxLength) const
{
	if (!outData || maxLength < 1)
		return;
	u8* out = static_cast<u8*>(outData);
	std::memset(out, 0, static_cast<size_t>(maxLength));
	const core::stringc text = getString();
	const u32 length = text.size();
	for (u32 p = 0; p < static_cast<u32>(maxLength) && 2 * p < length; ++p)
	{
		u32 value = hexDigitValue(text[2 * p]) * 16;
		if (2 * p + 1 < length)
			value += hexDigitValue(text[2 * p + 1]);
		out[p] = static_cast<u8>(value);
	}
}

template <class TString>
void CStringAttribute::setText(const TString& text)
{
	if (IsWide)
		TextW = text.c_str();
	else
		Text = text.c_str();
}

void CStringAttribute::setInt(s32 value)
{
	setText(core::stringc(value));
}

void CStringAttribute::setFloat(f32 value)
{
	setText(core::stringc(static_cast<f64>(value)));
}

void CStringAttribute::setString(const c8* text)
{
	setText(core::stringc(text));
}

void CStringAttribute::setString(const wchar_t* text)
{
	setText(core::stringw(text));
}

// Intended: lost data: a wide string kept its bytes in its unused 8-bit text, where they were hidden and lost
// when the list was saved; they go to its wide text, the text it shows and writes to XML.
void CStringAttribute::setBinary(const void* data, s32 length)
{
	core::stringc hex;
	if (data && length > 0)
	{
		const u8* bytes = static_cast<const u8*>(data);
		hex.reserve(static_cast<u32>(length) * 2 + 1);
		for (s32 i = 0; i < length; ++i)
		{
			hex.append(HexDigits[bytes[i] >> 4]);
			hex.append(HexDigits[bytes[i] & 0x0F]);
		}
	}
	setText(hex);
}
} // namespace io
} // namespace zaz
