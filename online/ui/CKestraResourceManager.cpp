// The host's two resource-pack slots, searched in order for every named resource.
#include "CKestraResourceManager.h"

#include "CKestraMemoryStream.h"

#include <memory>
#include <vector>

namespace kestra
{

void CKestraResourceManager::AddResFile(CKestraResFile* pack)
{
	if (m_slots[0] == pack)
		return;
	if (!m_slots[0])
		m_slots[0] = pack;
	else if (!m_slots[1])
		m_slots[1] = pack;
}

void CKestraResourceManager::RemoveResFile(CKestraResFile* pack)
{
	if (m_slots[0] == pack)
		m_slots[0] = nullptr;
	else if (m_slots[1] == pack)
		m_slots[1] = nullptr;
}

void CKestraResourceManager::FindRecord(const char* name, const CKestraResFile::Entry** entry,
                                        CKestraResFile** pack, int& size)
{
	*entry = nullptr;
	*pack = nullptr;
	size = 0;
	for (CKestraResFile* slot : m_slots)
	{
		if (!slot)
			continue;
		*pack = slot;
		*entry = slot->FindRecord(name);
		if (*entry)
		{
			size = slot->GetRecordSize(*entry);
			return;
		}
	}
}

namespace
{
//! A new stream holding the bytes, positioned at its start; null when its block cannot be had.
CKestraMemoryStream* StreamOf(const std::vector<uint8_t>& bytes)
{
	const int length = static_cast<int>(bytes.size());
	std::unique_ptr<CKestraMemoryStream> stream(new CKestraMemoryStream(length));
	if (stream->GetLength() != length || stream->Write(bytes.data(), length) != length)
		return nullptr;
	stream->SetPosition(0);
	return stream.release();
}
} // namespace

CKestraMemoryStream* CKestraResourceManager::GetResourceAsStream(const char* name)
{
	if (!name)
		return nullptr;
	const CKestraResFile::Entry* entry = nullptr;
	CKestraResFile* pack = nullptr;
	int size = 0;
	FindRecord(name, &entry, &pack, size);
	if (entry && size >= 0)
	{
		std::vector<uint8_t> bytes(static_cast<size_t>(size));
		if (pack->ReadRecord(entry, bytes.data(), static_cast<unsigned>(size)))
			return StreamOf(bytes);
	}
	// A damaged record counts as missing, as for the named stream: the plain file is tried next.
	CKestraFileStream file;
	if (!file.Open(name, KESTRA_FILE_READ))
		return nullptr;
	const int length = file.GetLength();
	std::vector<uint8_t> bytes(static_cast<size_t>(length > 0 ? length : 0));
	if (!bytes.empty() && file.Read(bytes.data(), length) != length)
		return nullptr;
	return StreamOf(bytes);
}

} // namespace kestra
