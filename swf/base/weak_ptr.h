// A reference that does not keep its player object alive and reads null once the object is gone.
#ifndef SWF_BASE_WEAK_PTR_H
#define SWF_BASE_WEAK_PTR_H

#include "base/smart_ptr.h"
#include "base/smart_ptr_proxy.h"

namespace swf
{
template <class T>
class weak_ptr
{
public:
	weak_ptr() {}
	weak_ptr(T* ptr) { *this = ptr; }
	weak_ptr(const smart_ptr<T>& ptr) { *this = ptr.get_ptr(); }
	weak_ptr(const weak_ptr& other) { *this = other.get_ptr(); }

	weak_ptr& operator=(T* ptr)
	{
		m_ptr = ptr;
		m_proxy = ptr == nullptr ? nullptr : ptr->get_weak_proxy();
		return *this;
	}
	weak_ptr& operator=(const smart_ptr<T>& ptr) { return *this = ptr.get_ptr(); }
	weak_ptr& operator=(const weak_ptr& other) { return *this = other.get_ptr(); }

	//! The target, or null once it has died (and then the proxy is let go).
	T* get_ptr() const
	{
		if (m_ptr != nullptr && !m_proxy.is_alive())
		{
			m_proxy = nullptr;
			m_ptr = nullptr;
		}
		return m_ptr;
	}
	T* operator->() const { return get_ptr(); }
	operator T*() const { return get_ptr(); }
	bool operator==(T* ptr) const { return get_ptr() == ptr; }
	bool operator!=(T* ptr) const { return get_ptr() != ptr; }

private:
	mutable smart_ptr_proxy m_proxy;
	mutable T* m_ptr = nullptr;
};
} // namespace swf

#endif
