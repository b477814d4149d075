// MusicPlayer: library track control, the panel's states, and the user playlist file.
#include "audio/MusicPlayer.h"

#include "audio/IMusicPanel.h"
#include "audio/SoundManager.h"
#include "core/AppPath.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "data/FileManager.h"
#include "io/DamagedSave.h"
#include "io/RecordFileReader.h"
#include "io/SaveFailure.h"
#include "io/SaveTemporaries.h"
#include "platform/durable_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
const char* const PartialSuffix = SaveTemporaries::RECORDING;

std::string appPath(const std::string& name)
{
	std::unique_ptr<char[]> path(GetCurrentPath(name.c_str()));
	return path.get();
}

//! A line's song: leading decimal digits, an optional '.', then the name. False when the id does not fit.
// Intended: corrupted data: a song was saved as its id and name without a separator and read back from the name's first '.',
// so that a name not starting with '.' lost its beginning; the '.' now separates the two.
bool parseSong(const std::string& line, Song& song)
{
	size_t at = 0;
	unsigned long long id = 0;
	const unsigned long long limit = std::numeric_limits<unsigned long long>::max();
	for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at)
	{
		const unsigned digit = static_cast<unsigned>(line[at] - '0');
		if (id > (limit - digit) / 10)
			return false;
		id = id * 10 + digit;
	}
	if (at < line.size() && line[at] == '.')
		++at;
	song.uniqueID = id;
	song.name = line.substr(at);
	return true;
}

//! A damaged playlist's progress for its notice: `kept` songs read whole, `lost` lines that held none (-1: a
//! file too large to read, whose songs are unknown).
std::string keptSongs(int kept, int lost)
{
	// Intended: wrong result: a playlist was told as keeping "only whole songs" whether it kept all of them, some or none.
	const auto songs = [](int n) { return std::to_string(n) + (n == 1 ? " song" : " songs"); };
	std::vector<std::string> keptParts, lostParts;
	if (kept > 0)
		keptParts.push_back(songs(kept));
	if (lost != 0)
		lostParts.push_back(lost > 0 ? songs(lost) : "songs");
	return SaveFailure::KeptProgress(keptParts, lostParts);
}
} // namespace

MusicPlayer* MusicPlayer::getInstance()
{
	static MusicPlayer instance(SoundManager::getInstance());
	return &instance;
}

MusicPlayer::MusicPlayer(SoundManager* soundManager) : m_soundManager(soundManager)
{
	loadLibrary();
	Load();
}

MusicPlayer::~MusicPlayer()
{
	Save();
}

void MusicPlayer::loadLibrary()
{
	// A library cut short keeps its whole records; what could not be read of the others is empty.
	RecordFileReader reader(MUSIC_LIBRARY_FILE_NAME, RecordFileReader::ShortValues::READ_AS_ZERO);
	if (reader.IsValid())
		reader.ReadRecords(m_musicData, &Structs::Music::ReadFields);
}

// --- Library tracks ---------------------------------------------------------------------------------------------------

int MusicPlayer::currentTrack() const
{
	if (m_currentMusicTrackIndex < 0 || m_currentMusicTrackIndex >= GetNbOfLibraryTracks())
		return -1;
	return FileManager::GetId(m_musicData[m_currentMusicTrackIndex]->name.c_str());
}

void MusicPlayer::play(bool changeFlag)
{
	if (Application::s_gameMusicUsed && hasLibrary())
	{
		const int track = currentTrack();
		if (m_isPaused || !changeFlag)
			m_soundManager->Resume(track);
		else
			m_soundManager->playEx(track, nullptr, false, 1.0f, 0, 1.0f, nullptr);
		if (changeFlag)
			m_isPaused = false;
	}
	m_isStopped = false;
}

void MusicPlayer::pause(bool changeFlag)
{
	if (!Application::s_gameMusicUsed)
		return;
	if (hasLibrary())
		m_soundManager->Pause(currentTrack());
	if (changeFlag)
		m_isPaused = true;
}

void MusicPlayer::playNext()
{
	if (hasLibrary())
		PlayLibraryTrack((m_currentMusicTrackIndex + 1) % GetNbOfLibraryTracks());
}

void MusicPlayer::playPrevious()
{
	if (hasLibrary())
		PlayLibraryTrack(m_currentMusicTrackIndex > 0 ? m_currentMusicTrackIndex - 1 : GetNbOfLibraryTracks() - 1);
}

void MusicPlayer::PlayLibraryTrack(int index)
{
	if (!Application::s_gameMusicUsed || index < 0 || index >= GetNbOfLibraryTracks())
		return;
	m_soundManager->stop(currentTrack(), 0);
	m_isPaused = false;
	m_currentMusicTrackIndex = index;
	play(true);
}

void MusicPlayer::stop()
{
	m_isPaused = false;
	m_isStopped = true;
	if (IMusicPanel::s_hud)
		IMusicPanel::s_hud->SetMusicPlayerStatus(true);
}

