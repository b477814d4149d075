// The shared liveness flag of a counted object, held by the object and by every weak pointer to it.
#ifndef SWF_BASE_WEAK_PROXY_H
#define SWF_BASE_WEAK_PROXY_H

#include "base/script_memory.h"

#include <new>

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

	// Script objects make their proxies (a function refers to itself weakly): script memory.
	static void* operator new(std::size_t size)
	{
		script_memory::charge(script_memory::block_bytes(size));
		return ::operator new(size);
	}
	static void operator delete(void* block, std::size_t size)
	{
		script_memory::release(script_memory::block_bytes(size));
		::operator delete(block);
	}

	//! Called by the object's destructor.
	void notify_object_died() { m_alive = false; }
	int get_ref_count() const { return m_ref_count; }

private:
	int m_ref_count = 0;
	bool m_alive = true;
};
} // namespace swf

#endif
