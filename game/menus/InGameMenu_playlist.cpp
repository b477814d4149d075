// InGameMenu: the playlist page of the pause menu: the game's playlist listed a page at a time, the game's own
// songs added to it, and a listed song played.
#include "menus/InGameMenu.h"

#include "audio/MusicPlayer.h"

#include <cstdlib>
#include <string>
#include <strings.h>

// The movie drives the playlist page through the command "playlist" ("open", "addAll" or a row's id), which
// gives the page's fill a caller in the running game and lets a listed song be played.
void InGameMenu::playlist(const char* argument)
{
	if (m_musicPlayer == nullptr)
		return;
	if (strcasecmp(argument, "addAll") == 0)
		addLibraryToPlaylist();
	else if (strcasecmp(argument, "open") != 0)
		return playPlaylistSong(std::atoi(argument));
	m_showTracks = true;
	m_firstIndex = 0;
	track("_root");
	RefreshPlaylistPageWin();
}

void InGameMenu::addLibraryToPlaylist()
{
	for (int track = 0; track < m_musicPlayer->GetNbOfLibraryTracks(); ++track)
		m_musicPlayer->AddTrack(static_cast<unsigned long long>(track + 1),
		                        m_musicPlayer->m_musicData[size_t(track)]->title.c_str());
}

void InGameMenu::playPlaylistSong(int row)
{
	if (row >= 0 && row < m_musicPlayer->GetNbOfTrack())
		m_musicPlayer->PlayLibraryTrack(m_musicPlayer->GetLibraryTrackIndex(m_musicPlayer->GetTrackName(row)));
}
