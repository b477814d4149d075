// ReplayManager: registry, state machine, recording and playback steps, the playback clock and the replay file.
#include "replay/ReplayManager.h"

#include "core/AppPath.h"
#include "core/Logs.h"
#include "io/BufferStream.h"
#include "io/DamagedSave.h"
#include "io/FileStream.h"
#include "io/LittleEndian.h"
#include "replay/IReplayable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
//! Longest file name Init takes (its path buffer held 260 bytes).
const size_t MAX_FILE_NAME = 259;

// The returned array belongs to the caller: the string copies it before the pointer releases it.
std::string mappedPath(const std::string& name)
{
	std::unique_ptr<char[]> path(GetCurrentPath(name.c_str()));
	return path.get();
}

// Copies the float's bits into an integer so that writeLE32 can fix the byte order. For example
// 1.0f has the bits 0x3F800000 and is stored as the bytes 00 00 80 3F.
void writeFloatLE(unsigned char* p, float value)
{
	zaz::u32 bits;
	std::memcpy(&bits, &value, sizeof(bits));
	writeLE32(p, bits);
}

float readFloatLE(const unsigned char* p)
{
	const zaz::u32 bits = readLE32(p);
	float value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}
} // namespace

// --- Header -------------------------------------------------------------------------------------------------

void ReplayManager::SFileInfo::ResetRecording()
{
	// Clears the layout, the ring marks and the frame times but leaves replayInfo alone, so the
	// skater and game type already set go into the new recording's header.
	bufferSize = frameSize = nbBuffers = framesPerBuffer = 0;
	recordStart = recordEnd = recordLength = playbackStart = playbackEnd = 0;
	std::fill(std::begin(TOC), std::end(TOC), SFrameInfo{0.0f});
}

// Lays the header out as nine 32-bit fields from byte 0, the frame times from TOC_OFFSET, the
// skater image from REPLAY_INFO_OFFSET and the game type in the last four bytes. The buffer starts
// zeroed, so bytes between or after these parts have a fixed value.
std::vector<unsigned char> ReplayManager::SFileInfo::ToBytes() const
{
	std::vector<unsigned char> bytes(HEADER_SIZE, 0);
	// The position in this array is the position in the file: frameSize lands at byte 4 and
	// playbackEnd at byte 32. FromBytes lists the same fields in the same order, and both must
	// change together.
	const int fields[] = {bufferSize,  frameSize,    nbBuffers,     framesPerBuffer, recordStart,
	                      recordEnd,   recordLength, playbackStart, playbackEnd};
	for (size_t i = 0; i < std::size(fields); ++i)
		writeLE32(&bytes[4 * i], static_cast<zaz::u32>(fields[i]));
	for (int frame = 0; frame < MAX_FRAMES; ++frame)
		writeFloatLE(&bytes[TOC_OFFSET + 4 * frame], TOC[frame].frameTime);
	const std::vector<zaz::u8> skater = replayInfo.skaterConfiguration.ToImage();
	std::copy_n(skater.begin(), std::min<size_t>(skater.size(), SkaterConfiguration::SKATER_CONFIGURATION_SIZE),
	            bytes.begin() + REPLAY_INFO_OFFSET);
	writeLE32(&bytes[HEADER_SIZE - 4], static_cast<zaz::u32>(replayInfo.gameType));
	return bytes;
}

// Expects HEADER_SIZE readable bytes and takes the numbers as they are; judging them is left to
// IsConsistent.
void ReplayManager::SFileInfo::FromBytes(const unsigned char* bytes)
{
	int* fields[] = {&bufferSize,  &frameSize,    &nbBuffers,     &framesPerBuffer, &recordStart,
	                 &recordEnd,   &recordLength, &playbackStart, &playbackEnd};
	for (size_t i = 0; i < std::size(fields); ++i)
		*fields[i] = static_cast<int>(readLE32(bytes + 4 * i));
	for (int frame = 0; frame < MAX_FRAMES; ++frame)
		TOC[frame].frameTime = readFloatLE(bytes + TOC_OFFSET + 4 * frame);
	const unsigned char* skater = bytes + REPLAY_INFO_OFFSET;
	replayInfo.skaterConfiguration.FromImage(
	    std::vector<zaz::u8>(skater, skater + SkaterConfiguration::SKATER_CONFIGURATION_SIZE));
	replayInfo.gameType = static_cast<int>(readLE32(bytes + HEADER_SIZE - 4));
}

