// The shared liveness flag of a counted object, held by the object and by every weak pointer to it.
#ifndef SWF_BASE_WEAK_PROXY_H
#define SWF_BASE_WEAK_PROXY_H

namespace swf
{
class weak_proxy
{
public:
	weak_proxy() {}
	weak_proxy(const weak_proxy&) = delete;
	weak_proxy& operator=(const weak_proxy&) = delete;

	void add_ref() { ++m_ref_count; }
	//! Deletes the proxy when its last holder lets go.
	void drop_ref()
	{
		if (--m_ref_count == 0)
			delete this;
	}
	bool is_alive() const { return m_alive; }
	//! Called by the object's destructor.
	void notify_object_died() { m_alive = false; }
	int get_ref_count() const { return m_ref_count; }

private:
	int m_ref_count = 0;
	bool m_alive = true;
};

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
