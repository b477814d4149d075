// Intrusive reference counting of the player's shared objects, with a weak proxy made on first demand.
#ifndef SWF_BASE_REF_COUNTED_H
#define SWF_BASE_REF_COUNTED_H

#include "base/weak_proxy.h"

namespace swf
{
//! Created with count 0; the object deletes itself when its count drops from 1 to 0.
class ref_counted
{
public:
	ref_counted() {}
	ref_counted(const ref_counted&) = delete;
	ref_counted& operator=(const ref_counted&) = delete;
	virtual ~ref_counted();

	void add_ref() const { ++m_ref_count; }
	void drop_ref();
	int get_ref_count() const { return m_ref_count; }
	//! The object's proxy, made on the first call and held by the object until it dies.
	weak_proxy* get_weak_proxy() const;

private:
	mutable int m_ref_count = 0;
	mutable weak_proxy* m_weak_proxy = nullptr;
};
} // namespace swf

#endif
