// A counted reference to a player object.
#ifndef SWF_BASE_SMART_PTR_H
#define SWF_BASE_SMART_PTR_H

namespace swf
{
template <class T>
class smart_ptr
{
public:
	smart_ptr() {}
	smart_ptr(T* ptr) : m_ptr(ptr)
	{
		if (m_ptr != nullptr)
			m_ptr->add_ref();
	}
	smart_ptr(const smart_ptr& other) : smart_ptr(other.m_ptr) {}
	template <class U>
	smart_ptr(const smart_ptr<U>& other) : smart_ptr(other.get_ptr()) {}
	~smart_ptr()
	{
		if (m_ptr != nullptr)
			m_ptr->drop_ref();
	}

	smart_ptr& operator=(const smart_ptr& other)
	{
		set_ref(other.m_ptr);
		return *this;
	}
	smart_ptr& operator=(T* ptr)
	{
		set_ref(ptr);
		return *this;
	}

	//! Takes the new reference before dropping the old one: the old target may hold the last reference
	//! to the new one, or be the new one.
	void set_ref(T* ptr)
	{
		if (ptr == m_ptr)
			return;
		if (ptr != nullptr)
			ptr->add_ref();
		T* old = m_ptr;
		m_ptr = ptr;
		if (old != nullptr)
			old->drop_ref();
	}

	T* get_ptr() const { return m_ptr; }
	T* operator->() const { return m_ptr; }
	T& operator*() const { return *m_ptr; }
	operator T*() const { return m_ptr; }
	bool operator==(const smart_ptr& other) const { return m_ptr == other.m_ptr; }
	bool operator!=(const smart_ptr& other) const { return m_ptr != other.m_ptr; }
	bool operator==(T* ptr) const { return m_ptr == ptr; }
	bool operator!=(T* ptr) const { return m_ptr != ptr; }

private:
	T* m_ptr = nullptr;
};
} // namespace swf

#endif
