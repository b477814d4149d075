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
	//! Deletes the object when the count falls to 0; calls one_holder_left when it falls to 1 and that was
	//! asked for.
	void drop_ref();
	int get_ref_count() const { return m_ref_count; }
	//! The object's proxy, made on the first call and held by the object until it dies.
	weak_proxy* get_weak_proxy() const;

protected:
	//! Asks for one call of one_holder_left, the next time the count falls to 1.
	// Intended: unsafe input: objects scripts dropped stayed held by the player's list of every object until a later pass, and a movie making and dropping arrays grew by gigabytes.
	void report_one_holder_left() const { m_report_one_holder = true; }
	//! The count fell to 1, as asked: the holder that remains may be a list of every object (a player's).
	virtual void one_holder_left() {}

private:
	mutable int m_ref_count = 0;
	mutable bool m_report_one_holder = false;
	mutable weak_proxy* m_weak_proxy = nullptr;
};
} // namespace swf

#endif
