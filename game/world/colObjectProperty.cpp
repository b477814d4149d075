// colObjectProperty: the surface kinds and flags of a static collision body, kept as the body's user data.
#include "world/colObjectProperty.h"

int colObjectProperty::isVehicle() const
{
	for (signed char kind : m_properties)
		if (kind >= POLICE_CAR && kind <= NORMAL_CAR)
			return kind;
	return -1;
}
