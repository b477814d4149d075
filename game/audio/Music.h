// Music: one track of the music library "MusicLibrary.gmap": its resource name and its display title.
#ifndef GAME_AUDIO_MUSIC_H
#define GAME_AUDIO_MUSIC_H

#include "data/SVector3.h"

#include <string>

class RecordFileReader;

namespace Structs
{
//! The library's records are game objects; the music player uses only the name and the title.
struct Music
{
	int type = 0;
	std::string name; // a file name or a resource constant name (FileManager::GetId)
	std::string anim;
	int flags = 0;
	std::string mesh;
	SVector3 position;
	SVector3 rotation;
	SVector3 scaling;
	std::string title;

	//! The fields of one record body, in file order.
	static void ReadFields(RecordFileReader& reader, Music& music);
	//! A record from a file that holds only its body; false, with the record unchanged, when the file is missing
	//! or too short for the fields.
	static bool Load(const char* fileName, Music& music);
	//! The same from the file of a resource of the resource map.
	static bool Load(int resId, Music& music);
};
} // namespace Structs

#endif
