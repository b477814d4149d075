// The music panel's player: the library file, stepping through its tracks on the real mixer, the panel's states and
// the user's playlist file.
#include "audio/IMusicPanel.h"
#include "audio/MusicPlayer.h"
#include "platform/durable_file.h"
#include "audio/SoundFolder.h"
#include "fixtures/BigEndianRecordWriter.h"
#include "support/Python.h"
#include "support/SaveNoticeCleared.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Checks the music panel's player against library and playlist files written into a temporary
// folder, with real playback where a test needs sound. A player reads its files when it is
// constructed and saves its playlist when it is destroyed, so each test writes its files first and
// uses inner scopes to force a save before looking at the result. The library tests build
// big-endian files from a list of tracks, then cut or alter the bytes to see what survives. The
// playlist tests need no sound manager and compare the saved text exactly.
struct Track
{
	const char* name;
	const char* title;
	int extraBytes; // further body data a record may carry
};

// Writes the record count, then each track as a record framed by its own size. The extra bytes go
// after the title but inside that size, so a reader finds the next record only by going by the
// size and not by the last field it knows.
std::vector<uint8_t> library(const std::vector<Track>& tracks)
{
	fixtures::BigEndianRecordWriter file;
	file.s32(static_cast<int32_t>(tracks.size()));
	for (const Track& track : tracks)
	{
		file.beginRecord().s32(7).string(track.name).string("anim").s32(1).string("mesh");
		for (int i = 0; i < 9; ++i)
			file.s32(i);
		file.string(track.title);
		for (int i = 0; i < track.extraBytes; ++i)
			file.u8(0xEE);
		file.endRecord();
	}
	return file.bytes();
}

// Registers itself as the current panel for as long as it lives and appends one word per call to a
// string, so a test can compare both the calls and their order.
class PanelProbe : public IMusicPanel
{
public:
	PanelProbe() { s_hud = this; }
	~PanelProbe() override { s_hud = nullptr; }
	void enableMusicPlayer() override { shown += "enable "; }
	void disableMusicPlayer() override { shown += "disable "; }
	void SetMusicPlayerStatus(bool playing) override { shown += playing ? "playing " : "paused "; }
	std::string shown;
};

// Gives each test a library of three tracks. The middle one is named in the constant style and has
// five extra bytes, so lookups and stepping also cross a record longer than its known fields.
class MusicLibrary : public SoundFolder
{
protected:
	void SetUp() override
	{
		// The library is written here, before a test body constructs its player, because the
		// player loads it in its constructor.
		SoundFolder::SetUp();
		app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME,
		          library({{"BGM1.ogg", "One", 0}, {"bgm2_ogg", "Two", 5}, {"BGM3.ogg", "Three", 0}}));
	}
};

class Playlist : public testing::Test
{
protected:
	SaveNoticeCleared notices;
	TempAppFolder app;
};
} // namespace

TEST_F(MusicLibrary, TracksAreSteppedThroughAndWrapAround)
{
	MusicPlayer player(sound.get());
	ASSERT_EQ(3, player.GetNbOfLibraryTracks());
	EXPECT_TRUE(player.isMusicStopped());
	// The lookup ignores case: the record's name is in lower case.
	player.setMusicTrackIndex("BGM2_OGG");
	EXPECT_STREQ("Two", player.getMusicTrackName()) << "a record with further body data is read whole";
	EXPECT_FALSE(player.isMusicStopped());
	// An unknown name falls back to the first track instead of keeping the current one.
	player.setMusicTrackIndex("no such track");
	EXPECT_STREQ("One", player.getMusicTrackName());

	player.play(true);
	EXPECT_TRUE(playing("BGM1.ogg"));
	player.playNext();
	EXPECT_FALSE(playing("BGM1.ogg"));
	EXPECT_TRUE(playing("BGM2.ogg"));
	// From the second track, two steps go to the third and then wrap to the first; one step back
	// from there wraps to the third again.
	player.playNext();
	player.playNext();
	EXPECT_STREQ("One", player.getMusicTrackName());
	player.playPrevious();
	EXPECT_STREQ("Three", player.getMusicTrackName());
	EXPECT_TRUE(playing("BGM3.ogg"));

	player.pause(true);
	EXPECT_TRUE(player.isMusicPaused());
	EXPECT_FALSE(playing("BGM3.ogg"));
	// After a pause, play takes the same track up again and clears the paused state.
	player.play(true);
	EXPECT_FALSE(player.isMusicPaused());
	EXPECT_TRUE(playing("BGM3.ogg"));
}

