// The process-wide host services of the online UI's resource layer.
#include "KestraHostServices.h"

namespace kestra
{

KestraHostServices& HostServices()
{
	static KestraHostServices services;
	return services;
}

std::string MapResourcePath(const char* name)
{
	const KestraHostServices& services = HostServices();
	return services.mapPath ? services.mapPath(name) : std::string(name);
}

} // namespace kestra
