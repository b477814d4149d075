// A byte stream over a memory block, and the road by which every resource of the online UI is read.
#include "CKestraMemoryStream.h"

#include "CKestraRawFile.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace kestra
{

CKestraMemoryStream::CKestraMemoryStream(void* data, int length)
	: m_start(static_cast<uint8_t*>(data)), m_length(data && length > 0 ? length : 0)
{
}

CKestraMemoryStream::CKestraMemoryStream(int size)
{
	AllocateOwned(size);
}

CKestraMemoryStream::CKestraMemoryStream(const char* name)
{
	if (name && !LoadFromPacks(name))
		LoadFromFile(name);
}

CKestraMemoryStream::~CKestraMemoryStream()
{
	Close();
}

void CKestraMemoryStream::AllocateOwned(int size)
{
	m_start = size > 0 ? new (std::nothrow) uint8_t[size] : nullptr;
	m_length = m_start ? size : 0;
	m_owned = true;
}

bool CKestraMemoryStream::LoadFromPacks(const char* name)
{
	CKestraResourceManager* manager = HostServices().resourceManager;
	if (!manager)
		return false;
	const CKestraResFile::Entry* entry = nullptr;
	CKestraResFile* pack = nullptr;
	int size = 0;
	manager->FindRecord(name, &entry, &pack, size);
	if (!entry)
		return false;
	AllocateOwned(size);
	if (size >= 0 && m_length == size && pack->ReadRecord(entry, m_start, static_cast<unsigned>(size)))
		return true;
	// Intended: corrupted data: a damaged record was handed on as the resource, half filled; it counts as missing and the plain file of the name is tried next.
	std::fprintf(stderr, "kestra: resource \"%s\" cannot be read from its pack\n", name);
	Close();
	m_length = 0;
	return false;
}

void CKestraMemoryStream::LoadFromFile(const char* name)
{
	CKestraRawFile file;
	file.Open(name, KESTRA_FILE_READ);
	AllocateOwned(file.GetLength());
	if (m_length > 0 && file.Read(m_start, static_cast<unsigned>(m_length)) != static_cast<unsigned>(m_length))
	{
		// Intended: corrupted data: a file that shrank while being read keeps nothing rather than a partly filled block.
		Close();
		m_length = 0;
	}
}

int CKestraMemoryStream::BytesLeft() const
{
	return m_start ? m_length - m_position : 0;
}

// Intended: crash: a position set or skipped outside the block sent the next read or write outside it; such a move is refused with 0.
int CKestraMemoryStream::SetPosition(int position)
{
	if (position < 0 || position > m_length)
		return 0;
	m_position = position;
	return 1;
}

int CKestraMemoryStream::Skip(int count)
{
	const long long target = static_cast<long long>(m_position) + count;
	if (target < 0 || target > m_length)
		return 0;
	m_position = static_cast<int>(target);
	return 1;
}

int CKestraMemoryStream::Read(void* dst, int count)
{
	const int copied = std::max(0, std::min(count, BytesLeft()));
	if (copied > 0)
		std::memcpy(dst, m_start + m_position, static_cast<size_t>(copied));
	m_position += copied;
	return copied;
}

int CKestraMemoryStream::Write(const void* src, int count)
{
	const int copied = std::max(0, std::min(count, BytesLeft()));
	if (copied > 0)
		std::memcpy(m_start + m_position, src, static_cast<size_t>(copied));
	m_position += copied;
	return copied;
}

void CKestraMemoryStream::Close()
{
	if (m_owned)
		delete[] m_start;
	m_start = nullptr;
}

} // namespace kestra
