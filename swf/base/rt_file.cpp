// The file object with its C-stream, named and memory hooks and the copy and text helpers built on them.
#include "base/rt_file.h"

#include "base/log.h"
#include "base/membuf.h"

#include <climits>
#include <cstdarg>
#include <cstring>

namespace swf
{
namespace
{
// C stream hooks.
int c_stream_read(void* destination, int bytes, void* data)
{
	return static_cast<int>(std::fread(destination, 1, bytes, static_cast<FILE*>(data)));
}

int c_stream_write(const void* source, int bytes, void* data)
{
	return static_cast<int>(std::fwrite(source, 1, bytes, static_cast<FILE*>(data)));
}

int c_stream_seek(int position, void* data)
{
	FILE* stream = static_cast<FILE*>(data);
	// A successful fseek clears the end-of-file mark but not the error mark that a failed read or
	// write may have left.
	std::clearerr(stream);
	return std::fseek(stream, position, SEEK_SET) == 0 ? RT_FILE_NO_ERROR : RT_FILE_SEEK_ERROR;
}

int c_stream_seek_to_end(void* data)
{
	return std::fseek(static_cast<FILE*>(data), 0, SEEK_END) == 0 ? RT_FILE_NO_ERROR : RT_FILE_SEEK_ERROR;
}

int c_stream_tell(const void* data)
{
	return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(data))));
}

// feof turns true only once a read has tried to pass the end. Reading exactly the last bytes
// leaves it false, so loops on get_eof make one more read, which delivers 0.
bool c_stream_get_eof(void* data)
{
	return std::feof(static_cast<FILE*>(data)) != 0;
}

int c_stream_close(void* data)
{
	return std::fclose(static_cast<FILE*>(data)) == 0 ? RT_FILE_NO_ERROR : RT_FILE_CLOSE_ERROR;
}

FILE* open_with_c_library(const char* name, const char* mode)
{
	return std::fopen(name, mode);
}

// Shared by every rt_file opened by name; a change reaches only the files opened after it.
rt_file::open_func s_open_func = open_with_c_library;

// Memory hooks.
struct memory_file
{
	membuf* buffer; // owned: a view of the caller's bytes or a growable buffer of the file's own
	// Stays between 0 and the buffer's size: reads stop at the size, writes grow it first and
	// seeks are clamped, so size minus position is never negative.
	int position;
	bool read_only;
};

int memory_read(void* destination, int bytes, void* data)
{
	memory_file* file = static_cast<memory_file*>(data);
	const int available = file->buffer->size() - file->position;
	const int count = bytes < available ? bytes : available;
	if (count <= 0)
		return 0;
	std::memcpy(destination, file->buffer->data() + file->position, count);
	file->position += count;
	return count;
}

int memory_write(const void* source, int bytes, void* data)
{
	memory_file* file = static_cast<memory_file*>(data);
	// The second test keeps position + bytes within an int, for the resize below and the new
	// position.
	if (bytes <= 0 || bytes > INT_MAX - file->position)
		return 0;
	if (bytes > file->buffer->size() - file->position)
	{
		// The buffer grows to the end of this write and no further: 10 bytes at position 4 of a
		// 6-byte file make it 14 bytes. A failed resize leaves the position alone.
		if (file->read_only || !file->buffer->resize(file->position + bytes))
			return 0;
	}
	std::memcpy(file->buffer->data() + file->position, source, bytes);
	file->position += bytes;
	return bytes;
}

int memory_seek(int position, void* data)
{
	memory_file* file = static_cast<memory_file*>(data);
	if (position < 0)
	{
		file->position = 0;
		return RT_FILE_SEEK_ERROR;
	}
	// An out-of-range seek reports the error but still moves, to the nearer end: 50 in a 20-byte
	// file leaves the position at 20.
	if (position > file->buffer->size())
	{
		file->position = file->buffer->size();
		return RT_FILE_SEEK_ERROR;
	}
	file->position = position;
	return RT_FILE_NO_ERROR;
}

int memory_seek_to_end(void* data)
{
	memory_file* file = static_cast<memory_file*>(data);
	file->position = file->buffer->size();
	return RT_FILE_NO_ERROR;
}

int memory_tell(const void* data)
{
	return static_cast<const memory_file*>(data)->position;
}

