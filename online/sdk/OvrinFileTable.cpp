// File slots over the C library, under the host's application folder.
#include "OvrinFileTable.h"

#include "OvrinHost.h"

#include "platform/durable_file.h"

OvrinFileTable::~OvrinFileTable()
{
	for (int handle = 1; handle <= kSlotCount; ++handle)
		Close(handle);
}

int OvrinFileTable::Open(const char* name, const char* mode)
{
	if (!name || !mode)
		return 0;
	for (int slot = 0; slot < kSlotCount; ++slot)
	{
		if (m_slots[slot])
			continue;
		FILE* opened = std::fopen(OvrinHost::CurrentPath(name).c_str(), mode);
		if (!opened)
			return 0;
		m_slots[slot] = opened;
		return slot + 1;
	}
	return 0;
}

void OvrinFileTable::Close(int handle)
{
	if (FILE* f = file(handle))
	{
		std::fclose(f);
		m_slots[handle - 1] = nullptr;
	}
}

size_t OvrinFileTable::Read(void* buffer, size_t size, size_t count, int handle)
{
	FILE* f = file(handle);
	return f && buffer ? std::fread(buffer, size, count, f) : 0;
}

size_t OvrinFileTable::Write(const void* buffer, size_t size, size_t count, int handle)
{
	FILE* f = file(handle);
	return f && buffer ? std::fwrite(buffer, size, count, f) : 0;
}

long OvrinFileTable::Length(int handle)
{
	FILE* f = file(handle);
	if (!f || std::fseek(f, 0, SEEK_END) != 0)
		return -1;
	long length = std::ftell(f);
	std::fseek(f, 0, SEEK_SET);
	return length;
}

bool OvrinFileTable::Replace(const char* name, const void* data, size_t size)
{
	return name && (data || size == 0) && platform::replaceFileDurably(OvrinHost::CurrentPath(name), data, size);
}

FILE* OvrinFileTable::file(int handle) const
{
	return handle >= 1 && handle <= kSlotCount ? m_slots[handle - 1] : nullptr;
}
