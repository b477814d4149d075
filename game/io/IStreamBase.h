// IStreamBase: the game file system's handle interface: a sized byte source and sink.
#ifndef GAME_IO_I_STREAM_BASE_H
#define GAME_IO_I_STREAM_BASE_H

class IStreamBase
{
public:
	virtual ~IStreamBase() = default;

	//! Length of the data in bytes.
	virtual unsigned long long size() const = 0;
	virtual bool canRead() const = 0;
	virtual bool canWrite() const = 0;
	//! Returns the number of bytes read.
	virtual unsigned long long read(unsigned char* buffer, unsigned long long length) = 0;
	//! Returns the number of bytes written.
	virtual unsigned long long write(const unsigned char* buffer, unsigned long long length) = 0;
};

#endif
