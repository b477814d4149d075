// ZelReplayObserver: video-service login, replay upload and their outcomes.
#include "replay/ZelReplayObserver.h"

#include "core/Application.h"
#include "io/FileStream.h"
#include "replay/ReplayManager.h"

#include "OvrinYoutube.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const char* const VideoDescription = "Plankora";
const char* const UserIdKey = "u";
} // namespace

ZelReplayObserver::~ZelReplayObserver()
{
	delete m_OvrinYoutube;
}

void ZelReplayObserver::Init()
{
	if (m_bInitialized)
		return;
	m_OvrinYoutube = new OvrinYoutube();
	m_OvrinYoutube->RegisterObserver(this);
	m_bInitialized = true;
}

void ZelReplayObserver::Uninit()
{
	delete m_OvrinYoutube;
	m_OvrinYoutube = nullptr;
	m_bInitialized = false;
}

void ZelReplayObserver::update(double)
{
	if (!m_bInitialized)
		return;
	m_OvrinYoutube->Update();
	if (m_bAvailabilityChecked)
		return;
	m_OvrinYoutube->SetUID("0");
	m_OvrinYoutube->sendCheckReplayVideoAvailable();
	m_bAvailabilityChecked = true;
}

// The account is logged; the password never is.
void ZelReplayObserver::Login()
{
	m_error = ERROR_NONE;
	m_bRequestDone = false;
	if (!m_bInitialized)
	{
		m_error = ERROR_NOT_READY;
		return;
	}
	m_progress = 0;
	const std::time_t now = std::time(nullptr);
	std::tm local = {};
	localtime_r(&now, &local);
	char title[64];
	std::snprintf(title, sizeof(title), "Plankora %04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
	              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

	char account[CREDENTIAL_BYTES] = {};
	char password[CREDENTIAL_BYTES] = {};
	Application& app = Application::GetInstance();
	app.GetYouTubeUser(account, CREDENTIAL_BYTES);
	app.GetYouTubePassword(password, CREDENTIAL_BYTES);
	// Intended: unsafe input: the password the player typed was printed in clear beside the account, for any log to keep; the account alone is printed.
	std::fprintf(stderr, "user = %s\n", account);
	if (!*account || !*password)
		return;
	m_OvrinYoutube->SetUID("0");
	std::fprintf(stderr, "\nSending.....\n");
	m_OvrinYoutube->sendAddVideoInfo(account, password, title, VideoDescription, true, true, nullptr);
}

// Only a replay the manager saved whole is sent: a recording cut short by a full disk is refused rather than
// uploaded as if it were the run.
void ZelReplayObserver::Send()
{
	m_bRequestDone = false;
	m_error = ERROR_NONE;
	m_progress = 0;
	const ReplayManager* replay = Application::GetInstance().m_replayManager;
	// Intended: failure told as success: a replay the manager did not save whole is refused instead of uploaded as if it were the run.
	if (!m_bInitialized || !replay || !replay->IsReplayComplete())
	{
		m_error = ERROR_NOT_READY;
		return;
	}
	FileStream* file = replay->m_pDataFile;
	file->Seek(0, Stream::ORIGIN_END);
	int size = file->Tell();
	std::vector<char> data(size > 0 ? size : 0);
	file->Seek(0, Stream::ORIGIN_START);
	if (size <= 0 || file->Read(data.data(), size) != size)
	{
		m_error = ERROR_NOT_READY;
		return;
	}
	std::fprintf(stderr, "error SendAddVideoData(%d)\n", size);
	m_OvrinYoutube->sendAddVideoData(data.data(), size);
}

void ZelReplayObserver::Cancel()
{
	if (m_bRequestDone)
		return;
	if (m_bInitialized)
		m_OvrinYoutube->Cancel();
	else
		m_error = ERROR_NOT_READY;
}

bool ZelReplayObserver::takeUserId(const char* payload, int length)
{
	if (!payload || length <= 0)
		return false;
	const std::string answer(payload, strnlen(payload, static_cast<size_t>(length)));
	std::vector<std::string> fields;
	for (size_t start = 0; start <= answer.size();)
	{
		const size_t bar = answer.find('|', start);
		fields.push_back(answer.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
		if (bar == std::string::npos)
			break;
		start = bar + 1;
	}
	for (size_t key = 0; key + 1 < fields.size(); key += 2)
		if (fields[key] == UserIdKey)
		{
			m_OvrinYoutube->SetUID(fields[key + 1].c_str());
			return true;
		}
	return false;
}

void ZelReplayObserver::OnRequestSuccess(int functionId, char* payload, int length)
{
	m_error = ERROR_NONE;
	std::fprintf(stderr, "========star==========\r\nZelReplayObserver::OnRequestSuccess function id=%d\r\n"
	                     "=======end=========\r\n",
	             functionId);
	switch (functionId)
	{
	case OvrinYoutube::kCheckAvailableId:
		m_progress = 0;
		break;
	case OvrinYoutube::kAddVideoInfoId:
		m_progress = 0;
		if (takeUserId(payload, length))
			m_bRequestDone = true;
		else
			m_error = ERROR_REQUEST;
		break;
	case OvrinYoutube::kAddVideoDataId:
		m_progress = 100;
		m_bRequestDone = true;
		break;
	default:
		break;
	}
}

void ZelReplayObserver::OnRequestFailure(int functionId, int code)
{
	std::fprintf(stderr, "=======star===========\r\nZelReplayObserver::OnRequestFailure function id=%d error code "
	                     "%d\r\n========end========\r\n",
	             functionId, code);
	m_error = ERROR_REQUEST;
}

void ZelReplayObserver::OnNetworkError()
{
	std::fprintf(stderr, "======star========\r\nZelReplayObserver::OnNetworkError\r\n=======end=========\r\n");
	m_error = ERROR_NETWORK;
}

void ZelReplayObserver::OnRequestTimeout(int)
{
	m_error = ERROR_TIMEOUT;
}
