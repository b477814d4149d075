// zaz::io::CStringAttribute: an attribute holding 8-bit or wide text, also usable as hexadecimal bytes.
#ifndef ZAZ_C_STRING_ATTRIBUTE_H
#define ZAZ_C_STRING_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
//! Text made from wide characters stays wide (TextW) for the attribute's whole life; text made from
//! 8-bit characters stays in Text. The one not in use is empty.
class CStringAttribute : public IAttribute
{
public:
	CStringAttribute(const c8* name, const c8* value, bool readOnly = false);
	CStringAttribute(const c8* name, const wchar_t* value, bool readOnly = false);

	//! strtol in base 10 of the 8-bit text.
	s32 getInt() const override;
	//! fast_atof of the 8-bit text.
	f32 getFloat() const override;
	core::stringc getString() const override;
	core::stringw getStringW() const override;
	//! "true" in any letter case is true here, unlike the bool kind's exact comparison.
	bool getBool() const override;
	//! Decodes the text (a wide text narrowed) as two hexadecimal digits per byte into maxLength bytes,
	//! zero-filled first.
	void getBinary(void* outData, s32 maxLength) const override;

	void setInt(s32 value) override;
	void setFloat(f32 value) override;
	void setString(const c8* text) override;
	void setString(const wchar_t* text) override;
	//! The text becomes two lower-case hexadecimal digits per byte, in the attribute's own width.
	void setBinary(const void* data, s32 length) override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
	const wchar_t* getTypeString() const override { return L"string"; }

	bool IsWide;
	core::stringc Text;
	core::stringw TextW;

private:
	template <class TString>
	void setText(const TString& text);
};
} // namespace io
} // namespace zaz

#endif
