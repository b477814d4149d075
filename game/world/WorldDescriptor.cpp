// WorldDescriptor: one area descriptor file, the scenes and object maps of an area and how it streams.
#include "world/WorldDescriptor.h"

#include "core/Logs.h"
#include "io/RecordFileReader.h"

#include <cstdio>

// Reads an area descriptor in one pass, tests the reader once at the end and keeps either all the
// fields or none. The reads name no fields, so their order is the file's layout: adding, dropping
// or moving one shifts what every later field receives.
WorldDescriptor::WorldDescriptor(const char* fileName)
{
	RecordFileReader in(fileName);
	const int name = Structs::MAX_NAME_LENGTH;
	alwaysLoaded = in.ReadInt();
	areaName = in.ReadString(MAX_AREA_TEXT);
	areaType = in.ReadString(MAX_AREA_TEXT);
	challengeMap = in.ReadString(name);
	collectableMap = in.ReadString(name);
	flags = in.ReadInt();
	foregroundMap = in.ReadString(name);
	freerideMap = in.ReadString(name);
	fxMap = in.ReadString(name);
	gameplayMap = in.ReadString(name);
	informationMap = in.ReadString(name);
	loadingGroup = in.ReadString(MAX_AREA_TEXT);
	lowresMap = in.ReadString(name);
	npcMap = in.ReadString(name);
	pathFindingTileSize = in.ReadInt();
	physicalMap = in.ReadString(name);
	skyBox = in.ReadString(name);
	splineMap = in.ReadString(name);
	sunLight = in.ReadString(name);
	transparentMap = in.ReadString(name);
	ultralowresMap = in.ReadString(name);
	m_valid = in.IsValid();
	if (!m_valid)
	{
		// Only the base part is reset, which removes the fields read before the damage; m_valid
		// keeps the false it was just given.
		static_cast<Structs::WorldDescriptor&>(*this) = Structs::WorldDescriptor();
		char line[512];
		std::snprintf(line, sizeof(line), "Area descriptor %s is missing or damaged: the area is left empty",
			fileName ? fileName : "(null)");
		Logs::warning(line);
	}
}
