// Sound commands in replays: how a frame holds them, and that a recorded run sounds the same on playback.
#include "audio/SoundFolder.h"
#include "io/BufferStream.h"
#include "menus/GameMenu.h"
#include "replay/ReplayManager.h"

#include <SDL_mixer.h>

#include <vector>

namespace
{
const double Dt = 0.1;
using Cmd = SoundManager::SReplayData;

//! One command as the frame bytes give it, read without the manager's own decoder.
struct Stored
{
	// A command value of 0 marks an empty slot, so it does not appear in a list of these.
	int fadeTime, soundId, command, volume;
	bool loop;
};

// Adds a replay manager that records and plays back the fixture's sound manager. The base SetUp
// must run first, because it makes the sound manager that is registered here.
class SoundReplay : public SoundFolder
{
protected:
	void SetUp() override
	{
		SoundFolder::SetUp();
		ASSERT_TRUE(replay.Init(nullptr));
		Application::GetInstance().m_replayManager = &replay;
		replay.Register(sound.get());
	}
	void TearDown() override
	{
		Application::GetInstance().m_replayManager = nullptr;
		SoundFolder::TearDown();
	}

	int row(const char* name) const { return sound->_getSoundId(id(name)); }

	// Decodes the frame of the present pass: eight slots of six bytes. Bytes 0 and 1 are the fade
	// time, low byte first. Bytes 2 and 3 hold the row in the low 12 bits and the command in the
	// high 4. Byte 4 is the volume in 7 bits with the loop flag on top, and byte 5 is zero.
	std::vector<Stored> recordedFrame()
	{
		BufferStream frame(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
		sound->UpdateRecordReplay(frame);
		EXPECT_EQ(48, frame.Tell());
		// GetPtr follows the write position, so going back by Tell gives the start of the frame.
		const auto* b = reinterpret_cast<const unsigned char*>(frame.GetPtr() - frame.Tell());
		std::vector<Stored> commands;
		for (int i = 0; i < 8; ++i, b += 6)
		{
			const int unit = b[2] | (b[3] << 8);
			EXPECT_EQ(0, b[5]);
			if (unit >> 12)
				commands.push_back({b[0] | (b[1] << 8), unit & 0xFFF, unit >> 12, b[4] & 0x7F, (b[4] & 0x80) != 0});
		}
		return commands;
	}

	//! One logic pass of a level: the sound manager's update, the game's own requests, then the world's
	//! replay step.
	template <class Requests> void frame(Requests requests)
	{
		sound->update(33.0);
		requests();
		replay.update(Dt);
	}
	void frame()
	{
		frame([] {});
	}
	void startPlayback()
	{
		// The sounds are stopped in the idle state because the stop would be recorded during
		// RECORD and ignored during PLAYBACK.
		replay.SwitchState(ReplayManager::IDLE);
		sound->stopAllSounds(0, true);
		replay.SwitchState(ReplayManager::PLAYBACK);
		ASSERT_EQ(ReplayManager::PLAYBACK, replay.m_state);
	}

	ReplayManager replay;
};
} // namespace

// Ten commands are added. The repeated PAUSE is left out, which makes nine, and lose.wav is the
// ninth and finds no slot.
TEST_F(SoundReplay, AFrameHoldsEachCommandOfARowOnceAndAtMostEight)
{
	replay.SwitchState(ReplayManager::RECORD);
	sound->update(33.0);
	EXPECT_TRUE(recordedFrame().empty()) << "a frame without commands is 48 zero bytes";

	sound->AddReplayCmd(Cmd::PLAY, row("sfx_a.wav"), true, 1.0f, 250);
	sound->AddReplayCmd(Cmd::PLAY, row("sfx_b.wav"), false, 0.8f, 0);
	sound->AddReplayCmd(Cmd::PLAY, row("sfx_c.wav"), false, 0.0f, 0);
	sound->AddReplayCmd(Cmd::PAUSE, row("sfx_a.wav"), false, 0.0f, 0);
	sound->AddReplayCmd(Cmd::PAUSE, row("sfx_a.wav"), false, 0.0f, 0);
	sound->AddReplayCmd(Cmd::RESUME, row("sfx_a.wav"), false, 0.0f, 0);
	for (const char* name : {"sfx_d.wav", "sfx_e.wav", "sfx_f.wav", "lose.wav"})
		sound->AddReplayCmd(Cmd::PLAY, row(name), false, 1.0f, 0);
	const std::vector<Stored> commands = recordedFrame();
	ASSERT_EQ(8u, commands.size()) << "the ninth command is dropped";
	const Stored first = commands[0];
	EXPECT_EQ(250, first.fadeTime);
	EXPECT_EQ(row("sfx_a.wav"), first.soundId);
	EXPECT_EQ(Cmd::PLAY, first.command);
	EXPECT_EQ(127, first.volume);
	EXPECT_TRUE(first.loop);
	// The volume is scaled to 127 and cut down: 0.8 x 127 = 101.6 is stored as 101.
	EXPECT_EQ(101, commands[1].volume);
	EXPECT_EQ(0, commands[2].volume);
	EXPECT_EQ(Cmd::PAUSE, commands[3].command);
	EXPECT_EQ(Cmd::RESUME, commands[4].command) << "the second PAUSE of the row was not recorded";
	EXPECT_EQ(row("sfx_f.wav"), commands[7].soundId);

	sound->update(33.0);
	EXPECT_TRUE(recordedFrame().empty()) << "each logic pass starts a new frame";
}

// Passes are counted from 0 and the first update after the switch reaches frame 1, so the request
// of pass 3 returns at step 3.
TEST_F(SoundReplay, ARecordedSoundPlaysOnceAtItsFrameAndNotWhilePlaybackStands)
{
	replay.SwitchState(ReplayManager::RECORD);
	for (int i = 0; i < 8; ++i)
		frame([&] {
			if (i == 3)
				play("sfx_a.wav");
		});
	startPlayback();
	for (int step = 1; step <= 7; ++step)
	{
		replay.update(Dt);
		EXPECT_EQ(step == 3, playing("sfx_a.wav")) << "frame " << step;
		// The sound lasts ten seconds and would still play at the next step. Ending it at once
		// means that a later hit could come only from a second start.
		if (playing("sfx_a.wav"))
			SoundChannels::endEffect(channelOf("sfx_a.wav"));
	}

	startPlayback();
	replay.GotoTime(3 * Dt);
	// At rate 0 the updates stay on frame 3, the very frame that holds the PLAY command, and must
	// not carry it out.
	replay.m_playbackRate = 0.0f;
	for (int step = 0; step < 3; ++step)
		replay.update(Dt);
	EXPECT_FALSE(playing("sfx_a.wav"));
	EXPECT_EQ(3, replay.m_curFrameIdx);
}

// The sound service refuses sounds while a replay plays back, but a menu's click is heard over it: the menu pauses
// the playback around its sound and the playback then goes on; one already paused stays paused.
TEST_F(SoundReplay, AMenuSoundIsHeardOverAPlaybackThatGoesOnAfterIt)
{
	replay.SwitchState(ReplayManager::RECORD);
	for (int i = 0; i < 4; ++i)
		frame();
	startPlayback();
	play("sfx_b.wav");
	EXPECT_FALSE(playing("sfx_b.wav")) << "the game's own sounds wait for the playback";

	GameMenu menu;
	// The menu's request goes through its command handler and not through play, which the playback
	// has just refused.
	menu.OnFSCommand("PlaySound", "mem_sfx_clic.wav");
	EXPECT_TRUE(playing("mem_sfx_clic.wav"));
	EXPECT_EQ(ReplayManager::PLAYBACK, replay.m_state);

	replay.Pause();
	menu.OnFSCommand("PlaySound", "mem_sfx_menu_pause.wav");
	EXPECT_TRUE(playing("mem_sfx_menu_pause.wav"));
	EXPECT_EQ(ReplayManager::PAUSE, replay.m_state);
	replay.Resume();
	EXPECT_EQ(ReplayManager::PLAYBACK, replay.m_state) << "the pause remembered the playback";
}

TEST_F(SoundReplay, TurningTheSoundOffIsRecordedAsAStopOfEverything)
{
	replay.SwitchState(ReplayManager::RECORD);
	ASSERT_EQ(0, play("sfx_a.wav", true));
	// No update comes between the play and this call, so both commands are in one frame, in the
	// order they were made.
	sound->unInit();
	EXPECT_FALSE(playing("sfx_a.wav"));
	const std::vector<Stored> commands = recordedFrame();
	ASSERT_EQ(2u, commands.size());
	EXPECT_EQ(Cmd::PLAY, commands[0].command);
	EXPECT_EQ(Cmd::STOPALL, commands[1].command) << "a replay of the run goes silent where the sound was turned off";
}

TEST_F(SoundReplay, AStoppedSoundStopsAgainOnPlayback)
{
	replay.SwitchState(ReplayManager::RECORD);
	for (int i = 0; i < 6; ++i)
		frame([&] {
			if (i == 1)
				play("sfx_a.wav", true);
			if (i == 3)
				sound->stop(id("sfx_a.wav"), 0);
		});
	// The sound started in pass 1 and stopped in pass 3, so it is heard after the first update and
	// gone after the third.
	startPlayback();
	replay.update(Dt);
	EXPECT_TRUE(playing("sfx_a.wav"));
	replay.update(Dt);
	replay.update(Dt);
	EXPECT_FALSE(playing("sfx_a.wav"));
}

TEST_F(SoundReplay, OnlyTheBackgroundTrackIsRestartedWhenPlaybackJumps)
{
	replay.SwitchState(ReplayManager::RECORD);
	frame([&] {
		play("BGM2.ogg", true);
		play("sfx_a.wav", true);
	});
	// The second pass makes no request. The track still sounding is written down by the manager
	// itself, at its factor of 0.8, which is stored as 101.
	sound->update(33.0);
	const std::vector<Stored> commands = recordedFrame();
	ASSERT_EQ(1u, commands.size()) << "no PLAYING command for the effect";
	EXPECT_EQ(Cmd::PLAYING, commands[0].command);
	EXPECT_EQ(row("BGM2.ogg"), commands[0].soundId);
	EXPECT_TRUE(commands[0].loop);
	EXPECT_EQ(101, commands[0].volume);
	replay.update(Dt);
	for (int i = 0; i < 4; ++i)
		frame();

	startPlayback();
	// The jump skips frame 0 with both PLAY commands. The track comes back through the PLAYING
	// command of a later frame, and the effect has none.
	replay.GotoTime(3 * Dt);
	replay.update(Dt);
	EXPECT_TRUE(playing("BGM2.ogg"));
	EXPECT_FALSE(playing("sfx_a.wav"));
	replay.update(Dt);
	EXPECT_EQ(1, Mix_PlayingMusic()) << "the track that plays is left alone";
}

TEST_F(SoundReplay, ACommandForARowTheTableLacksIsSkipped)
{
	std::vector<unsigned char> bytes(48, 0);
	// Low byte first this reads 0x1FFF: the top four bits give command 1 and the low twelve give
	// 4095.
	bytes[2] = 0xFF;
	bytes[3] = 0x1F; // PLAY of sound 4095
	BufferStream frame(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
	frame.Write(bytes.data(), 48);
	frame.Seek(0, Stream::ORIGIN_START);
	replay.m_state = ReplayManager::PLAYBACK;
	sound->UpdatePlaybackReplay(frame);
	// The skipped command is still read to the end of the 48 bytes, so whatever follows in a
	// stream starts at the right place.
	EXPECT_EQ(48, frame.Tell());
	EXPECT_EQ(ReplayManager::PLAYBACK, replay.m_state);
	replay.m_state = ReplayManager::IDLE;
}
