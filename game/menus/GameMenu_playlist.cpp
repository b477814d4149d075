// GameMenu: the playlist page: rows of tracks or named rows written into the movie's arrays a page at a
// time, and song names shortened for the menu.
#include "menus/GameMenu.h"

#include "audio/MusicPlayer.h"
#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "menus/MenuText.h"
#include "menus/SwfMenu.h"
#include "text/StringMgr.h"

#include "avm/as_value.h"
#include "display/character.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Fills the playlist page and shortens song names. RefreshPlaylistPageWin works out how many rows
// the list has, then passes through fillRows three times, for ids, names and playlist marks, so
// that each movie array receives the same page starting at m_firstIndex. The marks of the add-all
// list come from m_icons, which appendIcons extends and which SetIpodListIcons can extend ahead of
// a refresh. TruncateSongName stands apart and edits the caller's buffer.
const int TRUNCATION_MARK_LENGTH = 3; // "..."

//! "array_<index>": the movie's row members and the names of the named rows.
std::string arrayName(int index)
{
	return "array_" + std::to_string(index);
}
} // namespace

void GameMenu::appendIcons(int last)
{
	// Starts at the first row without an icon, so icons made earlier are kept as they are, even if
	// the playlist has changed since. Rows from NAMED_ROWS on have no name to look up and get 0.
	for (int row = m_iconCount; row < last; ++row)
	{
		const bool inPlaylist = m_musicPlayer != nullptr && row < NAMED_ROWS && m_musicPlayer->ContainsTrack(arrayName(row).c_str());
		m_icons.push_back(inPlaylist ? 1 : 0);
	}
	m_iconCount = std::max(m_iconCount, last);
}

template <class Value> void GameMenu::fillRows(int total, const char* function, Value value)
{
	// The last page may be short: with 25 rows and a first index of 20, just rows 20 to 24 are
	// written, as array_0 to array_4.
	for (int r = 0; r < PAGE_ROWS && m_firstIndex + r < total; ++r)
		m_swfMenu->m_menuFX->SetMember(arrayName(r).c_str(), value(m_firstIndex + r));
	CallFlashFunction(function);
}

void GameMenu::RefreshPlaylistPageWin()
{
	if (m_swfMenu == nullptr)
		return;
	SetFlashVariableInt("path_array", 0);
	const bool addAllRow = m_listMode == LIST_WITH_ADD_ALL;
	// A track list without a music player has zero rows, so the return below is taken before the
	// name lambda can use the null player.
	const int total = m_showTracks ? (m_musicPlayer != nullptr ? m_musicPlayer->GetNbOfTrack() : 0)
	                               : m_listCount + (addAllRow ? 1 : 0);
	const int remaining = total - m_firstIndex;
	if (remaining <= 0)
		return;
	// Leaves out the add-all row, which has no icon: 12 named rows plus that row make a total of
	// 13 and ask for 12 icons.
	appendIcons(total - 1);

	ZelRudezeRA& movie = *m_swfMenu->m_menuFX;
	// The clip learns its row count before the arrays are filled and is refreshed after the last
	// one, so the refresh finds them complete.
	if (m_trackedClip != nullptr)
	{
		m_trackedClip->set_member("curr_buffer", swf::as_value(remaining));
		m_trackedClip->set_member("list_root", swf::as_value("true"));
		movie.InvokeASCallback(m_trackedClip, "create_list", nullptr, 0);
	}

	fillRows(total, "FillArray_ArrId", [](int row) { return swf::as_value(row); });
	fillRows(total, "FillArray_ArrNames", [&](int row) {
		if (m_showTracks)
			return swf::as_value(m_musicPlayer->GetTrackName(row));
		// With the add-all row on top the named rows move down by one: row 0 becomes -1, the
		// add-all text, and row 1 becomes array_0.
		const int named = addAllRow ? row - 1 : row;
		if (named < 0)
		{
			const char* addAll = StringMgr::Get() ? StringMgr::Get()->GetString("MENU", "ADD_ALL") : nullptr;
			return swf::as_value(addAll != nullptr ? addAll : "");
		}
		return swf::as_value(named < NAMED_ROWS ? arrayName(named).c_str() : "");
	});
	fillRows(total, "FillArray_ArrPlaylist", [&](int row) {
		if (m_showTracks)
			return swf::as_value(1);
		if (!addAllRow)
			return swf::as_value(2);
		return swf::as_value(row == 0 || row - 1 >= int(m_icons.size()) ? 0 : m_icons[size_t(row - 1)]);
	});

	if (m_trackedClip != nullptr)
		movie.InvokeASCallback(m_trackedClip, "refreshData", nullptr, 0);
}

void GameMenu::SetIpodListIcons(int count)
{
	// A count not above m_iconCount changes nothing.
	appendIcons(count);
}

const char* GameMenu::TruncateSongName(char* name)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	// The limit leaves room for the mark, so it is at least the mark's length.
	const int limit = std::max(TRUNCATION_MARK_LENGTH,
	                           constants != nullptr ? int(constants->getConstant("MusicPlayer", "nameMaxNbCharInMenu")) : 0);
	// Drops everything up to the first dot, such as a track number. The result points into name,
	// so it lives no longer than that buffer.
	char* dot = std::strchr(name, '.');
	char* text = dot != nullptr ? dot + 1 : name;

	int characters = 0;
	size_t keep = 0; // bytes of the first (limit - 3) characters
	for (size_t i = 0; text[i] != 0; i += size_t(MenuText::CharacterLength(static_cast<unsigned char>(text[i]))))
	{
		// With a limit of 10, keep is the byte offset of the eighth character, leaving seven
		// characters and the three dots.
		if (characters == limit - TRUNCATION_MARK_LENGTH)
			keep = i;
		++characters;
		const size_t length = size_t(MenuText::CharacterLength(static_cast<unsigned char>(text[i])));
		// A character cut off by the end of the text still counts as one, but stepping over it
		// would pass the terminator.
		if (std::strlen(text + i) < length)
			break;
	}
	if (characters <= limit)
		return text;
	// Avoids a blank before the dots: with a limit of 8, "Long song title" keeps "Long " and
	// becomes "Long...".
	if (keep > 0 && text[keep - 1] == ' ')
		--keep;
	// More than limit characters means at least four bytes follow keep, so the dots and the
	// terminator fit in the existing text.
	std::memcpy(text + keep, "...", TRUNCATION_MARK_LENGTH + 1);
	return text;
}
