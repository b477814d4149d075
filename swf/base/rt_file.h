// The player's file: a data pointer, seven hook functions and an error code; every kind of file is a set of hooks.
#ifndef SWF_BASE_RT_FILE_H
#define SWF_BASE_RT_FILE_H

#include <cstdio>

namespace swf
{
class membuf;

enum
{
	RT_FILE_NO_ERROR = 0,
	RT_FILE_OPEN_ERROR = 1,
	RT_FILE_READ_ERROR = 2,
	RT_FILE_WRITE_ERROR = 3,
	RT_FILE_SEEK_ERROR = 4,
	RT_FILE_CLOSE_ERROR = 5
};

class rt_file
{
public:
	typedef int (*read_func)(void* destination, int bytes, void* data);
	typedef int (*write_func)(const void* source, int bytes, void* data);
	typedef int (*seek_func)(int position, void* data);
	typedef int (*seek_to_end_func)(void* data);
	typedef int (*tell_func)(const void* data);
	typedef bool (*get_eof_func)(void* data);
	typedef int (*close_func)(void* data);
	//! Opens a named file for the name-and-mode constructor; returns a C stream or null.
	typedef FILE* (*open_func)(const char* name, const char* mode);

	enum memory_buffer_enum
	{
		memory_buffer
	};

	//! A file over the hooks given; close may be null.
	rt_file(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
	        tell_func tell, get_eof_func get_eof, close_func close);
	//! A C stream; it is closed with the file only when close_on_close is set.
	rt_file(FILE* stream, bool close_on_close);
	//! A file opened through the host's opener; RT_FILE_OPEN_ERROR and no hooks when that fails.
	rt_file(const char* name, const char* mode);
	//! A read-only view of size bytes at data, which stay the caller's.
	rt_file(memory_buffer_enum, int size, void* data);
	//! An empty growable memory file.
	explicit rt_file(memory_buffer_enum);
	rt_file(const rt_file&) = delete;
	rt_file& operator=(const rt_file&) = delete;
	//! Closes the file.
	~rt_file();

	//! Replaces the opener of named files (the host maps names to its own folders); null restores fopen.
	static void set_open_func(open_func opener);

	// Hooks. A short read that is not at the end of the file sets RT_FILE_READ_ERROR, a short write
	// RT_FILE_WRITE_ERROR, so that loops over a failing file (a corrupt compressed stream) end.
	int read_bytes(void* destination, int bytes);
	int write_bytes(const void* source, int bytes);
	//! Moves to an absolute position; the hook's result (a code or the position reached).
	int set_position(int position);
	int go_to_end();
	int get_position() const;
	//! True at the end, and for a file without hooks.
	bool get_eof();
	//! For a file held in memory, the bytes from the position to the end (their count in *count), valid
	//! until the file is written or closed: a reader may use them in place and then move the position
	//! past them. Null for other files.
	const unsigned char* get_bytes_in_memory(int* count) const;
	int get_error() const { return m_error; }

	//! Reads until n bytes arrived (-1: dst's size), a read delivers nothing, the error is set or the end
	//! is reached. dst grows to n bytes when it holds fewer (a read-only dst reads only its own size).
	void read_fully(membuf* dst, int n);
	//! Copies n bytes from src in pieces of at most 4096; stops early when a piece is not read or written
	//! whole and returns the bytes copied so far.
	int copy_bytes(rt_file* src, int n);
	//! Appends the rest of this file to dst.
	void copy_to(membuf* dst);
	//! Copies src to this file byte by byte until src ends or fails.
	void copy_from(rt_file* src);

	//! Writes the text and its terminating zero.
	void write_string(const char* text);
	//! Reads bytes into dst until the byte end, which is replaced by a zero; returns the bytes before it.
	//! After max bytes without it, or at the end of the file, dst is terminated and -1 returned.
	int read_string(char* dst, int max, char end);
	//! Formats (cut to 999 characters) and writes the text without its terminator.
	void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

	//! Runs the close hook once and forgets the hooks; the file is not used afterwards.
	int close();

private:
	void set_hooks(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
	               tell_func tell, get_eof_func get_eof, close_func close);
	void set_c_stream_hooks(FILE* stream, bool close_on_close);
	void set_memory_hooks(membuf* buffer, bool read_only);
	int read_byte(unsigned char* byte);

	void* m_data = nullptr;
	read_func m_read = nullptr;
	write_func m_write = nullptr;
	seek_func m_seek = nullptr;
	seek_to_end_func m_seek_to_end = nullptr;
	tell_func m_tell = nullptr;
	get_eof_func m_get_eof = nullptr;
	close_func m_close = nullptr;
	int m_error = RT_FILE_NO_ERROR;
};
} // namespace swf

#endif
