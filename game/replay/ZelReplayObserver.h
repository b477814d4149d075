// ZelReplayObserver: the pause menu's replay upload: a login to the video service, then the replay file.
#ifndef GAME_REPLAY_ZEL_REPLAY_OBSERVER_H
#define GAME_REPLAY_ZEL_REPLAY_OBSERVER_H

#include "core/IUpdatable.h"

#include "OvrinObserver.h"

class OvrinYoutube;

//! Becomes usable once the server configuration is there (Init); the pause menu calls Login, then Send, and polls
//! the done flag, the progress and GetError.
class ZelReplayObserver : public OvrinObserver, public IUpdatable
{
public:
	enum EError
	{
		ERROR_NONE = 0,
		ERROR_TIMEOUT = 1,
		ERROR_REQUEST = 2,
		ERROR_NETWORK = 3,
		//! Not initialised, or no whole replay file to send.
		ERROR_NOT_READY = 4
	};
	static constexpr int CREDENTIAL_BYTES = 256;

	ZelReplayObserver() = default;
	~ZelReplayObserver() override;
	ZelReplayObserver(const ZelReplayObserver&) = delete;
	ZelReplayObserver& operator=(const ZelReplayObserver&) = delete;

	//! Once: creates the video-upload component over the server configuration and observes it.
	void Init();
	void Uninit();
	//! Lets the component run; the first time also asks whether uploads are available (request 104).
	void update(double ms) override;
	//! Logs into the video service with the account and password typed in the pause menu (request 105).
	void Login();
	//! Uploads the replay file the replay manager saved (request 106).
	void Send();
	//! Abandons the request in progress, without a callback.
	void Cancel();
	int GetError() const { return m_error; }

	void OnNetworkError() override;
	void OnRequestTimeout(int functionId) override;
	void OnRequestSuccess(int functionId, char* payload, int length) override;
	void OnRequestFailure(int functionId, int code) override;

	OvrinYoutube* m_OvrinYoutube = nullptr;
	bool m_bRequestDone = true;
	bool m_bAvailabilityChecked = false;
	bool m_bInitialized = false;
	int m_progress = 0;
	int m_error = ERROR_NONE;

private:
	//! Takes the user id from an answer to 105: '|'-separated key and value pairs, up to the key "u".
	bool takeUserId(const char* payload, int length);
};

#endif