bool ReplayManager::SFileInfo::IsConsistent() const
{
	// Comes first because the checks below divide by frameSize and then by framesPerBuffer; within
	// these limits neither is zero.
	if (frameSize < MIN_FRAME_SIZE || frameSize > MAX_BUFFER_BYTES)
		return false;
	// Repeats the sums of startRecording, so a change to the layout there must be made here too.
	// If a buffer could hold 1000 bytes, frames of 300 would give 3 frames per buffer and a
	// bufferSize of 900.
	if (framesPerBuffer != MAX_BUFFER_BYTES / frameSize || bufferSize != frameSize * framesPerBuffer ||
	    nbBuffers != MAX_FRAMES / framesPerBuffer)
		return false;
	const int available = FramesAvailable();
	const auto inRing = [available](int index) { return index >= 0 && index < available; };
	if (recordLength < 0 || recordLength > available || !inRing(recordStart) || !inRing(recordEnd) ||
	    !inRing(playbackStart) || !inRing(playbackEnd))
		return false;
	// The newest frame follows from the oldest and the count, round the ring: with 10 slots, start
	// 7 and length 5, the end must be (7 + 5 - 1) % 10 = 1.
	if (recordLength > 0 && recordEnd != (recordStart + recordLength - 1) % available)
		return false;
	// GetFrameIndex compares these times, and a NaN would make its comparisons meaningless. Slots
	// outside the recorded range are not looked at.
	for (int i = 0; i < recordLength; ++i)
		if (!std::isfinite(TOC[(recordStart + i) % available].frameTime))
			return false;
	return true;
}

// --- Life -----------------------------------------------------------------------------------------------------

ReplayManager::ReplayManager() = default;

// The registered objects are not owned: the list is emptied without deleting or uninitialising
// them.
ReplayManager::~ReplayManager()
{
	m_replayables.clear();
	closeFile();
	delete m_pDataBuffer;
}

// The completeness flag describes the open file, so it is dropped together with it.
void ReplayManager::closeFile()
{
	delete m_pDataFile;
	m_pDataFile = nullptr;
	m_fileComplete = false;
}

// On success m_pDataFile is open for reading and writing; on failure it is null. With emptied
// false an existing file is opened first with its contents kept, and creation is the fallback;
// with emptied true creation is the sole attempt.
bool ReplayManager::openRecordingFile(bool emptied)
{
	closeFile();
	std::error_code error;
	// Intended: unsafe input: a link at the replay's name was written through into the file it leads to; it is refused.
	if (std::filesystem::is_symlink(mappedPath(m_fileName), error))
	{
		errno = ELOOP; // as an open that follows no link reports it
		return false;
	}
	m_pDataFile = new FileStream();
	const char* name = m_fileName.c_str();
	if ((!emptied && m_pDataFile->Open(name, Stream::MODE_READ | Stream::MODE_WRITE)) ||
	    m_pDataFile->Open(name, Stream::MODE_READ | Stream::MODE_WRITE | Stream::MODE_CREATE))
		return true;
	delete m_pDataFile;
	m_pDataFile = nullptr;
	return false;
}

