// Making a written file's bytes durable before it is renamed over a save.
#ifndef GAME_IO_FLUSH_TO_DISK_H
#define GAME_IO_FLUSH_TO_DISK_H

#include <cstdio>

//! Flushes `file`'s buffer and asks the system to put its bytes on the disk (fsync), so that a power
//! loss after the file is renamed over a save cannot leave the new name on bytes never written.
//! False when either step fails.
bool FlushToDisk(std::FILE* file);

#endif
