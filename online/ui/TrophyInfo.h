// One trophy of the game's trophy list as the service gives it ("id^name^description^points^extra" entries
// separated by '|'), with its icon once a screen has loaded it.
#ifndef TROPHY_INFO_H
#define TROPHY_INFO_H

#include "KestraPageText.h"
#include "KestraSaveFiles.h"

#include <memory>
#include <string>

namespace kestra
{
class CGLImage;
}

struct TrophyInfo
{
	TrophyInfo();
	~TrophyInfo();
	TrophyInfo(const TrophyInfo&) = delete;
	TrophyInfo& operator=(const TrophyInfo&) = delete;

	int id = 0;
	int points = 0;
	std::unique_ptr<kestra::CGLImage> icon;
	//! At most kMaxNameBytes.
	std::string name;
	//! Kept as far as a page shows it, with its wrapped lines.
	KestraPageText description;
	std::string extra;

	//! Most entries read from a list: the slots of the saved trophies.
	static constexpr int kMaxEntries = KestraSaveFiles::kTrophyCount;
	//! The most kept of a name, which the screen shows on one line.
	static constexpr size_t kMaxNameBytes = 1024;

	//! The first kMaxEntries entries of a trophy-list answer in one pass, as a new[] array (null when there is
	//! none); count is the number of entries.
	static TrophyInfo* ParseList(const char* data, int length, int& count);
};

#endif
