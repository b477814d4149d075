// zaz::io::CMemoryReadFile: a read file over a block of memory.
#ifndef ZAZ_C_MEMORY_READ_FILE_H
#define ZAZ_C_MEMORY_READ_FILE_H

#include "IReadFile.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class CMemoryReadFile : public IReadFile
{
public:
	//! Reads length bytes at memory; a null name gives the empty name. With deleteMemoryWhenDropped
	//! the block (allocated with new[]) is freed when the file is destroyed.
	CMemoryReadFile(void* memory, long length, const c8* fileName, bool deleteMemoryWhenDropped);
	~CMemoryReadFile() override;

	s32 read(void* buffer, u32 size) override;
	//! Any position from 0 to the length, the end included; others are refused.
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return m_length; }
	long getPos() const override { return m_position; }
	const c8* getFileName() const override { return m_fileName.c_str(); }

	//! The block; *position, when given, receives the current position.
	void* getBuffer(long* position) override;
	bool isAllInMemory() const override { return true; }

	//! True when the block is not null and the length not negative.
	bool isValid() const { return m_memory && m_length >= 0; }

	//! Serves another block from position 0 under a new name (null gives the empty name). The old
	//! block is not freed and the delete flag stays as it was.
	void set(void* memory, long length, const c8* fileName);

private:
	void* m_memory;
	long m_length;
	long m_position = 0;
	core::stringc m_fileName;
	bool m_deleteMemoryWhenDropped;
};
} // namespace io
} // namespace zaz

#endif
