// zaz::io::CEnumAttribute: an attribute holding a text out of a table of literals.
#ifndef ZAZ_C_ENUM_ATTRIBUTE_H
#define ZAZ_C_ENUM_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
class CEnumAttribute : public IAttribute
{
public:
	//! literals is a table ended by a null entry; null keeps no table.
	CEnumAttribute(const c8* name, const c8* value, const c8* const* literals, bool readOnly = false);

	//! Index of the first literal equal to the current text ignoring the case of 'A'..'Z'; -1 when
	//! none is (or the table is empty).
	s32 getInt() const override;
	f32 getFloat() const override { return static_cast<f32>(getInt()); }
	core::stringc getString() const override { return CurrentLiteral; }
	core::stringw getStringW() const override { return core::stringw(CurrentLiteral.c_str()); }
	//! A text found nowhere (-1) counts as true, as only index 0 is false.
	bool getBool() const override { return getInt() != 0; }
	const c8* getEnum() const override { return CurrentLiteral.c_str(); }

	//! The literal at that index, or the empty text outside the table.
	void setInt(s32 index) override;
	void setFloat(f32 value) override;
	using IAttribute::setString;
	//! Stored as it is, not checked against the table.
	void setString(const c8* text) override { CurrentLiteral = text; }
	//! A table given replaces the held one (null keeps it), then the text is set.
	void setEnum(const c8* value, const c8* const* literals) override;

	const core::array<core::stringc>& getLiterals() const { return Literals; }

	E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
	const wchar_t* getTypeString() const override { return L"enum"; }

	core::stringc CurrentLiteral;
	core::array<core::stringc> Literals;
};
} // namespace io
} // namespace zaz

#endif
