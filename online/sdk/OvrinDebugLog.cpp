// Debug log files of both SDK copies.
#include "OvrinDebugLog.h"

#include <algorithm>

bool OvrinDebugLog::Open()
{
	Close();
	m_file = std::fopen(temporaryName().c_str(), "wb");
	m_written = 0;
	m_failed = false;
	return m_file != nullptr;
}

bool OvrinDebugLog::Save(const char* data, int length)
{
	if (!m_file || !data || length < 0)
		return false;
	size_t wanted = size_t(length);
	size_t fits = std::min(wanted, kMaxBytes - m_written);
	if (fits > 0 && std::fwrite(data, 1, fits, m_file) != fits)
		m_failed = true;
	m_written += fits;
	return fits == wanted && !m_failed;
}

bool OvrinDebugLog::Close()
{
	if (!m_file)
		return false;
	bool finished = std::fflush(m_file) == 0 && !m_failed;
	finished = std::fclose(m_file) == 0 && finished;
	m_file = nullptr;
	// A log that could not be written whole leaves the previous session's file in place.
	if (finished)
		finished = std::rename(temporaryName().c_str(), m_name.c_str()) == 0;
	if (!finished)
		std::remove(temporaryName().c_str());
	return finished;
}

namespace
{
struct DebugLogs
{
	OvrinDebugLog recv{"log_recv.txt"};
	OvrinDebugLog send{"log_send.txt"};
};

DebugLogs& gameLogs()
{
	static DebugLogs logs;
	return logs;
}

DebugLogs& kestraLogs()
{
	static DebugLogs logs;
	return logs;
}
} // namespace

bool OV_DEBUG_OPEN_RECVDATA_LOG() { return gameLogs().recv.Open(); }
bool OV_DEBUG_OPEN_SENDDATA_LOG() { return gameLogs().send.Open(); }
bool OV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length) { return gameLogs().recv.Save(data, length); }
bool OV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length) { return gameLogs().send.Save(data, length); }
bool OV_DEBUG_CLOSE_RECVDATA_LOG() { return gameLogs().recv.Close(); }
bool OV_DEBUG_CLOSE_SENDDATA_LOG() { return gameLogs().send.Close(); }

bool kestra::OV_DEBUG_OPEN_RECVDATA_LOG() { return kestraLogs().recv.Open(); }
bool kestra::OV_DEBUG_OPEN_SENDDATA_LOG() { return kestraLogs().send.Open(); }
bool kestra::OV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length) { return kestraLogs().recv.Save(data, length); }
bool kestra::OV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length) { return kestraLogs().send.Save(data, length); }
bool kestra::OV_DEBUG_CLOSE_RECVDATA_LOG() { return kestraLogs().recv.Close(); }
bool kestra::OV_DEBUG_CLOSE_SENDDATA_LOG() { return kestraLogs().send.Close(); }
