// The replay recorder and player: the file as an independent reader sees it, the ring, playback rates,
// damaged files, and the replay file kept as it stands until a recording starts over it.
#include "io/SaveFailure.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayProbe.h"
#include "support/FileSizeLimit.h"
#include "support/Python.h"
#include "support/SaveNoticeCleared.h"
#include "support/TempAppFolder.h"

#include "CapturedOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Length of one recording step in seconds. The clock moves before the frame is taken, so frame i
// carries the time (i + 1) * 0.1: frame 0 has 0.1 and frame 125 has 12.6.
const double Dt = 0.1;

// Drives a ReplayManager through its states with probes in place of game objects. A recording goes
// from IDLE to RECORD, takes one frame per update and is completed by the switch back to IDLE;
// playback reads the same file again. A probe writes its tag and the recording step into its
// record and notes in `applied` the step of every record played back to it, so the tests can
// compare lists of frame numbers.
class ReplayRecorder : public testing::Test
{
protected:
	//! The game's five objects: chase camera, skater, skateboard, world manager and the (command-based)
	//! sound manager, 269 bytes per frame.
	void registerGameLayout()
	{
		// 40 + 137 + 36 + 8 + 48 = 269. Records lie in the frame in the order of registration, so
		// the second one starts at byte 40.
		const int sizes[] = {40, 137, 36, 8, 48};
		for (int i = 0; i < 5; ++i)
			addProbe(sizes[i], i == 4);
	}
	ReplayProbe& addProbe(int size, bool commandBased)
	{
		// The tag is 0xA0 plus the probe's index, which gives the second probe 0xA1. The vector
		// holds pointers, so the addresses known to the manager and the references returned here
		// stay valid when it grows.
		probes.push_back(std::make_unique<ReplayProbe>(size, commandBased, static_cast<zaz::u8>(0xA0 + probes.size())));
		manager.Register(probes.back().get());
		return *probes.back();
	}
	void record(int frames)
	{
		// The ASSERT leaves this helper alone, not the test that called it. The last switch to
		// IDLE is what completes the file.
		manager.SwitchState(ReplayManager::RECORD);
		ASSERT_EQ(ReplayManager::RECORD, manager.m_state);
		for (int i = 0; i < frames; ++i)
			manager.update(Dt);
		manager.SwitchState(ReplayManager::IDLE);
	}
	void startPlayback()
	{
		manager.SwitchState(ReplayManager::PLAYBACK);
		ASSERT_EQ(ReplayManager::PLAYBACK, manager.m_state);
	}
	std::string python(const std::string& program) { return pythonOutput(program); }
	//! A replay of four 20-byte frames in "replay.sav", made by a manager of its own.
	void saveFourFrames()
	{
		// A separate manager, gone when this returns, so that the fixture's own manager meets the
		// file as one left by an earlier run. Its size is 7732 + 4 * 20 = 7812 bytes.
		ReplayManager recorder;
		ASSERT_TRUE(recorder.Init(nullptr));
		ReplayProbe probe(20, false, 0xA0);
		recorder.Register(&probe);
		recorder.SwitchState(ReplayManager::RECORD);
		for (int i = 0; i < 4; ++i)
			recorder.update(Dt);
		recorder.SwitchState(ReplayManager::IDLE);
	}

	SaveNoticeCleared notices;
	// Declared before the manager and so destroyed after it: the folder outlasts the open replay
	// file.
	TempAppFolder app;
	ReplayManager manager;
	std::vector<std::unique_ptr<ReplayProbe>> probes;
};
} // namespace