// A null name prepares the default file for recording and reads nothing from it. A given name must
// be an existing replay with a consistent header. Either way the file open before is closed first,
// even if the call then fails.
bool ReplayManager::Init(const char* fileName)
{
	closeFile();
	const bool named = fileName != nullptr;
	if (named && std::strlen(fileName) > MAX_FILE_NAME)
	{
		std::fprintf(stderr, "ReplayManager: Can't open replay file %s\n", fileName);
		return false;
	}
	m_fileName = named ? fileName : REPLAY_FILE_NAME;
	if (!m_pDataBuffer)
		m_pDataBuffer = new BufferStream(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);

	if (!named)
	{
		// Intended: lost data: creating the replay file empty here lost the last whole replay before a recording replaced it; it is emptied when one starts.
		const bool opened = openRecordingFile(false);
		std::fprintf(stderr, "ReplayManager: %s replay file %s\n", opened ? "Created" : "Can't create", m_fileName.c_str());
		return opened;
	}

	m_pDataFile = new FileStream();
	if (!m_pDataFile->Open(fileName, Stream::MODE_READ | Stream::MODE_WRITE))
	{
		delete m_pDataFile;
		m_pDataFile = nullptr;
		std::fprintf(stderr, "ReplayManager: Can't open replay file %s\n", fileName);
		return false;
	}
	std::fprintf(stderr, "ReplayManager: Opened replay file %s\n", fileName);
	// Parsed into a local copy, so a refused file leaves m_fileInfo unchanged.
	SFileInfo header;
	header.replayInfo = m_fileInfo.replayInfo;
	unsigned char bytes[HEADER_SIZE];
	m_pDataFile->Seek(0, Stream::ORIGIN_START);
	const bool whole = m_pDataFile->Read(bytes, HEADER_SIZE) == HEADER_SIZE;
	if (whole)
		header.FromBytes(bytes);
	// Intended: unsafe input: a header that contradicts itself steered reads outside the ring; it is refused like a short one.
	if (!whole || !header.IsConsistent())
	{
		std::fprintf(stderr, "ReplayManager: Can't read header of %s, file is empty or corrupted\n", fileName);
		// The stream is closed before the file is set aside and its name removed.
		delete m_pDataFile;
		m_pDataFile = nullptr;
		moveDamagedFileAside();
		return false;
	}
	m_fileInfo = header;
	m_fileComplete = true;
	m_pDataBuffer->ReserveBuffer(m_fileInfo.bufferSize);
	return true;
}

// --- Registry -------------------------------------------------------------------------------------------------

void ReplayManager::Register(IReplayable* replayable)
{
	if (!replayable)
		return;
	// An object registered twice has two records in every frame; each unregistration removes one.
	replayable->InitReplayable();
	// The order of this list is the order of the records inside a frame, so playback needs the
	// objects registered in the same order as during recording.
	m_replayables.push_back(replayable);
}

void ReplayManager::Unregister(IReplayable* replayable)
{
	const auto found = std::find(m_replayables.begin(), m_replayables.end(), replayable);
	if (!replayable || found == m_replayables.end())
		return;
	replayable->UninitReplayable();
	m_replayables.erase(found);
}

// Summed afresh on each call, so it follows the registry: records of 12, 40 and 8 bytes make a
// frame of 60. startPlayback refuses a file whose frame size differs from this sum.
int ReplayManager::GetFrameSize()
{
	int size = 0;
	for (IReplayable* replayable : m_replayables)
		size += replayable->GetReplaySize();
	return size;
}

// --- States ---------------------------------------------------------------------------------------------------

void ReplayManager::SwitchState(EState requested)
{
	// Going from pause to idle first returns to the interrupted state, so that the recording or
	// playback is properly stopped below instead of merely abandoned.
	if (m_state == PAUSE && requested == IDLE)
		m_state = m_statePaused;
	switch (requested)
	{
	case IDLE:
		if (m_state == RECORD)
			stopRecording();
		else if (m_state == PLAYBACK)
			stopPlayback();
		m_state = IDLE;
		break;
	case RECORD:
		// startRecording sets the new state itself once it has succeeded, so a refusal leaves the
		// manager idle. Playback works the same way.
		if (m_state == IDLE)
			startRecording();
		break;
	case PLAYBACK:
		if (m_state == IDLE)
			startPlayback();
		break;
	case PAUSE:
		if (m_state == RECORD || m_state == PLAYBACK)
		{
			m_statePaused = m_state;
			m_state = PAUSE;
		}
		break;
	default:
		break;
	}
}

void ReplayManager::Pause()
{
	if (m_state != PAUSE)
		SwitchState(PAUSE);
}