TEST_F(MusicLibrary, ALibraryTrackChosenByItsPlaceStopsTheOneThatPlays)
{
	MusicPlayer player(sound.get());
	player.play(true);
	ASSERT_TRUE(playing("BGM1.ogg"));
	player.PlayLibraryTrack(2);
	EXPECT_STREQ("Three", player.getMusicTrackName());
	EXPECT_FALSE(playing("BGM1.ogg"));
	EXPECT_TRUE(playing("BGM3.ogg"));
	// Valid places are 0 to 2, so -1 and 3 lie just outside at either end. Both calls leave the
	// current track playing.
	player.PlayLibraryTrack(-1); // no such place
	player.PlayLibraryTrack(3);
	EXPECT_STREQ("Three", player.getMusicTrackName());
	EXPECT_TRUE(playing("BGM3.ogg"));
}

TEST_F(MusicLibrary, WithTheUsersOwnMusicThePanelSoundsNothing)
{
	MusicPlayer player(sound.get());
	Application::s_gameMusicUsed = false;
	player.play(true);
	// The player counts as started although the mixer is silent, and stepping on does not move it
	// from the first track.
	EXPECT_FALSE(player.isMusicStopped());
	EXPECT_EQ(0, Mix_PlayingMusic());
	player.playNext();
	EXPECT_STREQ("One", player.getMusicTrackName());
}

TEST_F(MusicLibrary, AMissingLibraryIsEmpty)
{
	std::filesystem::remove(app.path(MusicPlayer::MUSIC_LIBRARY_FILE_NAME));
	MusicPlayer player(sound.get());
	EXPECT_EQ(0, player.GetNbOfLibraryTracks());
	EXPECT_STREQ("", player.getMusicTrackName());
	// With no tracks there is no place to wrap to, so stepping and playing must do nothing.
	player.playNext();
	player.playPrevious();
	player.play(true);
	EXPECT_EQ(0, Mix_PlayingMusic());
}