TEST_F(ReplayRecorder, AnIndependentReaderFindsTheHeaderTheTableOfContentsAndEachRecord)
{
	ASSERT_TRUE(manager.Init(nullptr));
	registerGameLayout();
	// More than the 121 frames that fit in one buffer, so that frame 125 comes from the second.
	record(130);

	// Header fields, file size, the time of frame 125 and the skater record (tag 0xA1) of frame 125.
	const std::string output = python("import struct\n"
	                                  "d = open(\"" + app.path("replay.sav") + "\", \"rb\").read()\n"
	                                  "h = struct.unpack_from(\"<9i\", d, 0)\n"
	                                  "t = struct.unpack_from(\"<f\", d, 36 + 4 * 125)[0]\n"
	                                  "f = 7732 + 125 * 269\n"
	                                  "tag, n = struct.unpack_from(\"<BI\", d, f + 40)\n"
	                                  "print(\" \".join(map(str, h)), len(d), round(t, 4), hex(tag), n)\n");
	// The nine header values: a buffer of 121 * 269 = 32549 bytes, frames of 269 bytes, 14
	// buffers, 121 frames per buffer, oldest frame 0, newest 129, 130 frames in all, and playback
	// from 0 to 129. Frame 125 starts at 7732 + 125 * 269 = 41357, and its second record holds the
	// tag 0xa1 and the step 125.
	EXPECT_EQ("32549 269 14 121 0 129 130 0 129 " + std::to_string(7732 + 130 * 269) + " 12.6 0xa1 125\n", output);
	EXPECT_TRUE(manager.IsReplayComplete());
}

TEST_F(ReplayRecorder, TheRingIsSizedFromTheFrameSize)
{
	const struct
	{
		// The expected values fit a buffer of at most 32768 bytes and a ring of at most 1800
		// frames, both divisions rounded down. For 269 bytes, 32768 / 269 gives 121 frames per
		// buffer and 1800 / 121 gives 14 buffers, so 1694 frames in the ring. 19 and 32768 are the
		// smallest and the largest frame that still work.
		int frameSize, framesPerBuffer, nbBuffers;
	} cases[] = {{269, 121, 14}, {30, 1092, 1}, {19, 1724, 1}, {32768, 1, 1800}};
	for (const auto& c : cases)
	{
		ReplayManager ring;
		ASSERT_TRUE(ring.Init(nullptr));
		ReplayProbe probe(c.frameSize, false, 1);
		ring.Register(&probe);
		ring.SwitchState(ReplayManager::RECORD);
		EXPECT_EQ(ReplayManager::RECORD, ring.m_state) << c.frameSize;
		EXPECT_EQ(c.framesPerBuffer, ring.m_fileInfo.framesPerBuffer) << c.frameSize;
		EXPECT_EQ(c.framesPerBuffer * c.frameSize, ring.m_fileInfo.bufferSize) << c.frameSize;
		EXPECT_EQ(c.nbBuffers, ring.m_fileInfo.nbBuffers) << c.frameSize;
		EXPECT_EQ(c.framesPerBuffer * c.nbBuffers, ring.m_nbFramesAvail) << c.frameSize;
	}
}

// Sizes add up per registration: 10 + 7 + 10 = 27. The first Unregister removes the earliest entry
// of the probe, which leaves `other` in front and 17 bytes; the second leaves 7. Order counts
// because it decides where a record lies in the frame.
TEST_F(ReplayRecorder, AnObjectRegisteredTwiceHasTwoRecordsUntilItIsUnregisteredTwice)
{
	ReplayManager manager;
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe probe(10, false, 1), other(7, false, 2);
	manager.Register(&probe);
	manager.Register(&other);
	manager.Register(&probe);
	EXPECT_EQ(manager.GetFrameSize(), 27);
	manager.Unregister(&probe);
	EXPECT_EQ(manager.GetFrameSize(), 17);
	ASSERT_EQ(manager.m_replayables.size(), 2u);
	EXPECT_EQ(manager.m_replayables[0], &other) << "the first registration goes first";
	manager.Unregister(&probe);
	EXPECT_EQ(manager.GetFrameSize(), 7);
}

TEST_F(ReplayRecorder, FramesTheRingCannotHoldAreRefused)
{
	ASSERT_TRUE(manager.Init(nullptr));
	testing::internal::CaptureStderr();
	manager.SwitchState(ReplayManager::RECORD); // nothing registered: frames of 0 bytes
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	// One step outside the limits on either side. At 18 bytes a buffer would hold 1820 frames,
	// more than the 1800 of the whole ring, which leaves no buffer; at 32769 bytes not even one
	// frame fits in a buffer.
	for (int size : {18, 32769})
	{
		ReplayProbe probe(size, false, 1);
		manager.Register(&probe);
		manager.SwitchState(ReplayManager::RECORD);
		EXPECT_EQ(ReplayManager::IDLE, manager.m_state) << size;
		// Without this the second case would test the sum of both sizes.
		manager.Unregister(&probe);
	}
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("can't record frames of 18 bytes"));
}

