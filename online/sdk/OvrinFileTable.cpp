// File slots over the C library, under the host's application folder.
#include "OvrinFileTable.h"

#include "OvrinHost.h"

#include "platform/durable_file.h"

#include <cerrno>
#include <cstring>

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
	if (!name || (!data && size != 0))
		return false;
	const std::string path = OvrinHost::CurrentPath(name);
	if (platform::replaceFileDurably(path, data, size))
		return true;
	ReportNotSaved(path, errno);
	return false;
}

// Intended: failure told as success: a save that could not be written was told only to the debug output, which prints nothing; it is said in the log.
void OvrinFileTable::ReportNotSaved(const std::string& path, int error)
{
	// Intended: unsafe input: a name from the service holding a right-to-left override or invalid UTF-8 was printed as it was, turning the log line around; every byte but printable ASCII is shown as \xHH.
	std::string shown;
	for (const char c : path)
	{
		const unsigned byte = static_cast<unsigned char>(c);
		if (byte >= 0x20 && byte < 0x7F && c != '\\')
			shown += c;
		else
		{
			char escaped[8];
			std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
			shown += escaped;
		}
	}
	const char* reason = error != 0 ? std::strerror(error) : "unknown reason";
	std::fprintf(stderr, "ERROR: %s could not be saved: %s; what it held before is kept\n", shown.c_str(), reason);
}

FILE* OvrinFileTable::file(int handle) const
{
	return handle >= 1 && handle <= kSlotCount ? m_slots[handle - 1] : nullptr;
}
