// A growable byte buffer, or a read-only view of bytes owned elsewhere.
#ifndef SWF_BASE_MEMBUF_H
#define SWF_BASE_MEMBUF_H

namespace swf
{
class rt_string;

class membuf
{
public:
	enum read_only_enum
	{
		READ_ONLY
	};

	membuf() {}
	//! A view of size bytes at data, which stay the caller's.
	membuf(read_only_enum, const void* data, int size);
	membuf(const void* data, int size);
	membuf(const membuf& other);
	//! The string's text without its terminating zero.
	explicit membuf(const rt_string& text);
	membuf& operator=(const membuf& other);
	~membuf();

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	bool is_read_only() const { return m_read_only; }
	unsigned char* data() { return m_data; }
	const unsigned char* data() const { return m_data; }
	unsigned char& operator[](int index) { return m_data[index]; }
	const unsigned char& operator[](int index) const { return m_data[index]; }

	//! Sets the size; new bytes are not initialised. Storage is held in steps of 256 bytes.
	//! False (and no change) for a read-only view or a negative size.
	bool resize(int new_size);
	bool append(unsigned char byte);
	bool append(const void* data, int size);
	bool append(const rt_string& text);
	bool append(const membuf& other);
	//! Fits the storage to the size exactly.
	void shrink();

	bool operator==(const membuf& other) const;
	bool operator!=(const membuf& other) const { return !(*this == other); }

private:
	static int capacity_for(int size);
	void release();

	int m_size = 0;
	int m_capacity = 0;
	unsigned char* m_data = nullptr;
	bool m_read_only = false;
};
} // namespace swf

#endif