// Goes back without starting anew: clock, frame index and buffer are as they were, because update
// does nothing while paused.
void ReplayManager::Resume()
{
	if (m_state == PAUSE)
		m_state = m_statePaused;
}

// A frame layout the ring cannot hold (no registered object, or frames too small or too large for the buffers)
// is refused: the manager stays idle.
void ReplayManager::startRecording()
{
	// Checked before the file is opened, since opening it for recording empties it; a refused
	// layout leaves the previous replay in place.
	const int frameSize = GetFrameSize();
	if (frameSize < MIN_FRAME_SIZE || frameSize > MAX_BUFFER_BYTES)
	{
		Logs::error(("ReplayManager: can't record frames of " + std::to_string(frameSize) + " bytes").c_str());
		return;
	}
	// Cleared so that the message below reports a reason from this attempt and not one left by an
	// earlier call.
	errno = 0;
	if (!m_pDataBuffer || !openRecordingFile(true))
	{
		Logs::error(("ReplayManager: can't record: the replay file " + mappedPath(m_fileName) +
		             " cannot be created: " + (errno ? std::strerror(errno) : "unknown reason"))
		                .c_str());
		return;
	}
	m_fileInfo.ResetRecording();
	m_fileInfo.frameSize = frameSize;
	// Buffers hold whole frames, so a frame is never split between two. With limits of 1000 bytes
	// and 100 frames, say, frames of 300 bytes give 3 per buffer, buffers of 900 bytes and 100 / 3
	// = 33 buffers.
	m_fileInfo.framesPerBuffer = MAX_BUFFER_BYTES / frameSize;
	m_fileInfo.bufferSize = frameSize * m_fileInfo.framesPerBuffer;
	m_fileInfo.nbBuffers = MAX_FRAMES / m_fileInfo.framesPerBuffer;
	m_nbFramesAvail = m_fileInfo.FramesAvailable();
	m_curTime = 0.0;
	m_curBufferIdx = 0;
	m_curFrameIdx = 0;
	m_prevFrameIdx = -1;
	m_writeFailed = false;
	m_pDataBuffer->ReserveBuffer(m_fileInfo.bufferSize);
	m_pDataBuffer->Seek(0, Stream::ORIGIN_START);
	// Written with a recordLength of 0, which isPlayableHeader refuses. The final header comes
	// with stopRecording, so a recording cut off before that is not played.
	WriteFileInfo();
	m_state = RECORD;
}

void ReplayManager::stopRecording()
{
	WriteFileInfo();
	m_pDataBuffer->Seek(0, Stream::ORIGIN_START);
	m_pDataFile->Seek(HEADER_SIZE + m_curBufferIdx * m_fileInfo.bufferSize, Stream::ORIGIN_START);
	// Writes just the frames gathered since the last full buffer: with 3 per buffer and slot 7
	// next, 7 % 3 = 1 frame. Once the ring has gone round, the rest of that buffer on disk still
	// holds the oldest frames, which belong to the replay.
	writeToFile(m_pDataBuffer->GetPtr(), (m_curFrameIdx % m_fileInfo.framesPerBuffer) * m_fileInfo.frameSize);
	errno = 0;
	if (!m_pDataFile->Flush())
		noteWriteFailure();
	m_fileComplete = !m_writeFailed;
}

