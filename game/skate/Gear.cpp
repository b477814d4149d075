// Gear: a character's saved equipment: the status and kit of each inventory item, the counts and the chosen items.
#include "skate/Gear.h"

Gear::Gear()
{
	for (GearElement (&kind)[MAX_ELEMENTS] : m_elements)
	{
		for (GearElement& element : kind)
			element = GearElement{GearElement::LOCKED, -1};
	}
	for (int type = 0; type < MAX_TYPE; ++type)
	{
		m_nbElements[type] = 0;
		m_currentId[type] = 0;
	}
}
