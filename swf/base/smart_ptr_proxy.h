// One counted hold on an object's weak proxy: the part of a weak pointer that keeps the proxy alive.
#ifndef SWF_BASE_SMART_PTR_PROXY_H
#define SWF_BASE_SMART_PTR_PROXY_H

#include "base/weak_proxy.h"

namespace swf
{
//! One counted hold on a proxy.
class smart_ptr_proxy
{
public:
	smart_ptr_proxy() {}
	smart_ptr_proxy(const smart_ptr_proxy& other) { *this = other.m_ptr; }
	smart_ptr_proxy& operator=(const smart_ptr_proxy& other) { return *this = other.m_ptr; }
	~smart_ptr_proxy() { *this = nullptr; }

	//! Holds the new proxy before letting go of the old one.
	smart_ptr_proxy& operator=(weak_proxy* proxy)
	{
		if (proxy == m_ptr)
			return *this;
		if (proxy != nullptr)
			proxy->add_ref();
		if (m_ptr != nullptr)
			m_ptr->drop_ref();
		m_ptr = proxy;
		return *this;
	}
	bool is_alive() const { return m_ptr != nullptr && m_ptr->is_alive(); }
	weak_proxy* get() const { return m_ptr; }

private:
	weak_proxy* m_ptr = nullptr;
};
} // namespace swf

#endif
