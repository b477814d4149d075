// Component identity.
#include "OvrinComponent.h"

// Copies the user id; a flag tells null from empty.
void OvrinComponent::SetUID(const char* uid)
{
	m_hasUid = uid != nullptr;
	m_uid = uid ? uid : "";
}