// Reads the header again from the file and checks it before anything is changed, so a refusal
// leaves the manager idle and its objects uninformed.
void ReplayManager::startPlayback()
{
	if (!m_pDataFile || !m_pDataBuffer)
		return;
	SFileInfo header;
	header.replayInfo = m_fileInfo.replayInfo;
	unsigned char bytes[HEADER_SIZE];
	m_pDataFile->Seek(0, Stream::ORIGIN_START);
	if (m_pDataFile->Read(bytes, HEADER_SIZE) != HEADER_SIZE)
	{
		Logs::error(("ReplayManager: Can't read header of " + m_fileName + ", file is empty or corrupted").c_str());
		return;
	}
	header.FromBytes(bytes);
	if (!isPlayableHeader(header))
		return;
	m_fileInfo = header;
	m_nbFramesAvail = m_fileInfo.FramesAvailable();
	const SFrameInfo* toc = m_fileInfo.TOC;
	// The span between the oldest and newest frame, not the newest time itself: after the ring has
	// wrapped, the oldest frame no longer lies near time zero.
	m_recordTime = toc[m_fileInfo.recordEnd].frameTime - toc[m_fileInfo.recordStart].frameTime;
	m_pDataBuffer->ReserveBuffer(m_fileInfo.bufferSize);
	// No frame has buffer -1, so the first ReadFrame is forced to load from the file instead of
	// using what recording left in memory.
	m_curBufferIdx = -1;
	m_bFirstFrame = true;
	GotoTime(0.0);
	// Standing on the newest frame makes a first step forward look like a wrap, so commands from
	// the oldest frame onwards are executed even if that step lands further on. With 10 frames and
	// a landing on the third, playbackStep passes the first two and then reads the third.
	m_curFrameIdx = m_prevFrameIdx = m_fileInfo.recordEnd;
	for (IReplayable* replayable : m_replayables)
		replayable->EnterPlaybackReplay();
	m_state = PLAYBACK;
}

void ReplayManager::stopPlayback()
{
	// Moves to the end of the recording and reads that frame before the objects leave playback,
	// wherever playback was stopped.
	GotoTime(m_recordTime);
	ReadFrame(-1);
	for (IReplayable* replayable : m_replayables)
		replayable->ExitPlaybackReplay();
}

// A frame size that differs from the objects registered now is the game's own affair and goes unreported; a
// header that contradicts itself or a file too short for its frames is damage, and is reported.
// Intended: unsafe input: a damaged or cut-short replay was played as garbage or stale frames instead of being refused.
bool ReplayManager::isPlayableHeader(const SFileInfo& header)
{
	if (!header.IsConsistent())
	{
		Logs::error(("ReplayManager: the header of " + m_fileName + " is damaged").c_str());
		return false;
	}
	if (header.frameSize != GetFrameSize() || header.recordLength == 0)
		return false;
	// Slots fill from 0, so until the ring is full the file needs to reach recordEnd; afterwards
	// every slot is in use. With 9 slots, a length of 4 ending at slot 3 needs 4 frames on disk, a
	// length of 9 needs all 9.
	const bool wrapped = header.recordLength == header.FramesAvailable();
	const long long framesOnDisk = wrapped ? header.FramesAvailable() : header.recordEnd + 1;
	m_pDataFile->Seek(0, Stream::ORIGIN_END);
	// Frames lie back to back after the header, because a buffer is an exact multiple of the frame
	// size. The long long count keeps the product from overflowing an int.
	if (m_pDataFile->Tell() < HEADER_SIZE + framesOnDisk * header.frameSize)
	{
		Logs::error(("ReplayManager: " + m_fileName + " is shorter than its frames").c_str());
		return false;
	}
	return true;
}

// --- Steps ------------------------------------------------------------------------------------------------------

void ReplayManager::update(double dt)
{
	if (m_state == RECORD)
		recordStep(dt);
	else if (m_state == PLAYBACK)
		playbackStep(dt);
}

