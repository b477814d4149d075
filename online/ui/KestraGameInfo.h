// One game of a player, or one game two players share: its name, product id, trophy value, icon and the
// trophies it lists.
#ifndef KESTRA_GAME_INFO_H
#define KESTRA_GAME_INFO_H

#include "TrophyInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace kestra
{
class CGLImage;
}

struct KestraGameInfo
{
	//! Names keep at most this many bytes.
	static constexpr size_t kNameLimit = 63;

	KestraGameInfo();
	~KestraGameInfo();
	KestraGameInfo(KestraGameInfo&&) noexcept;
	KestraGameInfo& operator=(KestraGameInfo&&) noexcept;

	//! True when the trophy list holds the id: a search of the ids SetTrophies sorted, as a comparison asks it
	//! for every trophy of up to 256 games of 1,005.
	bool Holds(int trophyId) const;
	//! Takes the list (new[], count entries) and sorts its ids; `trophies` is set only through here.
	void SetTrophies(TrophyInfo* list, int count);

	std::string name;
	int productId = 0;
	int trophyValue = 0;
	std::unique_ptr<kestra::CGLImage> icon;
	std::unique_ptr<TrophyInfo[]> trophies;
	int trophyCount = 0;

private:
	std::vector<int> m_sortedIds;
};

#endif
