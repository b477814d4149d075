// zaz::io::IAttributeExchangingObject: an object that writes its state to and reads it from an attribute list.
#ifndef ZAZ_I_ATTRIBUTE_EXCHANGING_OBJECT_H
#define ZAZ_I_ATTRIBUTE_EXCHANGING_OBJECT_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IAttributes;

//! Options of one attribute exchange.
struct SAttributeReadWriteOptions
{
	s32 Flags = 0;
	const c8* Filename = nullptr;
};

class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
	//! Writes the object's state into out; nothing unless overridden.
	virtual void serializeAttributes(IAttributes* /*out*/, SAttributeReadWriteOptions* /*options*/ = nullptr) const {}
	//! Reads the object's state from in; nothing unless overridden.
	virtual void deserializeAttributes(IAttributes* /*in*/, SAttributeReadWriteOptions* /*options*/ = nullptr) {}
	~IAttributeExchangingObject() override = default;
};
} // namespace io
} // namespace zaz

#endif