bool memory_get_eof(void* data)
{
	const memory_file* file = static_cast<memory_file*>(data);
	return file->position >= file->buffer->size();
}

int memory_close(void* data)
{
	memory_file* file = static_cast<memory_file*>(data);
	delete file->buffer;
	delete file;
	return RT_FILE_NO_ERROR;
}
} // namespace

rt_file::rt_file(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
                 tell_func tell, get_eof_func get_eof, close_func close)
{
	set_hooks(data, read, write, seek, seek_to_end, tell, get_eof, close);
}

rt_file::rt_file(FILE* stream, bool close_on_close)
{
	if (stream == nullptr)
	{
		m_error = RT_FILE_OPEN_ERROR;
		return;
	}
	set_c_stream_hooks(stream, close_on_close);
}

rt_file::rt_file(const char* name, const char* mode)
	: m_error(RT_FILE_OPEN_ERROR)
{
	FILE* stream = (name != nullptr && mode != nullptr) ? s_open_func(name, mode) : nullptr;
	if (stream == nullptr)
		return;
	set_c_stream_hooks(stream, true);
	m_error = RT_FILE_NO_ERROR;
}

rt_file::rt_file(memory_buffer_enum, int size, void* data)
{
	// The file owns the membuf object but not the bytes it views; memory_close deletes the first
	// and leaves the second.
	set_memory_hooks(new membuf(membuf::READ_ONLY, data, data == nullptr ? 0 : size), true);
}

rt_file::rt_file(memory_buffer_enum)
{
	set_memory_hooks(new membuf(), false);
}

rt_file::~rt_file()
{
	close();
}

void rt_file::set_open_func(open_func opener)
{
	s_open_func = opener != nullptr ? opener : open_with_c_library;
}

void rt_file::set_hooks(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
                        tell_func tell, get_eof_func get_eof, close_func close)
{
	m_data = data;
	m_read = read;
	m_write = write;
	m_seek = seek;
	m_seek_to_end = seek_to_end;
	m_tell = tell;
	m_get_eof = get_eof;
	m_close = close;
}

void rt_file::set_c_stream_hooks(FILE* stream, bool close_on_close)
{
	// Without a close hook, close() only forgets the stream, which stays open for its owner.
	set_hooks(stream, c_stream_read, c_stream_write, c_stream_seek, c_stream_seek_to_end, c_stream_tell,
	          c_stream_get_eof, close_on_close ? c_stream_close : nullptr);
}

void rt_file::set_memory_hooks(membuf* buffer, bool read_only)
{
	set_hooks(new memory_file{buffer, 0, read_only}, memory_read, memory_write, memory_seek, memory_seek_to_end,
	          memory_tell, memory_get_eof, memory_close);
}

int rt_file::read_bytes(void* destination, int bytes)
{
	if (m_read == nullptr || bytes <= 0)
		return 0;
	const int count = m_read(destination, bytes, m_data);
	// Intended: unsafe input: a file that stopped delivering before its end (a corrupt compressed stream) was read on forever.
	if (count < bytes && !get_eof())
		m_error = RT_FILE_READ_ERROR;
	// Callers add the result to offsets and totals, so a hook's negative count must reach them as
	// 0.
	return count < 0 ? 0 : count;
}

int rt_file::write_bytes(const void* source, int bytes)
{
	if (m_write == nullptr || bytes <= 0)
		return 0;
	const int count = m_write(source, bytes, m_data);
	// Intended: failure told as success: a write that failed (a full disk) left the file reporting no error, as if written.
	if (count < bytes)
		m_error = RT_FILE_WRITE_ERROR;
	return count < 0 ? 0 : count;
}

int rt_file::set_position(int position)
{
	// The result goes to the caller alone: m_error stays as it was, so a failed seek does not stop
	// the loops that test it.
	return m_seek == nullptr ? RT_FILE_SEEK_ERROR : m_seek(position, m_data);
}

int rt_file::go_to_end()
{
	return m_seek_to_end == nullptr ? RT_FILE_SEEK_ERROR : m_seek_to_end(m_data);
}

int rt_file::get_position() const
{
	return m_tell == nullptr ? -1 : m_tell(m_data);
}

