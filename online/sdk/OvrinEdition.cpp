// The table of the two SDK copies.
#include "OvrinEdition.h"

#include "OvrinFileTable.h"
#include "OvrinHostCache.h"

OvrinEdition& OvrinEdition::Game()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"game", true, false, 2048, 2047, true, true, files, hosts};
	return edition;
}

OvrinEdition& OvrinEdition::Kestra()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"kestra", false, true, 0, 1023, false, false, files, hosts};
	return edition;
}
