// SkaterServices: the one set of hooks the skater code reads.
#include "skate/SkaterServices.h"

namespace
{
SkaterServices& current()
{
	static SkaterServices s_services;
	return s_services;
}
} // namespace

const SkaterServices& SkaterServices::Get()
{
	return current();
}

void SkaterServices::Set(const SkaterServices& services)
{
	current() = services;
}
