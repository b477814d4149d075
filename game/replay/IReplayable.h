// IReplayable: an object whose state or commands are recorded into every replay frame and played back.
#ifndef GAME_REPLAY_I_REPLAYABLE_H
#define GAME_REPLAY_I_REPLAYABLE_H

class BufferStream;

//! A frame is the records of every registered object, each exactly GetReplaySize() bytes, in registration
//! order. A data-based object's record is a snapshot that may be applied again at will; a command-based
//! object's record holds commands that the replay manager executes exactly once.
class IReplayable
{
public:
	IReplayable() = default;
	virtual ~IReplayable() = default;

	//! Fixes the record size from CalculateReplaySize the first time.
	virtual void InitReplayable();
	virtual void UninitReplayable() {}
	//! Appends exactly GetReplaySize() bytes: the object's state, or the commands of this frame.
	virtual void UpdateRecordReplay(BufferStream& frame) = 0;
	//! Called once when playback starts and once when it ends.
	virtual void EnterPlaybackReplay() {}
	virtual void ExitPlaybackReplay() {}
	//! Reads exactly GetReplaySize() bytes and applies them.
	virtual void UpdatePlaybackReplay(BufferStream& frame) = 0;
	//! Bytes per frame.
	virtual int CalculateReplaySize() const = 0;

	//! The record size, computed and kept on first use.
	int GetReplaySize();

	int m_replaySize = -1;
	bool m_bCmdBased = false;
};

#endif
