// Debug log files of both SDK copies.
#include "OvrinDebugLog.h"

// Writes received and sent bytes to one file each, with a separate pair of log objects for the
// game and for kestra. The free functions forward to the matching pair. Open must succeed before
// Save writes anything, and opening again starts the file afresh.
bool OvrinDebugLog::Open()
{
	Close();
	m_file = std::fopen(m_name.c_str(), "wt");
	return m_file != nullptr;
}

bool OvrinDebugLog::Save(const char* data, int length)
{
	// A length of zero passes this check and counts as success, since zero bytes are then asked
	// for and written.
	if (!m_file || !data || length < 0)
		return false;
	return std::fwrite(data, 1, size_t(length), m_file) == size_t(length);
}

bool OvrinDebugLog::Close()
{
	if (!m_file)
		return false;
	bool closed = std::fclose(m_file) == 0;
	// Cleared even when fclose reports failure, because the stream must not be used or closed
	// again after that call.
	m_file = nullptr;
	return closed;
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
	// Built on first use; its destruction at program exit closes logs still open.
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
