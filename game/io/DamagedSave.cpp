// Keeping a save the game could not read whole, under a name the game never reads.
#include "io/DamagedSave.h"

#include "core/AppPath.h"
#include "core/Logs.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
//! How many kept copies of one save may pile up before it is no longer replaced.
const int MAX_KEPT_COPIES = 100;

bool exists(const std::string& path)
{
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (file)
		std::fclose(file);
	return file != nullptr;
}

std::string keptSuffix(int copy)
{
	return copy == 1 ? ".damaged" : ".damaged." + std::to_string(copy);
}
} // namespace

bool SetAsideDamagedSave(const char* name)
{
	const std::unique_ptr<char[]> mapped(GetCurrentPath(name));
	const std::string path = mapped.get();
	for (int copy = 1; copy <= MAX_KEPT_COPIES; ++copy)
	{
		if (exists(path + keptSuffix(copy)))
			continue;
		if (std::rename(path.c_str(), (path + keptSuffix(copy)).c_str()) != 0)
			break;
		Logs::warning((std::string(name) + " could not be read whole: kept as " + name + keptSuffix(copy)).c_str());
		return true;
	}
	Logs::error((std::string(name) + " could not be read whole nor kept aside").c_str());
	return false;
}