// What cannot be read of a library counts as nothing: its whole records stay, with their tracks, and a record cut
// short, or one whose fields run past its own size, has only what lies inside it and the file.
TEST_F(MusicLibrary, ADamagedLibraryKeepsItsWholeRecordsAndReadsTheRestAsEmpty)
{
	const struct
	{
		const char* what;
		std::vector<uint8_t> file;
		std::vector<std::pair<std::string, std::string>> records; // name, title
	} cases[] = {
	    {"the last title cut short", [] {
		     std::vector<uint8_t> cut = library({{"BGM1.ogg", "One", 0}, {"BGM2.ogg", "Two", 0}});
		     // The title closes the record, so dropping the last three bytes cuts into it. The
		     // name before it is whole and stays, while the title reads as empty rather than as a
		     // fragment.
		     cut.resize(cut.size() - 3);
		     return cut;
	     }(),
	     {{"BGM1.ogg", "One"}, {"BGM2.ogg", ""}}},
	    {"three records, the file ending in the second's name", [] {
		     std::vector<uint8_t> cut = library({{"BGM1.ogg", "One", 0}, {"BGM2.ogg", "Two", 0}, {"BGM3.ogg", "Three", 0}});
		     const std::vector<uint8_t> one = library({{"BGM1.ogg", "One", 0}});
		     // The file of one track supplies the length of the count and the first record. The
		     // three letters after that are part of a name, which reads as empty, and the third
		     // record, absent from the file, still counts as an empty one.
		     cut.resize(one.size() + 4 + 4 + 4 + 3); // the second's size, type, name length and three letters
		     return cut;
	     }(),
	     {{"BGM1.ogg", "One"}, {"", ""}, {"", ""}}},
	    {"a first record whose text runs past its size", [] {
		     fixtures::BigEndianRecordWriter file;
		     file.s32(2);
		     // The claimed 40 bytes reach beyond this record into the next. The read has to stop
		     // at the record's own end, or the second record would be swallowed; here it is read
		     // whole.
		     file.beginRecord().s32(7).string("BGM1.ogg").s32(40).endRecord(); // a 40-byte text, no byte of it here
		     file.beginRecord().s32(7).string("BGM2.ogg").string("anim").s32(1).string("mesh");
		     for (int i = 0; i < 9; ++i)
			     file.s32(i);
		     file.string("Two").endRecord();
		     return file.bytes();
	     }(),
	     {{"BGM1.ogg", ""}, {"BGM2.ogg", "Two"}}},
	};
	for (const auto& c : cases)
	{
		app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME, c.file);
		// Loading happens in the constructor, so only that needs to be captured.
		testing::internal::CaptureStderr();
		MusicPlayer player(sound.get());
		const std::string log = testing::internal::GetCapturedStderr();
		EXPECT_NE(std::string::npos, log.find("MusicLibrary.gmap is cut short or damaged")) << c.what << ": " << log;
		std::vector<std::pair<std::string, std::string>> read;
		for (const auto& record : player.m_musicData)
			read.push_back({record->name, record->title});
		EXPECT_EQ(c.records, read) << c.what;
	}
	// A record that kept its name plays its track.
	MusicPlayer player(sound.get());
	// The last damaged file is still in the folder: its first record has lost its title but not
	// its name.
	player.play(true);
	EXPECT_TRUE(playing("BGM1.ogg"));
}

// A library cut short after two whole records whose count says more: the two are kept whatever the count, and the
// records past the end, read as empty, are never more than the file's bytes could frame, each at least its size.
TEST_F(MusicLibrary, ACountPastTheRecordsThereKeepsThemAndIsBoundedByTheFile)
{
	const std::vector<uint8_t> whole = library({{"BGM1.ogg", "One", 0}, {"BGM2.ogg", "Two", 0}});
	// Leaves out the four bytes of the count and allows four bytes, the size field, for the
	// smallest record. This is the largest number of records that the file could frame.
	const unsigned framed = unsigned(whole.size() - 4) / 4;
	ASSERT_GT(framed, 40u) << "the fixture frames a count of 40";
	// A count of 40 lies under the bound and is kept as it is. The other three lie above it and
	// come down to the bound, among them the largest signed value and one that would be -1 if read
	// as signed.
	for (uint32_t count : {40u, framed + 2, 0x7FFFFFFFu, 0xFFFFFFFFu})
	{
		std::vector<uint8_t> file = whole;
		// Overwrites the count at the start of the file, highest byte first: 40 becomes 0, 0, 0,
		// 40.
		for (int b = 0; b < 4; ++b)
			file[size_t(b)] = uint8_t(count >> (24 - 8 * b));
		app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME, file);
		testing::internal::CaptureStderr();
		MusicPlayer player(sound.get());
		const std::string log = testing::internal::GetCapturedStderr();
		EXPECT_NE(std::string::npos, log.find("MusicLibrary.gmap is cut short or damaged")) << count << ": " << log;
		ASSERT_EQ(player.GetNbOfLibraryTracks(), int(std::min<uint32_t>(count, framed))) << count;
		EXPECT_EQ(player.m_musicData[0]->title, "One") << count;
		EXPECT_EQ(player.m_musicData[1]->name, "BGM2.ogg") << count;
		EXPECT_EQ(player.m_musicData[1]->title, "Two") << count;
		for (int r = 2; r < player.GetNbOfLibraryTracks(); ++r)
			EXPECT_EQ(player.m_musicData[size_t(r)]->name + player.m_musicData[size_t(r)]->title, "") << count << " " << r;
		// Stepping from the first record reaches the second, so the whole records still play among
		// the empty ones.
		player.playNext();
		EXPECT_TRUE(playing("BGM2.ogg")) << count;
	}
}