void MusicPlayer::setToPaused(bool paused)
{
	m_isPaused = paused;
	if (IMusicPanel::s_hud)
		IMusicPanel::s_hud->SetMusicPlayerStatus(!paused);
}

void MusicPlayer::setMusicTrackIndex(const char* trackName)
{
	const auto named = std::find_if(m_musicData.begin(), m_musicData.end(), [trackName](const auto& music) {
		return trackName && !strcasecmp(music->name.c_str(), trackName);
	});
	m_currentMusicTrackIndex = named == m_musicData.end() ? 0 : static_cast<int>(named - m_musicData.begin());
	m_isStopped = false;
}

const char* MusicPlayer::getMusicTrackName() const
{
	if (m_currentMusicTrackIndex < 0 || m_currentMusicTrackIndex >= GetNbOfLibraryTracks())
		return "";
	return m_musicData[m_currentMusicTrackIndex]->title.c_str();
}

// --- User playlist ------------------------------------------------------------------------------------------------------

const char* MusicPlayer::GetTrackName(int index) const
{
	return index >= 0 && index < GetNbOfTrack() ? m_masterPlaylist[index].name.c_str() : "";
}

unsigned long long MusicPlayer::GetTrackId(int index) const
{
	return index >= 0 && index < GetNbOfTrack() ? m_masterPlaylist[index].uniqueID : 0;
}

int MusicPlayer::GetTrackIndex(const char* name) const
{
	for (int i = 0; name && i < GetNbOfTrack(); ++i)
		if (!strcasecmp(m_masterPlaylist[i].name.c_str(), name))
			return i;
	return -1;
}

int MusicPlayer::GetTrackIndex(unsigned long long id) const
{
	for (int i = 0; i < GetNbOfTrack(); ++i)
		if (m_masterPlaylist[i].uniqueID == id)
			return i;
	return -1;
}

bool MusicPlayer::AddTrack(unsigned long long id, const char* name)
{
	// Intended: corrupted data: a name holding a line break was saved as two songs.
	if (!name || std::strpbrk(name, "\r\n") || ContainsTrack(id))
		return false;
	m_masterPlaylist.push_back(Song{id, name});
	return true;
}

bool MusicPlayer::RemoveTrack(int index)
{
	if (index < 0 || index >= GetNbOfTrack())
		return false;
	m_masterPlaylist.erase(m_masterPlaylist.begin() + index);
	return true;
}

bool MusicPlayer::RemoveTrack(const char* name)
{
	return RemoveTrack(GetTrackIndex(name));
}

bool MusicPlayer::RemoveTrack(unsigned long long id)
{
	return RemoveTrack(GetTrackIndex(id));
}

// Intended: failure told as success: a playlist that could not be written was dropped without a word; the player is told and the old file stays.
bool MusicPlayer::Save() const
{
	std::string text;
	for (const Song& song : m_masterPlaylist)
		text += std::to_string(song.uniqueID) + "." + song.name + "\n";
	errno = 0;
	if (!platform::replaceFileDurably(appPath(MASTER_PLAYLIST_FILE_NAME), text.data(), text.size(), PartialSuffix))
	{
		SaveFailure::Report(MASTER_PLAYLIST_FILE_NAME, errno);
		return false;
	}
	return true;
}

bool MusicPlayer::Load()
{
	m_masterPlaylist.clear();
	std::FILE* file = std::fopen(appPath(MASTER_PLAYLIST_FILE_NAME).c_str(), "rb");
	if (!file)
		return true;
	std::string text;
	char chunk[4096];
	size_t got;
	while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0 && text.size() <= MAX_PLAYLIST_BYTES)
		text.append(chunk, got);
	const bool tooLarge = text.size() > MAX_PLAYLIST_BYTES;
	bool whole = !std::ferror(file) && !tooLarge;
	std::fclose(file);

	int lostSongs = 0;
	for (size_t start = 0; !tooLarge && start < text.size();)
	{
		size_t end = text.find('\n', start);
		// Intended: failure told as success: a playlist cut short passed for a whole one, its last song read from half a line. Every line
		// saved ends in a line feed: one without is cut, and is not taken.
		const bool cut = end == std::string::npos;
		if (cut)
			end = text.size();
		std::string line = text.substr(start, end - start);
		start = end + 1;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		Song song;
		if (line.empty())
			continue;
		if (!cut && parseSong(line, song))
			m_masterPlaylist.push_back(song);
		else
		{
			whole = false;
			++lostSongs;
		}
	}
	if (!whole)
		keepDamagedPlaylist(tooLarge ? -1 : lostSongs);
	return whole;
}

// The songs that could be read replace the damaged file, so that the next start finds them; the
// damaged bytes stay in their kept copy. A copy that cannot be made leaves the file untouched.
void MusicPlayer::keepDamagedPlaylist(int lostSongs) const
{
	if (SetAsideDamagedSave(MASTER_PLAYLIST_FILE_NAME, keptSongs(GetNbOfTrack(), lostSongs)))
		Save();
}
