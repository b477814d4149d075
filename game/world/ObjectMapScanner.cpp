// ObjectMapScanner: walks the size-framed records of an object map (.gmap), record by record.
#include "world/ObjectMapScanner.h"

#include "core/Application.h"
#include "core/Logs.h"
#include "data/PyDataConstants.h"

#include <cstdio>

// Opens the map and takes its record count. Each Next then closes the record in hand, opens the
// following one and peeks its type code, so a caller loops on Next and reads through Reader in
// between. Damage is logged once, by the destructor.
ObjectMapScanner::ObjectMapScanner(const char* fileName)
	: m_reader(fileName)
{
	m_left = m_reader.ReadCount();
}

ObjectMapScanner::~ObjectMapScanner()
{
	if (!m_reader.IsValid())
	{
		char line[512];
		std::snprintf(line, sizeof(line), "Object map %s is missing or damaged: its records from the damage on are not used",
			m_reader.GetFileName().c_str());
		Logs::warning(line);
	}
}

bool ObjectMapScanner::Next()
{
	// Closing the old record first lets a caller leave it unread or half read; a record that fails
	// to close ends the walk.
	if (m_inRecord && !m_reader.EndRecord())
		return false;
	m_inRecord = false;
	if (m_left == 0 || !m_reader.BeginRecord())
		return false;
	--m_left;
	m_inRecord = true;
	if (!m_reader.PeekInt(m_type))
		m_type = -1;
	return true;
}

bool ObjectMapScanner::ReadPRS(RecordFileReader& in, Structs::PRS& prs)
{
	prs.type = in.ReadInt();
	prs.name = in.ReadString(Structs::MAX_NAME_LENGTH);
	prs.position.x = in.ReadFixed();
	prs.position.y = in.ReadFixed();
	prs.position.z = in.ReadFixed();
	prs.pitch = in.ReadFixed();
	prs.roll = in.ReadFixed();
	prs.yaw = in.ReadFixed();
	for (int i = 0; i < 3; ++i)
		in.ReadInt(); // the scale, which no level reader uses
	return in.IsValid();
}

int ObjectMapScanner::GameObjectType(const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant("GameObjectType", key) : 0;
}