TEST_F(MusicLibrary, ThePanelIsToldWhenTheTrackStopsOrPauses)
{
	// The panel is declared before the player and so outlives it.
	PanelProbe panel;
	MusicPlayer player(sound.get());
	player.play(true);
	player.stop();
	EXPECT_TRUE(player.isMusicStopped());
	player.setToPaused(true);
	player.setToPaused(false);
	EXPECT_EQ("playing paused playing ", panel.shown) << "stopped, the panel shows its playing look";
	// Switching music off and on at the sound manager reaches the panel too, adding one word each.
	sound->disableMusic();
	sound->enableMusic();
	EXPECT_EQ("playing paused playing disable enable ", panel.shown);
}

TEST_F(Playlist, SavedSongsReadBackTheSame)
{
	{
		MusicPlayer player(nullptr);
		EXPECT_TRUE(player.AddTrack(42, "Track name"));
		EXPECT_TRUE(player.AddTrack(7, "My.song"));
		// The largest unsigned 64-bit value: an id must pass through the file without becoming
		// signed or losing digits.
		EXPECT_TRUE(player.AddTrack(18446744073709551615ull, "2 Unlimited"));
		EXPECT_FALSE(player.AddTrack(42, "Other")) << "the id is taken";
		// Each song takes one line of the file, so a name with a line feed would come back as two
		// lines.
		EXPECT_FALSE(player.AddTrack(9, "two\nlines"));
		EXPECT_EQ(3, player.GetNbOfTrack());
	} // saved when the player goes
	// Python reads the file independently of the player. The first dot ends the id, so later dots
	// belong to the name, and a name may start with a digit.
	EXPECT_EQ("['42.Track name', '7.My.song', '18446744073709551615.2 Unlimited']\n",
	          pythonOutput("print(open(\"" + app.path("masterplaylist.sav") + "\").read().splitlines())"));
	EXPECT_FALSE(app.exists("masterplaylist.sav.part"));

	MusicPlayer player(nullptr);
	ASSERT_EQ(3, player.GetNbOfTrack());
	EXPECT_STREQ("My.song", player.GetTrackName(1));
	EXPECT_EQ(18446744073709551615ull, player.GetTrackId(2));
	EXPECT_EQ(0, player.GetTrackIndex("TRACK NAME"));
	EXPECT_TRUE(player.ContainsTrack(7ull));
	EXPECT_TRUE(player.RemoveTrack(42ull));
	// Removing the first song moves the later ones down by one place.
	EXPECT_STREQ("My.song", player.GetTrackName(0));
	EXPECT_FALSE(player.RemoveTrack(5));
	EXPECT_FALSE(player.RemoveTrack("nothing"));
	// A place outside the list gives an empty name or the id 0.
	EXPECT_STREQ("", player.GetTrackName(5));
	EXPECT_EQ(0u, player.GetTrackId(-1));
}

TEST_F(Playlist, LinesOfTheOlderLayoutKeepTheirWholeName)
{
	// The carriage return is dropped and the empty line skipped. Without a dot the id ends at the
	// first character that is not a digit, so 7My.song is id 7 with the name My.song, and 123 is
	// an id with an empty name.
	app.write("masterplaylist.sav", std::string("42.Track name\r\n\n7My.song\n123\n"));
	{
		MusicPlayer player(nullptr);
		ASSERT_EQ(3, player.GetNbOfTrack());
		EXPECT_EQ(42u, player.GetTrackId(0));
		EXPECT_STREQ("Track name", player.GetTrackName(0));
		EXPECT_EQ(7u, player.GetTrackId(1));
		EXPECT_STREQ("My.song", player.GetTrackName(1));
		EXPECT_STREQ("", player.GetTrackName(2));
	} // saved when the player goes, changed or not
	EXPECT_EQ("42.Track name\n7.My.song\n123.\n", app.read("masterplaylist.sav"));
}

