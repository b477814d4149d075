// Making a written file's bytes durable before it is renamed over a save.
#include "io/FlushToDisk.h"

#include <unistd.h>

bool FlushToDisk(std::FILE* file)
{
	return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}
