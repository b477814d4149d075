// ReplayManager: records the run into "replay.sav" as a ring of fixed-size frames and plays it back at any rate.
#ifndef GAME_REPLAY_REPLAY_MANAGER_H
#define GAME_REPLAY_REPLAY_MANAGER_H

#include "skate/SkaterConfiguration.h"

#include <string>
#include <vector>

class BufferStream;
class FileStream;
class IReplayable;

//! One process-wide manager. A frame is the records of the registered objects in registration order; frames
//! are gathered in a memory buffer of at most 32768 bytes and reach the file one full buffer at a time, after
//! a 7732-byte header. A recording is written straight into the replay file, emptied as it starts: until then the
//! file keeps the replay recorded before.
class ReplayManager
{
public:
	static constexpr const char* REPLAY_FILE_NAME = "replay.sav";
	static constexpr int MAX_FRAMES = 1800;
	static constexpr int MAX_BUFFER_BYTES = 32768;
	//! Smallest frame for which the ring has a buffer (32768 / 19 frames fit in 1800 slots).
	static constexpr int MIN_FRAME_SIZE = 19;
	static constexpr int HEADER_SIZE = 7732;
	static constexpr int TOC_OFFSET = 36;
	static constexpr int REPLAY_INFO_OFFSET = TOC_OFFSET + 4 * MAX_FRAMES;

	enum EState
	{
		IDLE = 0,
		PLAYBACK = 1,
		RECORD = 2,
		PAUSE = 3,
		NUM_STATES = 4
	};

	struct SFrameInfo
	{
		float frameTime; // recording clock in seconds when the frame was taken
	};

	//! What travels with the file for the game; the manager keeps it across recordings.
	struct SReplayInfo
	{
		SkaterConfiguration skaterConfiguration;
		int gameType = 0; // 1 free ride, 2 career
	};

	//! The file header, kept in memory; on disk field by field, little-endian.
	struct SFileInfo
	{
		int bufferSize = 0;      // frameSize x framesPerBuffer
		int frameSize = 0;       // sum of the registered record sizes
		int nbBuffers = 0;       // MAX_FRAMES / framesPerBuffer
		int framesPerBuffer = 0; // MAX_BUFFER_BYTES / frameSize
		int recordStart = 0;     // ring index of the oldest frame
		int recordEnd = 0;       // ring index of the newest frame
		int recordLength = 0;    // frames recorded, at most framesPerBuffer x nbBuffers
		int playbackStart = 0;   // ring indices of the chosen playback window
		int playbackEnd = 0;
		SFrameInfo TOC[MAX_FRAMES] = {};
		SReplayInfo replayInfo;

		//! Everything but replayInfo back to zero.
		void ResetRecording();
		std::vector<unsigned char> ToBytes() const;
		//! Takes a HEADER_SIZE-byte image.
		void FromBytes(const unsigned char* bytes);
		//! Frames in the ring the header describes.
		int FramesAvailable() const { return framesPerBuffer * nbBuffers; }
		//! The sizes and ring indices agree with each other and with a frame of `frameSize` bytes.
		bool IsConsistent() const;
	};

	ReplayManager();
	//! Pending frames of a recording in progress are not written.
	virtual ~ReplayManager();
	ReplayManager(const ReplayManager&) = delete;
	ReplayManager& operator=(const ReplayManager&) = delete;

	//! Without a name opens REPLAY_FILE_NAME for the recordings as it stands, made when missing; with one opens that
	//! replay file for playback. False, with a line on standard error, when the file cannot be opened or made, or the
	//! named file's header is damaged (a damaged file is moved aside to "<file>.damaged").
	virtual bool Init(const char* fileName);
	//! One recording or playback step of dt seconds; nothing while idle or paused.
	virtual void update(double dt);

	// --- Registry (objects are not owned) ---------------------------------------------------------------
	void Register(IReplayable* replayable);
	void Unregister(IReplayable* replayable);
	int GetFrameSize();

	// --- States ----------------------------------------------------------------------------------------------
	void SwitchState(EState requested);
	void Pause();
	void Resume();

	// --- Playback clock (seconds) -------------------------------------------------------------------------
	//! To t seconds after the first recorded frame; no command before the new position runs.
	void GotoTime(double t);
	void SeekTime(double dt);
	void UpdatePlaybackDuration(double start, double end);
	void SetPlaybackStart(double start);
	void SetPlaybackEnd(double end);
	double GetCurTime() const;
	double GetPlaybackStart() const;
	double GetPlaybackEnd() const;
	double GetPlaybackLength() const;
	//! The ring index of the recorded frame nearest to the absolute time t.
	int GetFrameIndex(double t) const;
	int GetBufferIndex(int frame) const;

	// --- File -------------------------------------------------------------------------------------------------
	int ReadFileInfo();
	int WriteFileInfo();
	//! Bytes of the buffer that reached the memory buffer.
	int ReadBufferFromFile(int buffer);
	//! Applies one frame; -1 for the current one.
	void ReadFrame(int frame);
	//! A whole replay is on disk behind m_pDataFile: a recording ended with every write made, or a valid file was
	//! opened by name.
	bool IsReplayComplete() const { return m_pDataFile && m_fileComplete; }
	//! The file the manager keeps its replay in.
	const std::string& GetFileName() const { return m_fileName; }

	// Read and written directly by the game: the world update, the renderer, the pause menu, the skater, the
	// upload observer.
	std::vector<IReplayable*> m_replayables;
	BufferStream* m_pDataBuffer = nullptr;
	FileStream* m_pDataFile = nullptr;
	EState m_state = IDLE;
	EState m_statePaused = IDLE;
	SFileInfo m_fileInfo;
	double m_curTime = 0.0;
	double m_recordTime = 0.0;
	float m_playbackRate = 1.0f;
	int m_curFrameIdx = 0;
	int m_prevFrameIdx = -1;
	int m_curBufferIdx = -1;
	int m_nbFramesAvail = 1;
	bool m_bLooping = false;
	bool m_bFirstFrame = false;
	bool m_bReadCmdBasedReplayables = true;
	bool m_bReadDataBasedReplayables = true;

private:
	void startRecording();
	void stopRecording();
	void startPlayback();
	void stopPlayback();
	void recordStep(double dt);
	void playbackStep(double dt);
	void closeFile();
	//! Opens the replay file for reading and writing, emptied or as it stands (made when missing); a link at its
	//! name is refused.
	bool openRecordingFile(bool emptied);
	void moveDamagedFileAside() const;
	//! The header read from the file describes a replay of the registered objects that the file holds whole.
	bool isPlayableHeader(const SFileInfo& header);
	//! Keeps every object's record at its place in the frame whatever the object wrote or read.
	void alignRecord(int recordStart, int size, bool writing);
	bool writeToFile(const void* data, int size);
	//! Logs the recording's first failed write, with errno's reason; the replay is then not whole.
	void noteWriteFailure();

	std::string m_fileName = REPLAY_FILE_NAME;
	bool m_fileComplete = false;
	bool m_writeFailed = false;
};

#endif
