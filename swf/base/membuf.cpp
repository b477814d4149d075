// Byte buffer storage in 256-byte steps through the player's allocation hooks.
#include "base/membuf.h"

#include "base/log.h"
#include "base/rt_string.h"
#include "base/swf_alloc.h"

#include <climits>
#include <cstring>

namespace swf
{
membuf::membuf(read_only_enum, const void* data, int size)
	: m_size(size < 0 || data == nullptr ? 0 : size)
	, m_data(static_cast<unsigned char*>(const_cast<void*>(data)))
	, m_read_only(true)
{
}

membuf::membuf(const void* data, int size)
{
	append(data, size);
}

membuf::membuf(const membuf& other)
{
	append(other.m_data, other.m_size);
}

membuf::membuf(const rt_string& text)
{
	append(text.c_str(), text.size());
}

membuf& membuf::operator=(const membuf& other)
{
	if (this == &other)
		return *this;
	release();
	append(other.m_data, other.m_size);
	return *this;
}

membuf::~membuf()
{
	release();
}

void membuf::release()
{
	if (!m_read_only && m_data != nullptr)
		SwfFree(m_data);
	m_data = nullptr;
	m_size = 0;
	m_capacity = 0;
	m_read_only = false;
}

int membuf::capacity_for(int size)
{
	if (size == 0)
		return 256;
	return (size + 255) & ~255;
}

bool membuf::resize(int new_size)
{
	// Intended: crash: a size near the int limit wrapped the capacity, or the allocation failed, and bytes were then written past the storage.
	if (m_read_only || new_size < 0 || new_size > INT_MAX - 255)
	{
		log_error("membuf: can't resize to %d bytes\n", new_size);
		return false;
	}
	const int capacity = capacity_for(new_size);
	if (capacity != m_capacity)
	{
		unsigned char* moved = static_cast<unsigned char*>(SwfRealloc(m_data, capacity, m_capacity, MEMHINT_NONE));
		if (moved == nullptr)
		{
			log_error("membuf: out of memory for %d bytes\n", new_size);
			return false;
		}
		m_data = moved;
		m_capacity = capacity;
	}
	m_size = new_size;
	return true;
}

bool membuf::append(unsigned char byte)
{
	return append(&byte, 1);
}

bool membuf::append(const void* data, int size)
{
	if (size <= 0)
		return size == 0;
	const int old_size = m_size;
	if (size > INT_MAX - old_size || !resize(old_size + size))
		return false;
	std::memcpy(m_data + old_size, data, size);
	return true;
}

bool membuf::append(const rt_string& text)
{
	return append(text.c_str(), text.size());
}

bool membuf::append(const membuf& other)
{
	// Intended: crash: a buffer appended to itself was read after its storage had moved.
	if (&other == this)
		return append(membuf(other));
	return append(other.m_data, other.m_size);
}

void membuf::shrink()
{
	if (m_read_only || m_data == nullptr || m_capacity == m_size)
		return;
	// A smaller block that cannot be had leaves the larger one in use.
	if (unsigned char* moved = static_cast<unsigned char*>(SwfRealloc(m_data, m_size, m_capacity, MEMHINT_NONE)))
	{
		m_data = moved;
		m_capacity = m_size;
	}
}

bool membuf::operator==(const membuf& other) const
{
	return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, m_size) == 0);
}
} // namespace swf