void ReplayManager::recordStep(double dt)
{
	SFileInfo& info = m_fileInfo;
	m_curTime += dt;
	info.TOC[m_curFrameIdx].frameTime = static_cast<float>(m_curTime);
	if (info.recordLength < m_nbFramesAvail)
		++info.recordLength;
	// Adding the ring size before subtracting keeps the left side of the remainder from going
	// negative. With 9 slots, slot 3 and length 4 give start 0; when full, slot 7 gives start (7 +
	// 1 + 9 - 9) % 9 = 8, the slot to be overwritten next.
	info.recordStart = (m_curFrameIdx + 1 + m_nbFramesAvail - info.recordLength) % m_nbFramesAvail;
	info.recordEnd = (info.recordStart + info.recordLength - 1) % m_nbFramesAvail;
	info.playbackStart = info.recordStart;
	info.playbackEnd = info.recordEnd;

	for (IReplayable* replayable : m_replayables)
	{
		// The position before each record lets alignRecord hold it to its fixed size, whatever the
		// object really wrote.
		const int start = m_pDataBuffer->Tell();
		replayable->UpdateRecordReplay(*m_pDataBuffer);
		alignRecord(start, replayable->GetReplaySize(), true);
	}
	// Full buffers go to the file at once, and rewinding lets the next frame start at the front.
	// After the last buffer the index returns to 0, where the new lap replaces the oldest frames.
	if (m_pDataBuffer->Tell() >= info.bufferSize)
	{
		m_pDataBuffer->Seek(0, Stream::ORIGIN_START);
		m_pDataFile->Seek(HEADER_SIZE + m_curBufferIdx * info.bufferSize, Stream::ORIGIN_START);
		writeToFile(m_pDataBuffer->GetPtr(), info.bufferSize);
		m_curBufferIdx = (m_curBufferIdx + 1) % info.nbBuffers;
	}
	m_prevFrameIdx = m_curFrameIdx;
	m_curFrameIdx = (m_curFrameIdx + 1) % m_nbFramesAvail;
}

// Snapshots are applied only for the frame reached; the commands of every frame passed over on the way are
// executed in order, and a frame already applied never executes its commands twice.
void ReplayManager::playbackStep(double dt)
{
	const SFileInfo& info = m_fileInfo;
	SeekTime(dt * m_playbackRate);
	// Counts both frames from the oldest one, so their order can be compared across the ring's
	// end: with 9 slots and start 8, slot 1 becomes (1 + 9 - 8) % 9 = 2.
	int curRel = (m_curFrameIdx + m_nbFramesAvail - info.recordStart) % m_nbFramesAvail;
	const int prevRel = (m_prevFrameIdx + m_nbFramesAvail - info.recordStart) % m_nbFramesAvail;
	m_bReadCmdBasedReplayables = true;
	m_bReadDataBasedReplayables = true;
	if (curRel == prevRel)
	{
		// Still on the same frame: its snapshot is applied again, but its commands are held back
		// unless this is the first step.
		if (!m_bFirstFrame)
			m_bReadCmdBasedReplayables = false;
	}
	else
	{
		m_bReadDataBasedReplayables = false;
		// A loop went past the end. With 9 frames, going from 7 to 1 makes curRel 10, so the loop
		// below passes 8 and 9, which are frames 8 and 0, and frame 1 is read last.
		if (curRel < prevRel)
			curRel += info.recordLength;
		for (int i = prevRel + 1; i < curRel; ++i)
		{
			m_prevFrameIdx = (info.recordStart + (i % info.recordLength)) % m_nbFramesAvail;
			ReadFrame(m_prevFrameIdx);
		}
		m_bReadDataBasedReplayables = true;
	}
	ReadFrame(-1);
	m_bFirstFrame = false;
}

void ReplayManager::ReadFrame(int frame)
{
	if (frame == -1)
		frame = m_curFrameIdx;
	const SFileInfo& info = m_fileInfo;
	if (!m_pDataFile || !m_pDataBuffer || info.framesPerBuffer <= 0 || frame < 0 || frame >= m_nbFramesAvail)
		return;
	const int buffer = frame / info.framesPerBuffer;
	// With 3 frames of 300 bytes per buffer, frame 7 lies in buffer 2 and ends at (1 + 1) * 300 =
	// 600. A partly filled last buffer is accepted if it reaches this far.
	const int frameEnd = (frame % info.framesPerBuffer + 1) * info.frameSize;
	if (buffer != m_curBufferIdx)
	{
		// Intended: wrong result: a frame the file does not hold was applied from whatever the buffer held before.
		if (ReadBufferFromFile(buffer) < frameEnd)
		{
			// Marks the memory as holding no known buffer, so the next frame is loaded again and
			// not taken from a partial read.
			m_curBufferIdx = -1;
			Logs::error(("ReplayManager: frame " + std::to_string(frame) + " is missing from " + m_fileName).c_str());
			return;
		}
	}
	m_pDataBuffer->Seek(frameEnd - info.frameSize, Stream::ORIGIN_START);
	for (IReplayable* replayable : m_replayables)
	{
		const int start = m_pDataBuffer->Tell();
		const bool apply = replayable->m_bCmdBased ? m_bReadCmdBasedReplayables : m_bReadDataBasedReplayables;
		if (apply)
			replayable->UpdatePlaybackReplay(*m_pDataBuffer);
		// Also steps over records that were not applied, so the next object finds its own bytes.
		alignRecord(start, replayable->GetReplaySize(), false);
	}
}

