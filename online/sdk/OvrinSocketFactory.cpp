// The platform socket by default, or the maker a test installed.
#include "OvrinSocketFactory.h"

#include "CZovoSocket.h"

namespace
{
OvrinSocketFactory::Maker& maker()
{
	static OvrinSocketFactory::Maker instance;
	return instance;
}
} // namespace

OvrinSocket* OvrinSocketFactory::GetSocket(OvrinEdition& edition, const char* host, uint16_t port,
                                           OvrinSocketObserver* observer)
{
	if (maker())
		return maker()(edition, host, port, observer);
	return new CZovoSocket(edition, host, port, observer);
}

void OvrinSocketFactory::SetMaker(Maker newMaker)
{
	maker() = std::move(newMaker);
}
