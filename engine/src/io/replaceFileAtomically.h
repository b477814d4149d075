// zaz::io::replaceFileAtomically: a file written beside its target and renamed over it once complete.
#ifndef ZAZ_IO_REPLACE_FILE_ATOMICALLY_H
#define ZAZ_IO_REPLACE_FILE_ATOMICALLY_H

#include "IFileSystem.h"

#include <functional>

namespace zaz
{
namespace io
{
//! Creates "name.part" through the file system, lets write fill it, and renames it over name only when
//! write answered true and every byte reached the disk (buffered bytes are only written when the file
//! closes, so a full disk shows in the size it ends with). Otherwise the partial file is removed and the
//! answer is false: a failed save leaves neither a partial file nor a damaged earlier one.
bool replaceFileAtomically(IFileSystem* fileSystem, const c8* name, const std::function<bool(IWriteFile*)>& write);
} // namespace io
} // namespace zaz

#endif
