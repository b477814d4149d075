// ZelServerConfigObserver: gets the server configuration once at start and then brings up the replay upload.
#ifndef GAME_REPLAY_ZEL_SERVER_CONFIG_OBSERVER_H
#define GAME_REPLAY_ZEL_SERVER_CONFIG_OBSERVER_H

#include "core/IUpdatable.h"

#include "OvrinObserver.h"

class OvrinSereverConfig;

//! Once the configuration is there, the application's replay observer is initialised. A request that fails or
//! times out is not sent again: the replay upload then stays unavailable for the rest of the process.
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

	ZelServerConfigObserver() = default;
	~ZelServerConfigObserver() override;
	ZelServerConfigObserver(const ZelServerConfigObserver&) = delete;
	ZelServerConfigObserver& operator=(const ZelServerConfigObserver&) = delete;

	//! Once: creates the configuration component (which reads "oconf.bar") and observes it.
	void Init();
	void Uninit();
	//! One step of the request.
	void update(double ms) override;

	void OnNetworkError() override;
	void OnRequestTimeout(int functionId) override;
	void OnRequestSuccess(int functionId, char* payload, int length) override;
	void OnRequestFailure(int functionId, int code) override;

	OvrinSereverConfig* m_OvrinSereverConfig = nullptr;
	EServerState m_serverState = GET_CONFIG_SEND;
	bool m_bInitialized = false;
};

#endif