TEST_F(ReplayRecorder, ALongRecordingKeepsTheNewestFramesOfTheRing)
{
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& probe = addProbe(30, false);
	record(1100); // a ring of 1092 frames in one buffer
	// 1100 - 1092 = 8 frames were overwritten. The oldest one kept is step 8 in slot 8, and the
	// newest, step 1099, went into slot 1099 - 1092 = 7, just before it.
	EXPECT_EQ(8, manager.m_fileInfo.recordStart);
	EXPECT_EQ(7, manager.m_fileInfo.recordEnd);
	EXPECT_EQ(1092, manager.m_fileInfo.recordLength);

	startPlayback();
	manager.update(Dt);
	manager.update(Dt);
	// The oldest frame kept is recording step 8; two steps of playback reach step 10.
	EXPECT_EQ((std::vector<int>{9, 10}), probe.applied);
	manager.GotoTime(1000.0);
	// With a rate of 0 the update applies the frame at the clock without moving it, so the result
	// shows where GotoTime alone led.
	manager.m_playbackRate = 0.0f;
	manager.update(Dt);
	EXPECT_EQ(1099, probe.applied.back()) << "a time past the end selects the newest frame";
}

// A snapshot stands for a state, so the frame the clock reaches is enough. A command is an event,
// so those of all frames passed must run, once each and not again when the clock stops or turns
// back.
TEST_F(ReplayRecorder, CommandsRunOnceGoingForwardAndNeverWhenStoppedOrGoingBack)
{
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& snapshots = addProbe(20, false);
	ReplayProbe& commands = addProbe(20, true);
	record(10);
	startPlayback();
	EXPECT_EQ(1, snapshots.entered);

	// Playback starts at frame 0 and nine steps lead to frame 9. The commands get ten calls
	// because the first step also runs those of frame 0; the snapshots get nine, from 1 on.
	for (int i = 0; i < 9; ++i)
		manager.update(Dt);
	EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), commands.applied);
	EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}), snapshots.applied);

	manager.m_playbackRate = 0.0f;
	manager.update(Dt);
	manager.update(Dt);
	manager.m_playbackRate = -1.0f;
	manager.update(Dt);
	manager.update(Dt);
	EXPECT_EQ(10u, commands.applied.size()) << "no command ran while stopped or going back";
	// Two updates at rate 0 apply frame 9 twice, then two at rate -1 apply 8 and 7.
	EXPECT_EQ((std::vector<int>{9, 9, 8, 7}), std::vector<int>(snapshots.applied.end() - 4, snapshots.applied.end()));

	manager.SwitchState(ReplayManager::IDLE);
	EXPECT_EQ(1, snapshots.exited);
	// The clock stood at frame 7. Leaving playback still applies frame 9, so the objects end up as
	// the recording left them.
	EXPECT_EQ(9, snapshots.applied.back()) << "leaving playback applies the last frame";
}

TEST_F(ReplayRecorder, PlaybackStopsAtBothEndsUnlessItLoops)
{
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& probe = addProbe(20, false);
	record(10); // frames 0 to 9, taken at 0.1 s to 1.0 s
	startPlayback();
	// The rate and the clock stay as they are after each call, so the checks below build on one
	// another.
	const auto step = [this, &probe](float rate, int steps) {
		manager.m_playbackRate = rate;
		for (int i = 0; i < steps; ++i)
			manager.update(Dt);
		return probe.applied.back();
	};
	// Three steps back from the start stay at frame 0. If the clock had run on to before the
	// start, the single step forward in the next check would not reach frame 1.
	EXPECT_EQ(0, step(-1.0f, 3));
	EXPECT_EQ(1, step(1.0f, 1)) << "going back held the clock at the first frame";
	EXPECT_EQ(9, step(1.0f, 12));
	EXPECT_EQ(8, step(-1.0f, 1)) << "going forward held the clock at the last frame";
	manager.m_bLooping = true;
	EXPECT_EQ(9, step(1.0f, 1));
	// Ten frames span nine steps, and for a looping clock the end and the start are the same
	// point: one step on from frame 9 gives frame 1, not 0. Going back, two steps from frame 1
	// pass through 0 and reach frame 8.
	EXPECT_EQ(1, step(1.0f, 1)) << "past the end a looping clock goes on from the start";
	EXPECT_EQ(8, step(-1.0f, 2)) << "before the start a looping clock goes on from the end";
}

