// zaz::io::IFileList: a folder listing of names, full names and folder flags.
#ifndef ZAZ_I_FILE_LIST_H
#define ZAZ_I_FILE_LIST_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IFileList : public virtual IReferenceCounted
{
public:
	//! Number of entries.
	virtual u32 getFileCount() const = 0;

	//! Name of the entry at index; null when index is not below the count.
	virtual const c8* getFileName(u32 index) const = 0;

	//! Folder path and name of the entry at index, built on first request; null when index is not below the count.
	virtual const c8* getFullFileName(u32 index) = 0;

	//! Whether the entry at index is a folder; false when index is not below the count.
	virtual bool isDirectory(u32 index) const = 0;
};
} // namespace io
} // namespace zaz

#endif