// Returns the bytes obtained, which can be fewer than a buffer. The index is set even then, so the
// caller has to compare the count with what it needs.
int ReplayManager::ReadBufferFromFile(int buffer)
{
	if (!m_pDataFile || !m_pDataBuffer)
		return 0;
	m_pDataBuffer->Seek(0, Stream::ORIGIN_START);
	m_pDataFile->Seek(HEADER_SIZE + buffer * m_fileInfo.bufferSize, Stream::ORIGIN_START);
	const int got = m_pDataBuffer->Write(*m_pDataFile, m_fileInfo.bufferSize);
	m_curBufferIdx = buffer;
	return got;
}

// Puts the stream at the exact end of the record. For a size of 12, an object that wrote 10 bytes
// gets 2 zeros, so no bytes of an earlier lap remain; one that wrote 15 is set back by 3 and the
// next record overwrites the excess. When reading, the position is moved and nothing is written.
void ReplayManager::alignRecord(int recordStart, int size, bool writing)
{
	const int expected = recordStart + size;
	const int at = m_pDataBuffer->Tell();
	if (writing && at < expected)
	{
		const std::vector<char> zeros(expected - at, 0);
		m_pDataBuffer->Write(zeros.data(), static_cast<int>(zeros.size()));
	}
	else if (at != expected)
		m_pDataBuffer->Seek(expected, Stream::ORIGIN_START);
}

// --- Clock ---------------------------------------------------------------------------------------------------

// Walks the ring from the oldest frame while the time lies beyond the frame, never past the newest one; a tie
// between two frames takes the earlier.
int ReplayManager::GetFrameIndex(double t) const
{
	const SFileInfo& info = m_fileInfo;
	int previous = info.recordStart;
	int current = info.recordStart;
	while (current != info.recordEnd && t > info.TOC[current].frameTime)
	{
		previous = current;
		current = (current + 1) % m_nbFramesAvail;
	}
	// The walk relies on times that don't decrease. With frames at 1.0, 1.5 and 2.0 and t = 1.7 it
	// stops at 2.0; the distances are 0.3 and 0.2, so the frame at 1.5 is taken.
	return std::fabs(t - info.TOC[current].frameTime) < std::fabs(t - info.TOC[previous].frameTime) ? current
	                                                                                                    : previous;
}

int ReplayManager::GetBufferIndex(int frame) const
{
	return m_fileInfo.framesPerBuffer > 0 ? frame / m_fileInfo.framesPerBuffer : 0;
}

void ReplayManager::SeekTime(double dt)
{
	if (dt != 0.0)
	{
		m_curTime += dt;
		const double first = m_fileInfo.TOC[m_fileInfo.recordStart].frameTime;
		// The clock runs in recorded time, so its limits start at the oldest frame. With that
		// frame at 2 s and a span of 10 s, reaching 12.5 becomes 2.5 when looping and 12
		// otherwise.
		if (m_curTime < first)
			m_curTime = m_bLooping ? m_curTime + m_recordTime : first;
		if (m_curTime > first + m_recordTime)
			m_curTime = m_bLooping ? m_curTime - m_recordTime : first + m_recordTime;
	}
	m_prevFrameIdx = m_curFrameIdx;
	m_curFrameIdx = GetFrameIndex(m_curTime);
	// Standing still or rewinding counts as passing no frames, so playbackStep executes no
	// commands for the way back.
	if (dt <= 0.0)
		m_prevFrameIdx = m_curFrameIdx;
}