TEST_F(ReplayRecorder, TheFirstStepRunsTheCommandsOfEveryFrameUpToIt)
{
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& commands = addProbe(20, true);
	record(10);
	startPlayback();
	// One long step: the clock goes from 0.1 to 0.43, past the frames at 0.2, 0.3 and 0.4. None of
	// their commands may be skipped, and those of frame 0 belong to the first step as well.
	manager.update(0.33);
	EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), commands.applied);
}

// An update during the pause adds no frame, so the length stays at 1, and Resume goes back to
// recording instead of starting anew, so it then becomes 2.
TEST_F(ReplayRecorder, PausingHoldsTheRecordingAndResumeReturnsToIt)
{
	ASSERT_TRUE(manager.Init(nullptr));
	addProbe(20, false);
	manager.SwitchState(ReplayManager::RECORD);
	manager.update(Dt);
	manager.Pause();
	manager.update(Dt);
	EXPECT_EQ(ReplayManager::PAUSE, manager.m_state);
	EXPECT_EQ(1, manager.m_fileInfo.recordLength);
	manager.Resume();
	manager.update(Dt);
	EXPECT_EQ(2, manager.m_fileInfo.recordLength);
	manager.Pause();
	manager.SwitchState(ReplayManager::IDLE); // ends the recording the pause held
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_TRUE(app.exists("replay.sav"));
}

// The game opens the replay file at its start: the replay an earlier run recorded stays whole, and plays, until a
// recording starts over it.
TEST_F(ReplayRecorder, TheReplayFileIsOpenedAsItStandsAndItsReplayPlays)
{
	saveFourFrames();
	const std::string saved = app.read("replay.sav");
	CapturedOutput opening(CapturedOutput::Stderr);
	// Init(nullptr) prints "Created" for an existing file too, but must leave its bytes alone.
	// Emptying it is left to the start of a recording.
	ASSERT_TRUE(manager.Init(nullptr));
	EXPECT_EQ("ReplayManager: Created replay file replay.sav\n", opening.text());
	EXPECT_EQ(saved, app.read("replay.sav"));
	ReplayProbe& probe = addProbe(20, false);
	startPlayback();
	manager.update(Dt);
	// The first update already moves the clock one step on from frame 0, so frame 1 is the first
	// to be applied.
	EXPECT_EQ((std::vector<int>{1}), probe.applied);
}

TEST_F(ReplayRecorder, ARecordingIsWrittenStraightIntoTheReplayFileEmptiedAsItStarts)
{
	saveFourFrames();
	const std::string saved = app.read("replay.sav");
	ASSERT_TRUE(manager.Init(nullptr));
	addProbe(30, false); // 1092 frames in one buffer: nothing but the header reaches the file before the end
	manager.SwitchState(ReplayManager::RECORD);
	// Read while the recording is still open, to see what the start alone has done to the file.
	const std::string started = app.read("replay.sav");
	ASSERT_GT(started.size(), 4u);
	EXPECT_LT(started.size(), saved.size()) << "the earlier replay is gone";
	// Byte 4 is the low byte of the frame size, the second 32-bit value of the header. The earlier
	// replay had 20 there.
	EXPECT_EQ(30, static_cast<unsigned char>(started[4])) << "the new header's frame size";
	for (int i = 0; i < 3; ++i)
		manager.update(Dt);
	EXPECT_FALSE(app.exists("replay.sav.part")) << "no file beside it";
	manager.SwitchState(ReplayManager::IDLE);
	// The whole ring fits one buffer, so the three frames reach the file at the switch to IDLE:
	// 7732 + 90 = 7822 bytes.
	EXPECT_EQ(7732u + 3 * 30, app.read("replay.sav").size());
	EXPECT_TRUE(manager.IsReplayComplete());
}

