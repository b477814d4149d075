// The SDK's eight file slots: every file the SDK and the online UI open goes through one of them.
#ifndef OVRIN_FILE_TABLE_H
#define OVRIN_FILE_TABLE_H

#include <cstddef>
#include <cstdio>

class OvrinFileTable
{
public:
	static const int kSlotCount = 8;

	OvrinFileTable() = default;
	~OvrinFileTable();
	OvrinFileTable(const OvrinFileTable&) = delete;
	OvrinFileTable& operator=(const OvrinFileTable&) = delete;

	//! Opens the name under the application folder in the lowest free slot; the handle is slot + 1, 0 on failure.
	int Open(const char* name, const char* mode);
	void Close(int handle);
	size_t Read(void* buffer, size_t size, size_t count, int handle);
	size_t Write(const void* buffer, size_t size, size_t count, int handle);
	//! The file's size, leaving the position at its start; -1 for a bad handle.
	long Length(int handle);

private:
	FILE* file(int handle) const;

	FILE* m_slots[kSlotCount] = {};
};

#endif
