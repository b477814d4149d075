// Reference counting and the weak proxy's lifetime.
#include "base/ref_counted.h"

namespace swf
{
// The last drop_ref deletes the object, whose destructor tells the weak proxy before giving up its
// own reference to it.
ref_counted::~ref_counted()
{
	if (m_weak_proxy != nullptr)
	{
		m_weak_proxy->notify_object_died();
		m_weak_proxy->drop_ref();
	}
}

void ref_counted::drop_ref()
{
	const int left = --m_ref_count;
	if (left == 0)
		delete this;
	else if (left == 1 && m_report_one_holder)
	{
		// Cleared before the call, so that one_holder_left can ask again.
		m_report_one_holder = false;
		one_holder_left();
	}
}

weak_proxy* ref_counted::get_weak_proxy() const
{
	if (m_weak_proxy == nullptr)
	{
		m_weak_proxy = new weak_proxy();
		m_weak_proxy->add_ref();
	}
	return m_weak_proxy;
}
} // namespace swf
