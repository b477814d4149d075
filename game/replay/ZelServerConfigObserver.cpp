// ZelServerConfigObserver: the configuration request's steps and outcomes.
#include "replay/ZelServerConfigObserver.h"

#include "core/Application.h"
#include "replay/ZelReplayObserver.h"

#include "OvrinSereverConfig.h"

#include <cstdio>

ZelServerConfigObserver::~ZelServerConfigObserver()
{
	delete m_OvrinSereverConfig;
}

void ZelServerConfigObserver::Init()
{
	if (m_bInitialized)
		return;
	m_OvrinSereverConfig = new OvrinSereverConfig();
	m_OvrinSereverConfig->RegisterObserver(this);
	m_serverState = GET_CONFIG_SEND;
	m_bInitialized = true;
}

// m_serverState keeps its last value here; update ignores it while m_bInitialized is false, and
// the next Init puts it back to GET_CONFIG_SEND, which starts a new request.
void ZelServerConfigObserver::Uninit()
{
	delete m_OvrinSereverConfig;
	m_OvrinSereverConfig = nullptr;
	m_bInitialized = false;
}

void ZelServerConfigObserver::update(double)
{
	if (!m_bInitialized)
		return;
	m_OvrinSereverConfig->Update();
	if (m_serverState == GET_CONFIG_SEND)
	{
		if (OvrinSereverConfig::IsLoaded())
			m_serverState = GET_CONFIG_PROCESS;
		else
		{
			// Set before the send, so that a state chosen by a callback during the send, or by its
			// result below, is not overwritten. A result of 0 stays in GET_CONFIG_WAIT until a
			// callback moves it.
			m_serverState = GET_CONFIG_WAIT;
			int result = 0;
			m_OvrinSereverConfig->SendGetSreverConfig(result);
			if (result == -1)
				m_serverState = GET_CONFIG_ERROR;
			else if (result == 1)
				m_serverState = GET_CONFIG_PROCESS;
		}
	}
	// A separate test rather than an else, so a configuration already loaded goes from
	// GET_CONFIG_SEND to GET_CONFIG_DONE in one call.
	if (m_serverState == GET_CONFIG_PROCESS)
	{
		if (ZelReplayObserver* replay = Application::GetInstance().m_replayObserver)
			replay->Init();
		// Reached even when there is no replay observer, so one created later is not initialised
		// from here.
		m_serverState = GET_CONFIG_DONE;
	}
}

void ZelServerConfigObserver::OnRequestSuccess(int functionId, char*, int)
{
	std::printf("========star==========\r\nZelServerConfigObserver::OnRequestSuccess function id=%d\r\n"
	            "=======end=========\r\n",
	            functionId);
	// Only the state changes here; update does the initialising. An answer to another function id
	// leaves the state alone.
	if (functionId == OvrinSereverConfig::kFunctionId)
		m_serverState = GET_CONFIG_PROCESS;
}

void ZelServerConfigObserver::OnRequestFailure(int functionId, int code)
{
	std::printf("=======star===========\r\nZelServerConfigObserver::OnRequestFailure function id=%d error code "
	            "%d\r\n========end========\r\n",
	            functionId, code);
	// Unlike success, a failure counts whatever its function id. update has no branch for this
	// state, so nothing more is sent.
	m_serverState = GET_CONFIG_ERROR;
}

void ZelServerConfigObserver::OnRequestTimeout(int functionId)
{
	std::printf("========star==========\r\nZelServerConfigObserver::OnRequestTimeout function id=%d\r\n"
	            "=======end=========\r\n",
	            functionId);
	m_serverState = GET_CONFIG_TIMEOUT;
}

void ZelServerConfigObserver::OnNetworkError()
{
	std::printf("======star========\r\nZelServerConfigObserver::OnNetworkError\r\n=======end=========\r");
	m_serverState = GET_CONFIG_ERROR;
}
