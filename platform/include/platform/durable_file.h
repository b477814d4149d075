// Saves that survive a crash or a power loss and are never written through a link: the new bytes go into a
// temporary file created anew beside the save, are put on the disk, and only then renamed over it, so that the
// file's name holds the old content or the new one, whole, and no file but the game's own is ever written.
#ifndef PLATFORM_DURABLE_FILE_H
#define PLATFORM_DURABLE_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform
{
//! How many names a save's temporary may take beside it: path + suffix, then the same followed by ".2" to ".9".
constexpr int TEMPORARY_NAMES = 9;

//! The `n`-th name (1 to TEMPORARY_NAMES) a temporary for `path` may take.
std::string temporaryName(const std::string& path, const char* suffix, int n);

//! Flushes `file`'s buffer and asks the system to put its bytes on the disk (fsync), so that a power
//! loss after the file is renamed over a save cannot leave the new name on bytes never written.
//! False when either step fails.
bool flushToDisk(std::FILE* file);

//! Creates the temporary file that will replace `path`, at the first of its names (temporaryName) that can be
//! had, and stores that name in `temporary`. The file is created anew: never opened through a link, never over a
//! file the caller did not make. A plain file at a name is what a save that did not finish left, and is removed
//! first; anything else there (a link, dangling or not, a folder) is left as it is and the next name is tried.
//! Open for writing, and for reading too when `readable`. Null, with errno, when no file could be created
//! (EEXIST when every name is taken).
std::FILE* createTemporaryFile(const std::string& path, const char* suffix, bool readable, std::string& temporary);

//! Puts `file` (from createTemporaryFile, still open, and left open) on the disk and renames `temporary` over
//! `path`, provided `temporary` still names that plain file. False, with errno, when any step fails: `path`
//! is then as it was.
bool moveTemporaryIntoPlace(std::FILE* file, const std::string& temporary, const std::string& path);

//! As moveTemporaryIntoPlace without waiting for the disk, for files a power loss may take (screenshots).
bool renameTemporaryIntoPlace(std::FILE* file, const std::string& temporary, const std::string& path);

//! Removes `temporary` when it still names `file` (from createTemporaryFile); closing `file` is the caller's.
//! errno is kept.
void removeTemporaryFile(std::FILE* file, const std::string& temporary);

//! Writes `size` bytes to a temporary file (createTemporaryFile), puts them on the disk and renames that file
//! over `path`. False, with errno, when any step fails: the temporary file is then removed and `path` is as it was.
bool replaceFileDurably(const std::string& path, const void* data, size_t size,
                        const char* temporarySuffix = ".tmp");
} // namespace platform

#endif