// Takes t from the oldest frame. Both indexes get the same value, so the jump itself doesn't count
// as frames passed over.
void ReplayManager::GotoTime(double t)
{
	m_curTime = m_fileInfo.TOC[m_fileInfo.recordStart].frameTime + t;
	m_curFrameIdx = m_prevFrameIdx = GetFrameIndex(m_curTime);
}

// Keeps the nearest frame rather than the time, so GetPlaybackStart may return a slightly
// different value than was set.
void ReplayManager::SetPlaybackStart(double start)
{
	m_fileInfo.playbackStart = GetFrameIndex(m_fileInfo.TOC[m_fileInfo.recordStart].frameTime + start);
}

void ReplayManager::SetPlaybackEnd(double end)
{
	m_fileInfo.playbackEnd = GetFrameIndex(m_fileInfo.TOC[m_fileInfo.recordStart].frameTime + end);
}

void ReplayManager::UpdatePlaybackDuration(double start, double end)
{
	SetPlaybackStart(start);
	SetPlaybackEnd(end);
	// Saved at once because startPlayback replaces m_fileInfo with the file's header, which would
	// discard marks held just in memory.
	WriteFileInfo();
}

double ReplayManager::GetCurTime() const
{
	const double time = m_curTime - m_fileInfo.TOC[m_fileInfo.recordStart].frameTime;
	return time < 0.0 ? time + m_recordTime : time;
}

double ReplayManager::GetPlaybackStart() const
{
	const float time = m_fileInfo.TOC[m_fileInfo.playbackStart].frameTime - m_fileInfo.TOC[m_fileInfo.recordStart].frameTime;
	return time < 0.0f ? time + m_recordTime : time;
}

double ReplayManager::GetPlaybackEnd() const
{
	const float time = m_fileInfo.TOC[m_fileInfo.playbackEnd].frameTime - m_fileInfo.TOC[m_fileInfo.recordStart].frameTime;
	return time < 0.0f ? time + m_recordTime : time;
}

double ReplayManager::GetPlaybackLength() const
{
	return GetPlaybackEnd() - GetPlaybackStart();
}

// --- File ------------------------------------------------------------------------------------------------------

int ReplayManager::ReadFileInfo()
{
	if (!m_pDataFile)
		return 0;
	unsigned char bytes[HEADER_SIZE];
	m_pDataFile->Seek(0, Stream::ORIGIN_START);
	const int got = m_pDataFile->Read(bytes, HEADER_SIZE);
	// A short read leaves the header in memory unchanged; the returned count tells the caller
	// which case occurred.
	if (got == HEADER_SIZE)
		m_fileInfo.FromBytes(bytes);
	return got;
}

int ReplayManager::WriteFileInfo()
{
	if (!m_pDataFile)
		return 0;
	const std::vector<unsigned char> bytes = m_fileInfo.ToBytes();
	m_pDataFile->Seek(0, Stream::ORIGIN_START);
	return writeToFile(bytes.data(), HEADER_SIZE) ? HEADER_SIZE : 0;
}

// A replay missing frames is not whole (IsReplayComplete): the upload refuses it.
bool ReplayManager::writeToFile(const void* data, int size)
{
	// An empty write is a success: stopRecording asks for one when the last buffer has just gone
	// out in full.
	if (size <= 0)
		return true;
	errno = 0;
	if (m_pDataFile && m_pDataFile->Write(data, size) == size)
		return true;
	noteWriteFailure();
	return false;
}

void ReplayManager::noteWriteFailure()
{
	// Logs the first failure and stays quiet afterwards, so a full disk doesn't fill the log.
	// startRecording clears the flag, and stopRecording uses it to decide whether the file is
	// complete.
	if (!m_writeFailed)
		Logs::error(("ReplayManager: can't write " + mappedPath(m_fileName) + ": " +
		             (errno ? std::strerror(errno) : "unknown reason"))
		                .c_str());
	m_writeFailed = true;
}

void ReplayManager::moveDamagedFileAside() const
{
	// A damaged replay holds nothing to play: once its bytes are kept, the name is freed for the next.
	if (SetAsideDamagedSave(m_fileName.c_str(), "all lost"))
		std::remove(mappedPath(m_fileName).c_str());
}
