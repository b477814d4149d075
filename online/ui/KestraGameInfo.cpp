// A game's record.
#include "KestraGameInfo.h"

#include "CGLImage.h"

#include <algorithm>

// Keeps a sorted copy of the trophy ids beside the owned list, so that Holds can binary search
// while the list stays in its own order.
KestraGameInfo::KestraGameInfo() = default;
KestraGameInfo::~KestraGameInfo() = default;
KestraGameInfo::KestraGameInfo(KestraGameInfo&&) noexcept = default;
KestraGameInfo& KestraGameInfo::operator=(KestraGameInfo&&) noexcept = default;

bool KestraGameInfo::Holds(int trophyId) const
{
	return std::binary_search(m_sortedIds.begin(), m_sortedIds.end(), trophyId);
}

void KestraGameInfo::SetTrophies(TrophyInfo* list, int count)
{
	trophies.reset(list);
	// A null list counts as no trophies, whatever count says; a negative count sorts nothing.
	trophyCount = list ? count : 0;
	m_sortedIds.resize(size_t(std::max(0, trophyCount)));
	for (size_t i = 0; i < m_sortedIds.size(); ++i)
		m_sortedIds[i] = trophies[i].id;
	std::sort(m_sortedIds.begin(), m_sortedIds.end());
}
