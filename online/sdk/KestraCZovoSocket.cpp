// Socket layer start and stop of the online UI's copy.
#include "KestraCZovoSocket.h"

#include "OvrinEdition.h"

namespace kestra
{
bool CZovoSocket::Startup()
{
	return ::CZovoSocket::Startup(OvrinEdition::Kestra());
}

void CZovoSocket::Clearup()
{
	::CZovoSocket::Clearup(OvrinEdition::Kestra());
}
} // namespace kestra
