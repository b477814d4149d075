// ObjectMapScanner: walks the size-framed records of an object map (.gmap), record by record.
#ifndef GAME_WORLD_OBJECT_MAP_SCANNER_H
#define GAME_WORLD_OBJECT_MAP_SCANNER_H

#include "io/RecordFileReader.h"
#include "world/LevelRecords.h"

//! An object map is a record count, then records of a 32-bit body size and the body, each body
//! beginning with its type code. The scanner stops at the first damage (a size or count past the
//! end of the file) and logs it; reads inside a record never reach past its declared end, and the
//! next record always starts at the declared end of the previous one.
class ObjectMapScanner
{
public:
	explicit ObjectMapScanner(const char* fileName);
	~ObjectMapScanner();

	//! Moves to the next record; false when none is left or the file is missing or damaged.
	bool Next();
	//! Type code of the current record (its first int, not consumed); -1 for a body too short to hold one.
	int PeekType() const { return m_type; }
	//! The reader, positioned at the current record's type code.
	RecordFileReader& Reader() { return m_reader; }
	//! False when the file could not be read or a record was damaged.
	bool IsValid() const { return m_reader.IsValid(); }

	//! Reads a pose record from its type code on; false (reader invalid) when it does not fit its
	//! record or its name is longer than Structs::MAX_NAME_LENGTH.
	static bool ReadPRS(RecordFileReader& in, Structs::PRS& prs);
	//! The "GameObjectType" constant of `key` ("PRS", "AnimatedTriggerObject").
	static int GameObjectType(const char* key);

private:
	RecordFileReader m_reader;
	unsigned m_left = 0;
	int m_type = -1;
	bool m_inRecord = false;
};

#endif
