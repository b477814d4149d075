// Seeds of the account answer fuzz target: the first byte picks the answered function (an index into the
// target's table: 3 country, 5 user details, 8 reputation, 10 avatar, 20 avatar list), the rest is the
// answer's payload as the service sends it.
#include "FuzzSeeds.h"

namespace
{
FuzzSeed answer(const char* name, uint8_t function, const std::string& payload)
{
	std::vector<uint8_t> bytes(1, function);
	bytes.insert(bytes.end(), payload.begin(), payload.end());
	return {name, bytes};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
	    answer("country", 3, "c|DE"),
	    answer("details", 5, "n|ann|17^Racer^30"),
	    answer("reputation", 8, "n|bob|1.5,3,4"),
	    answer("avatar", 10, "n|ann|avatar|s9|time|2010-01-02 03:04:05"),
	    answer("avatars", 20, "s5^2009-05-01 10:20:30^1|a3^x^0"),
	};
}
