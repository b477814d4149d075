// Seeds of the binary scene fuzz target: the written scene with every record kind.
#include "../collada/ColladaTestSupport.h"
#include "FuzzSeeds.h"

std::vector<FuzzSeed> fuzzSeeds()
{
	return {{"every-record.bdae", fixtures::bdae::writeBdae(zaz::test::everyRecordScene())}};
}
