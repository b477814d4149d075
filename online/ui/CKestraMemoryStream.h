// A byte stream over a memory block: a caller's bytes, a new block, or a whole named resource.
#ifndef KESTRA_C_KESTRA_MEMORY_STREAM_H
#define KESTRA_C_KESTRA_MEMORY_STREAM_H

#include "CKestraStream.h"

#include <cstdint>

namespace kestra
{

//! Reads, writes and moves stay inside the block: a read or write near the end copies what fits and
//! returns that count; a move outside the block is refused.
class CKestraMemoryStream : public CKestraStream
{
public:
	//! Wraps the caller's bytes, which the stream never frees.
	CKestraMemoryStream(void* data, int length);
	//! A new block of size bytes, owned (empty when size is negative or the block cannot be had).
	explicit CKestraMemoryStream(int size);
	//! The whole named resource: from the first registered pack that holds it, else from the plain file of
	//! that name in the application folder; empty (length 0) when it is in neither or cannot be read.
	explicit CKestraMemoryStream(const char* name);
	CKestraMemoryStream(const CKestraMemoryStream&) = delete;
	CKestraMemoryStream& operator=(const CKestraMemoryStream&) = delete;
	~CKestraMemoryStream() override;

	int GetLength() override { return m_length; }
	int GetPosition() override { return m_position; }
	int SetPosition(int position) override;
	int Skip(int count) override;
	bool IsReadOnly() override { return false; }
	int Read(void* dst, int count) override;
	int Write(const void* src, int count) override;
	//! Frees an owned block and forgets the block in every case; position and length stay.
	void Close() override;

	//! The block (null after Close).
	const uint8_t* GetData() const { return m_start; }

private:
	void AllocateOwned(int size);
	bool LoadFromPacks(const char* name);
	void LoadFromFile(const char* name);
	int BytesLeft() const;

	uint8_t* m_start = nullptr;
	int m_position = 0;
	int m_length = 0;
	bool m_owned = false;
};

} // namespace kestra

#endif
