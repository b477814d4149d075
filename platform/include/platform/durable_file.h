// Saves that survive a crash or a power loss: the new bytes are written beside the file, put on the disk,
// and only then renamed over it, so that the file's name holds the old content or the new one, whole.
#ifndef PLATFORM_DURABLE_FILE_H
#define PLATFORM_DURABLE_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform
{
//! Flushes `file`'s buffer and asks the system to put its bytes on the disk (fsync), so that a power
//! loss after the file is renamed over a save cannot leave the new name on bytes never written.
//! False when either step fails.
bool flushToDisk(std::FILE* file);

//! Writes `size` bytes to path + temporarySuffix, puts them on the disk and renames that file over
//! `path`. False when any step fails: the temporary file is then removed and `path` is as it was.
bool replaceFileDurably(const std::string& path, const void* data, size_t size,
                        const char* temporarySuffix = ".tmp");
} // namespace platform

#endif
