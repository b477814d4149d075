// zaz::res::Ptr, Data, String and vector: the 32-bit reference words of a relocated binary scene image.
#ifndef ZAZ_RES_DATA_H
#define ZAZ_RES_DATA_H

#include "zazTypes.h"

namespace zaz
{
namespace res
{
//! A stored pointer of a binary scene image. In the file the word holds the target's file offset;
//! relocation turns it into the distance in bytes from the word itself to its target, so a 32-bit
//! record layout reaches its targets on a 64-bit machine. 0 is null.
template <class T>
struct Ptr
{
	s32 Offset;

	T* get() const
	{
		if (!Offset)
			return nullptr;
		const c8* self = reinterpret_cast<const c8*>(this);
		return reinterpret_cast<T*>(const_cast<c8*>(self + Offset));
	}

	//! Points the word at target, which must lie in the same image (null stores 0).
	void set(const T* target)
	{
		Offset = target ? static_cast<s32>(reinterpret_cast<const c8*>(target) - reinterpret_cast<const c8*>(this))
		                : 0;
	}
};

//! A stored pointer to data of type T; the image's records call the word `ptr`.
template <class T>
struct Data
{
	Ptr<T> ptr;
};

//! A stored pointer to a NUL-terminated byte string, or null.
struct String : Data<c8>
{
	//! The text; an absent string reads as the empty one.
	const c8* c_str() const
	{
		const c8* text = ptr.get();
		return text ? text : "";
	}
	bool empty() const { return c_str()[0] == 0; }
};

//! A stored array: an element count and a stored pointer to that many contiguous elements.
template <class T>
struct vector
{
	s32 m_size;
	Ptr<T> m_ptr;

	u32 size() const { return m_size > 0 ? static_cast<u32>(m_size) : 0; }
	bool empty() const { return size() == 0; }
	T* begin() const { return m_ptr.get(); }
	T* end() const { return begin() + size(); }
	T& operator[](u32 index) const { return begin()[index]; }
	//! The element at index, or null when index is outside the array.
	T* at(s32 index) const { return index >= 0 && static_cast<u32>(index) < size() ? begin() + index : nullptr; }
};

} // namespace res
} // namespace zaz

#endif
