// Base of every engine object: a reference count that starts at one and deletes the object at zero.
#ifndef ZAZ_I_REFERENCE_COUNTED_H
#define ZAZ_I_REFERENCE_COUNTED_H

#include "zazTypes.h"

namespace zaz
{
class IReferenceCounted
{
public:
	IReferenceCounted() = default;
	IReferenceCounted(const IReferenceCounted&) = delete;
	IReferenceCounted& operator=(const IReferenceCounted&) = delete;
	virtual ~IReferenceCounted() = default;

	//! Adds one reference; every holder that keeps a pointer grabs it once.
	void grab() const { ++ReferenceCounter; }

	//! Removes one reference. The drop that reaches zero calls onDelete, destroys the object and returns true.
	bool drop() const
	{
		--ReferenceCounter;
		if (ReferenceCounter == 0)
		{
			IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
			self->onDelete();
			delete self;
			return true;
		}
		return false;
	}

	s32 getReferenceCount() const { return ReferenceCounter; }

	//! Debug name: a text pointer that is stored, never copied or owned.
	const c8* getDebugName() const { return DebugName; }

protected:
	void setDebugName(const c8* newName) { DebugName = newName; }

	//! Called by the last drop just before the object is deleted.
	virtual void onDelete() {}

private:
	mutable s32 ReferenceCounter = 1;
	const c8* DebugName = nullptr;
};
} // namespace zaz

#endif