TEST_F(ReplayRecorder, AFullDiskIsLoggedAndTheCutReplayIsNeitherWholeNorPlayed)
{
	app.write("replay.sav", std::string("previous"));
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& probe = addProbe(20, false);
	std::string log;
	{
		// The limit holds within this block alone. At 4096 bytes the write already breaks off
		// inside the 7732 bytes that come before the first frame.
		const FileSizeLimit fullDisk(4096); // less than a recording's header and first frames
		testing::internal::CaptureStderr();
		record(5);
		log = testing::internal::GetCapturedStderr();
	}
	// Compared as a whole, so a second line for the same failure would be noticed too.
	EXPECT_EQ("ERROR: ReplayManager: can't write " + app.path("replay.sav") + ": File too large\n", log);
	EXPECT_FALSE(manager.IsReplayComplete()) << "the upload refuses it";
	EXPECT_EQ("", SaveFailure::Notice()) << "the log line is the report";
	testing::internal::CaptureStderr();
	// The cut file must be refused for playback as well, with no frame handed to the probe.
	manager.SwitchState(ReplayManager::PLAYBACK);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_TRUE(probe.applied.empty());
}

// A link standing at the replay's name, to a file of the user's, is not written through: no replay is recorded.
TEST_F(ReplayRecorder, ALinkAtTheReplaysNameIsNeverWrittenThrough)
{
	app.write("users-file.txt", std::string("the user's own words"));
	std::filesystem::create_symlink(app.path("users-file.txt"), app.path("replay.sav"));
	CapturedOutput opening(CapturedOutput::Stderr);
	// Init already refuses the link. The attempt to record then tries the file again and logs the
	// reason, here the system's text for a link met where none may be followed. The link and its
	// target both have to stay as they were.
	EXPECT_FALSE(manager.Init(nullptr));
	EXPECT_EQ("ReplayManager: Can't create replay file replay.sav\n", opening.text());
	addProbe(20, false);
	testing::internal::CaptureStderr();
	manager.SwitchState(ReplayManager::RECORD);
	EXPECT_EQ("ERROR: ReplayManager: can't record: the replay file " + app.path("replay.sav") +
	              " cannot be created: Too many levels of symbolic links\n",
	          testing::internal::GetCapturedStderr());
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_EQ("the user's own words", app.read("users-file.txt"));
	EXPECT_TRUE(std::filesystem::is_symlink(app.path("replay.sav")));
}

TEST_F(ReplayRecorder, AReplayFileIsOpenedForPlaybackByName)
{
	saveFourFrames();
	CapturedOutput opening(CapturedOutput::Stderr);
	// Given a name, Init opens the file for playback: the message says "Opened", and the content
	// is checked at once, as the next test shows with damaged files.
	ASSERT_TRUE(manager.Init("replay.sav"));
	EXPECT_EQ("ReplayManager: Opened replay file replay.sav\n", opening.text());
	ReplayProbe& probe = addProbe(20, false);
	startPlayback();
	manager.update(Dt);
	EXPECT_EQ((std::vector<int>{1}), probe.applied);
	EXPECT_TRUE(manager.IsReplayComplete());
}