bool rt_file::get_eof()
{
	return m_get_eof == nullptr || m_get_eof(m_data);
}

const unsigned char* rt_file::get_bytes_in_memory(int* count) const
{
	*count = 0;
	// The read hook identifies the kind of file: memory_read is set only along with a memory_file,
	// so the cast below holds.
	if (m_read != memory_read)
		return nullptr;
	const memory_file* file = static_cast<const memory_file*>(m_data);
	*count = file->buffer->size() - file->position;
	return file->buffer->data() + file->position;
}

int rt_file::read_byte(unsigned char* byte)
{
	return read_bytes(byte, 1);
}

void rt_file::read_fully(membuf* dst, int n)
{
	if (n < 0)
		n = dst->size();
	// dst is grown, never shrunk. When it cannot grow, the read is cut to the size it already has.
	if (n > dst->size() && !dst->resize(n))
		n = dst->size();
	int arrived = 0;
	while (arrived < n && !get_eof() && m_error == RT_FILE_NO_ERROR)
	{
		const int count = read_bytes(dst->data() + arrived, n - arrived);
		if (count <= 0)
			break;
		arrived += count;
	}
}

int rt_file::copy_bytes(rt_file* src, int n)
{
	unsigned char piece[4096];
	int copied = 0;
	while (copied < n)
	{
		const int wanted = n - copied < int(sizeof piece) ? n - copied : int(sizeof piece);
		const int read = src->read_bytes(piece, wanted);
		// A read of 0 makes a write of 0, which sets no error here; the test below then ends the
		// copy, as read differs from wanted. For n = 10000 the pieces wanted are 4096, 4096 and
		// 1808.
		const int written = write_bytes(piece, read);
		copied += written;
		if (written != read || read != wanted)
			break;
	}
	return copied;
}

void rt_file::copy_to(membuf* dst)
{
	const int piece = 4096;
	while (!get_eof() && m_error == RT_FILE_NO_ERROR)
	{
		const int old_size = dst->size();
		if (!dst->resize(old_size + piece))
			return;
		const int count = read_bytes(dst->data() + old_size, piece);
		// Cuts off the part of the piece that did not arrive: a 5000-byte file takes an empty dst
		// to 4096, to 8192, then back to 5000.
		dst->resize(old_size + count);
		if (count == 0)
			return;
	}
}

void rt_file::copy_from(rt_file* src)
{
	unsigned char byte = 0;
	while (!src->get_eof() && src->get_error() == RT_FILE_NO_ERROR)
	{
		// A C stream read exactly to its end does not say so yet; the extra read then gives 0 and
		// ends the copy before a stray byte is written.
		if (src->read_byte(&byte) != 1 || write_bytes(&byte, 1) != 1)
			return;
	}
}

void rt_file::write_string(const char* text)
{
	for (const char* p = text;; ++p)
	{
		write_bytes(p, 1);
		if (*p == 0)
			return;
	}
}

int rt_file::read_string(char* dst, int max, char end)
{
	if (max < 1)
		return -1;
	unsigned char byte = 0;
	for (int i = 0; i < max; ++i)
	{
		if (read_byte(&byte) != 1)
		{
			dst[i] = 0;
			return -1;
		}
		if (static_cast<char>(byte) == end)
		{
			dst[i] = 0;
			return i;
		}
		dst[i] = static_cast<char>(byte);
	}
	// The last byte read gives way to the terminator: with max 4 and abcdef ahead, dst holds abc
	// and the position is already past d.
	dst[max - 1] = 0;
	return -1;
}

void rt_file::printf(const char* format, ...)
{
	char buffer[1000];
	va_list args;
	va_start(args, format);
	const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
	va_end(args);
	if (length <= 0)
		return;
	// vsnprintf returns the length of the whole text, not of what fitted: a text of 1500
	// characters writes 999 bytes.
	write_bytes(buffer, length < int(sizeof buffer) ? length : int(sizeof buffer) - 1);
}

int rt_file::close()
{
	int result = RT_FILE_NO_ERROR;
	if (m_close != nullptr)
		result = m_close(m_data);
	// With the hooks gone, the destructor's close after an explicit one does nothing, and a later
	// read or write returns 0.
	set_hooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	return result;
}
} // namespace swf
