// ZelServerConfigObserver: gets the server configuration once at start and then brings up the replay upload.
#ifndef GAME_REPLAY_ZEL_SERVER_CONFIG_OBSERVER_H
#define GAME_REPLAY_ZEL_SERVER_CONFIG_OBSERVER_H

#include "core/IUpdatable.h"

#include "OvrinObserver.h"

class OvrinSereverConfig;

//! A request that failed or timed out is sent again after RETRY_DELAY_MS, at most MAX_ATTEMPTS times in all; a
//! configuration file without a game id or version is not retried. Once the configuration is there, the
//! application's replay observer is initialised.
class ZelServerConfigObserver : public OvrinObserver, public IUpdatable
{
public:
	enum EServerState
	{
		GET_CONFIG_SEND = 0,
		GET_CONFIG_WAIT = 1,
		GET_CONFIG_PROCESS = 2,
		GET_CONFIG_ERROR = 3,
		GET_CONFIG_TIMEOUT = 4,
		GET_CONFIG_DONE = 5
	};
	static constexpr double RETRY_DELAY_MS = 30000.0;
	static constexpr int MAX_ATTEMPTS = 4;

	ZelServerConfigObserver() = default;
	~ZelServerConfigObserver() override;
	ZelServerConfigObserver(const ZelServerConfigObserver&) = delete;
	ZelServerConfigObserver& operator=(const ZelServerConfigObserver&) = delete;

	//! Once: creates the configuration component (which reads "oconf.bar") and observes it.
	void Init();
	void Uninit();
	//! One step of the request, after ms milliseconds.
	void update(double ms) override;

	void OnNetworkError() override;
	void OnRequestTimeout(int functionId) override;
	void OnRequestSuccess(int functionId, char* payload, int length) override;
	void OnRequestFailure(int functionId, int code) override;

	OvrinSereverConfig* m_OvrinSereverConfig = nullptr;
	EServerState m_serverState = GET_CONFIG_SEND;
	bool m_bInitialized = false;

private:
	//! After an error or a time-out: waits, then sends again while attempts remain.
	void retryLater(double ms);

	int m_attempts = 0;
	bool m_retryable = true;
	double m_msSinceFailure = 0.0;
};

#endif
