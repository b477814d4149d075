// A game's record.
#include "KestraGameInfo.h"

#include "CGLImage.h"

KestraGameInfo::KestraGameInfo() = default;
KestraGameInfo::~KestraGameInfo() = default;
KestraGameInfo::KestraGameInfo(KestraGameInfo&&) noexcept = default;
KestraGameInfo& KestraGameInfo::operator=(KestraGameInfo&&) noexcept = default;

bool KestraGameInfo::Holds(int trophyId) const
{
	for (int i = 0; i < trophyCount; ++i)
		if (trophies[i].id == trophyId)
			return true;
	return false;
}

void KestraGameInfo::SetTrophies(TrophyInfo* list, int count)
{
	trophies.reset(list);
	trophyCount = list ? count : 0;
}
