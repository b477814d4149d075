// zaz::io::CUserPointerAttribute: an attribute holding a pointer it never frees.
#ifndef ZAZ_C_USER_POINTER_ATTRIBUTE_H
#define ZAZ_C_USER_POINTER_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
//! Its own text is empty, so it is written to XML with an empty value and never read back.
class CUserPointerAttribute : public IAttribute
{
public:
	CUserPointerAttribute(const c8* name, void* value, bool readOnly = false) : IAttribute(name, readOnly), Pointer(value)
	{
	}

	//! The low 32 bits of the pointer: all an integer of the interface holds.
	s32 getInt() const override;
	bool getBool() const override { return Pointer != nullptr; }
	void* getUserPointer() const override { return Pointer; }
	//! "0x" and every hexadecimal digit of the pointer, cut to targetSize characters with the terminator.
	void getString(c8* target, u32 targetSize) const;

	using IAttribute::getString;
	using IAttribute::setString;
	//! Reads "0x" and a hexadecimal number of the pointer's full width; other text changes nothing.
	void setString(const c8* text) override;
	void setUserPointer(void* value) override { Pointer = value; }

	E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER; }
	const wchar_t* getTypeString() const override { return L"userPointer"; }

	void* Pointer;
};
} // namespace io
} // namespace zaz

#endif
