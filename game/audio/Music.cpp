// Music: a library record's fields as the file lays them out.
#include "audio/Music.h"

#include "data/FileManager.h"
#include "io/RecordFileReader.h"

namespace
{
// Fills a track record by reading its fields one after another, so the order of the reads is the
// file format and must not change. Loading by resource id resolves a path and then uses the
// loading by file name.
void readVector(RecordFileReader& reader, Structs::SVector3& v)
{
	v.x = reader.ReadInt();
	v.y = reader.ReadInt();
	v.z = reader.ReadInt();
}
} // namespace

void Structs::Music::ReadFields(RecordFileReader& reader, Music& music)
{
	music.type = reader.ReadInt();
	music.name = reader.ReadString();
	music.anim = reader.ReadString();
	music.flags = reader.ReadInt();
	music.mesh = reader.ReadString();
	readVector(reader, music.position);
	readVector(reader, music.rotation);
	readVector(reader, music.scaling);
	music.title = reader.ReadString();
}

bool Structs::Music::Load(const char* fileName, Music& music)
{
	RecordFileReader reader(fileName);
	// Validity is checked once, after all the reads, so they fill a local record first.
	Music read;
	ReadFields(reader, read);
	if (!reader.IsValid())
		return false;
	music = read;
	return true;
}

bool Structs::Music::Load(int resId, Music& music)
{
	// Without a file manager or a path for the id, the load fails before any file is opened.
	const char* path = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(resId) : nullptr;
	return path && Load(path, music);
}
