// The SDK's eight file slots: every file the SDK and the online UI open goes through one of them.
#ifndef OVRIN_FILE_TABLE_H
#define OVRIN_FILE_TABLE_H

#include <cstddef>
#include <cstdio>
#include <string>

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
	//! Puts the bytes in place of the named file under the application folder, whole: written into a temporary
	//! file of its own beside it (name + ".tmp", never through a link: platform::replaceFileDurably), put on the
	//! disk, then renamed over it, so that neither a failed write nor a crash or power loss leaves half a file.
	//! Needs no free slot. False, with the old file kept, on failure, which ReportNotSaved says.
	bool Replace(const char* name, const void* data, size_t size);
	//! Says that the file at `path` could not be saved for the reason `error` (an errno value) in one line on
	//! standard error, as the game says its own saves: "ERROR: <path> could not be saved: <reason>; what it held
	//! before is kept". Every byte of the path but printable ASCII (a name from the service) is shown as \xHH.
	static void ReportNotSaved(const std::string& path, int error);

private:
	FILE* file(int handle) const;

	FILE* m_slots[kSlotCount] = {};
};

#endif
