// WorldFileList: the world list file, which areas make up the world, the sky and the skater's start.
#include "world/WorldFileList.h"

#include "core/Logs.h"
#include "io/RecordFileReader.h"

#include <cstdio>

// Reads the area count, that many area file names, then the sky, spawn and sun names, and keeps
// the list whole or empties it.
WorldFileList::WorldFileList(const char* fileName)
{
	RecordFileReader in(fileName);
	const int count = in.ReadInt();
	// Checked before the loop, so a damaged count cannot drive it; the invalid reader then leads
	// to the reset below.
	if (count < 0 || count > MAX_AREAS)
		in.Invalidate();
	for (int i = 0; i < count && in.IsValid(); ++i)
		fileList.push_back(in.ReadString(Structs::MAX_NAME_LENGTH));
	skyBox = in.ReadString(Structs::MAX_NAME_LENGTH);
	spawnPoint = in.ReadString(Structs::MAX_NAME_LENGTH);
	spawnWorld = in.ReadString(Structs::MAX_NAME_LENGTH);
	sunLight = in.ReadString(Structs::MAX_NAME_LENGTH);
	m_valid = in.IsValid();
	if (!m_valid)
	{
		static_cast<Structs::WorldFileList&>(*this) = Structs::WorldFileList();
		char line[512];
		std::snprintf(line, sizeof(line), "World list %s is missing, damaged or names more than %d areas: the world has no areas",
			fileName ? fileName : "(null)", MAX_AREAS);
		Logs::warning(line);
		return;
	}
	fileListSize = count;
}