TEST_F(ReplayRecorder, ADamagedReplayIsRefusedAndMovedAside)
{
	saveFourFrames();
	const std::string bytes = app.read("replay.sav");
	const std::vector<uint8_t> good(bytes.begin(), bytes.end());
	ASSERT_EQ(7732u + 4 * 20, good.size());
	// Returns a copy of the sound file with one 32-bit value replaced, lowest byte first: 40000 is
	// 0x9C40 and becomes 40 9C 00 00 in hex.
	const auto patched = [&good](size_t offset, int32_t value) {
		std::vector<uint8_t> bytes = good;
		for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
			bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
		return bytes;
	};
	// With 20-byte frames the ring is one buffer of 1638 frames. So 7 buffers, a newest frame of
	// 5000 and a length of 2000 are each impossible, and a frame of 40000 bytes exceeds the 32768
	// of a buffer. The offsets are those of the header: 4 frame size, 8 buffer count, 20 newest
	// frame, 24 length, 28 playback start.
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
	} cases[] = {
	    {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 7000)},
	    {"frame size 0", patched(4, 0)},
	    {"frame size over a buffer", patched(4, 40000)},
	    {"buffer count not the ring's", patched(8, 7)},
	    {"newest frame outside the ring", patched(20, 5000)},
	    {"more frames than the ring", patched(24, 2000)},
	    {"playback start negative", patched(28, -1)},
	};
	int kept = 0;
	for (const auto& c : cases)
	{
		app.write("replay.sav", c.bytes);
		// Each damaged file is kept beside the earlier ones, never over them.
		++kept;
		// The first file is kept as "replay.sav.damaged", the second as "replay.sav.damaged.2",
		// and so on. The cases share one folder on purpose, so that the numbering is tested too.
		const std::string keptName = "replay.sav.damaged" + (kept == 1 ? "" : "." + std::to_string(kept));
		ReplayManager reader;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(reader.Init("replay.sav")) << c.what;
		EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("file is empty or corrupted"))
		    << c.what;
		EXPECT_EQ(nullptr, reader.m_pDataFile) << c.what;
		// The kept file must hold the damaged bytes unchanged, and the replay's own name must be
		// free again.
		EXPECT_EQ(std::string(c.bytes.begin(), c.bytes.end()), app.read(keptName)) << c.what;
		EXPECT_FALSE(app.exists("replay.sav")) << c.what;
		reader.SwitchState(ReplayManager::PLAYBACK);
		EXPECT_EQ(ReplayManager::IDLE, reader.m_state) << c.what;
	}
}

TEST_F(ReplayRecorder, AReplayCutShortOfItsFramesIsNotPlayed)
{
	ASSERT_TRUE(manager.Init(nullptr));
	ReplayProbe& probe = addProbe(20, false);
	record(6);
	// The header still promises six frames but just four are left, 7812 of 7852 bytes. The replay
	// is refused as a whole instead of being played up to the cut.
	std::filesystem::resize_file(app.path("replay.sav"), 7732 + 4 * 20);
	testing::internal::CaptureStderr();
	manager.SwitchState(ReplayManager::PLAYBACK);
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("shorter than its frames"));
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_TRUE(probe.applied.empty());

	// Cut inside its header: refused, and said so.
	std::filesystem::resize_file(app.path("replay.sav"), 100);
	testing::internal::CaptureStderr();
	manager.SwitchState(ReplayManager::PLAYBACK);
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("file is empty or corrupted"));
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_TRUE(probe.applied.empty());
}

TEST_F(ReplayRecorder, WithoutAReplayFileNothingIsRecordedOrPlayed)
{
	// A folder with something in it where the replay goes: no file can be opened or made there.
	app.write("replay.sav/kept", std::string("kept"));
	CapturedOutput opening(CapturedOutput::Stderr);
	EXPECT_FALSE(manager.Init(nullptr));
	EXPECT_EQ("ReplayManager: Can't create replay file replay.sav\n", opening.text());
	ReplayProbe& probe = addProbe(20, false);
	// One capture spans all four calls: the exact comparison below proves that the updates and the
	// refused playback add nothing to the one line about recording.
	testing::internal::CaptureStderr();
	manager.SwitchState(ReplayManager::RECORD);
	manager.update(Dt);
	manager.SwitchState(ReplayManager::PLAYBACK);
	manager.update(Dt);
	// One line: the file with its folder, and the reason.
	EXPECT_EQ("ERROR: ReplayManager: can't record: the replay file " + app.path("replay.sav") +
	              " cannot be created: Is a directory\n",
	          testing::internal::GetCapturedStderr());
	// A replay that can't be recorded goes to the log and doesn't raise the notice for failed
	// saves.
	EXPECT_EQ("", SaveFailure::Notice());
	EXPECT_EQ(ReplayManager::IDLE, manager.m_state);
	EXPECT_EQ(nullptr, manager.m_pDataFile);
	EXPECT_TRUE(probe.applied.empty());
	EXPECT_EQ("kept", app.read("replay.sav/kept"));
}