// A line that is no song, or a file cut short in its last line (every line saved ends in a line feed).
TEST_F(Playlist, APlaylistThatCannotBeReadWholeIsKeptAside)
{
	struct Case
	{
		const char* what;
		std::string damaged, savedBack;
	};
	// The long number does not fit a 64-bit id, so its line is left out while the line after it is
	// still read. In the second case 3.thi looks like a song, but without a line feed it may be
	// only part of one and is dropped.
	const Case cases[] = {{"a line that is no song", "1.first\n99999999999999999999999.too big\n2.second\n", "1.first\n2.second\n"},
	                      {"cut short", "1.first\n2.second\n3.thi", "1.first\n2.second\n"}};
	for (const Case& c : cases)
	{
		app.write("masterplaylist.sav", c.damaged);
		testing::internal::CaptureStderr();
		{
			MusicPlayer player(nullptr);
			EXPECT_EQ(2, player.GetNbOfTrack()) << c.what << ": the songs that could be read are kept";
			EXPECT_STREQ("second", player.GetTrackName(1)) << c.what;
		}
		EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("masterplaylist.sav.damaged")) << c.what;
		EXPECT_EQ(c.damaged, app.read("masterplaylist.sav.damaged")) << c.what;
		EXPECT_EQ(c.savedBack, app.read("masterplaylist.sav")) << c.what << ": the songs read are saved back";
		// Loads the list that was just saved back. It must count as undamaged, or each start would
		// set another copy aside.
		MusicPlayer nextStart(nullptr);
		EXPECT_EQ(2, nextStart.GetNbOfTrack()) << c.what;
		EXPECT_FALSE(app.exists("masterplaylist.sav.damaged.2")) << c.what << ": the saved list is whole: nothing more is kept";
		// Frees the name for the next case, which expects its own copy under the same one.
		std::filesystem::remove(app.path("masterplaylist.sav.damaged"));
	}
}

TEST_F(Playlist, AFailedSaveLeavesTheSavedPlaylist)
{
	app.write("masterplaylist.sav", std::string("5.kept\n"));
	MusicPlayer player(nullptr);
	player.AddTrack(6, "new");
	// A directory under each temporary name that a save may try leaves it nowhere to write the new
	// file.
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::create_directory(platform::temporaryName(app.path("masterplaylist.sav"), ".part", n));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(player.Save());
	testing::internal::GetCapturedStderr();
	EXPECT_EQ("5.kept\n", app.read("masterplaylist.sav"));
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::remove(platform::temporaryName(app.path("masterplaylist.sav"), ".part", n));
	// The failed save lost nothing in memory: once the names are free, the same player writes both
	// songs.
	EXPECT_TRUE(player.Save());
	EXPECT_EQ("5.kept\n6.new\n", app.read("masterplaylist.sav"));
}

TEST_F(MusicLibrary, ARecordIsReadFromAFileOfItsBodyAlone)
{
	// This layout has neither the count nor the record size in front, just the fields.
	fixtures::BigEndianRecordWriter body;
	body.s32(3).string("BGM4.ogg").string("").s32(0).string("");
	for (int i = 0; i < 9; ++i)
		body.s32(-i);
	body.string("Four");
	app.write("four.music", body.bytes());
	Structs::Music music;
	ASSERT_TRUE(Structs::Music::Load("four.music", music));
	EXPECT_EQ("Four", music.title);
	// The nine numbers run from 0 to -8, so the ninth landing here shows that all were read in
	// order and with their sign.
	EXPECT_EQ(-8, music.scaling.z);
	std::vector<uint8_t> cut = body.bytes();
	// Cuts the title after two letters. Here a short file is refused as a whole, and the target
	// keeps its empty name although the name itself could have been read.
	cut.resize(cut.size() - 2);
	app.write("cut.music", cut);
	Structs::Music unchanged;
	EXPECT_FALSE(Structs::Music::Load("cut.music", unchanged));
	EXPECT_EQ("", unchanged.name);
	EXPECT_FALSE(Structs::Music::Load(-1, unchanged));
}
