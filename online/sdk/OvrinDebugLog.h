// The SDK's send and receive debug logs: every byte of a session's requests or answers, kept in one file.
#ifndef OVRIN_DEBUG_LOG_H
#define OVRIN_DEBUG_LOG_H

#include <cstddef>
#include <cstdio>
#include <string>

//! One log file. It is written under a temporary name and renamed over the final name when closed, so the
//! final name always holds a whole session; bytes past the size limit are dropped.
class OvrinDebugLog
{
public:
	static const size_t kMaxBytes = 1024 * 1024;

	explicit OvrinDebugLog(const char* name) : m_name(name) {}
	~OvrinDebugLog() { Close(); }
	OvrinDebugLog(const OvrinDebugLog&) = delete;
	OvrinDebugLog& operator=(const OvrinDebugLog&) = delete;

	//! Starts a new session (closing an open one first); false when the file cannot be created.
	bool Open();
	//! Appends the bytes that still fit; false when the log is not open or the bytes did not all fit.
	bool Save(const char* data, int length);
	//! Ends the session: the file gets its final name. False when it was not open or could not be finished.
	bool Close();
	bool IsOpen() const { return m_file != nullptr; }

private:
	std::string temporaryName() const { return m_name + ".tmp"; }

	std::string m_name;
	FILE* m_file = nullptr;
	size_t m_written = 0;
	bool m_failed = false;
};

// The game copy's logs, "log_recv.txt" and "log_send.txt" in the working folder.
bool OV_DEBUG_OPEN_RECVDATA_LOG();
bool OV_DEBUG_OPEN_SENDDATA_LOG();
bool OV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
bool OV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
bool OV_DEBUG_CLOSE_RECVDATA_LOG();
bool OV_DEBUG_CLOSE_SENDDATA_LOG();

namespace kestra
{
// The online UI copy's own pair of logs, under the same names.
bool OV_DEBUG_OPEN_RECVDATA_LOG();
bool OV_DEBUG_OPEN_SENDDATA_LOG();
bool OV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
bool OV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
bool OV_DEBUG_CLOSE_RECVDATA_LOG();
bool OV_DEBUG_CLOSE_SENDDATA_LOG();
} // namespace kestra

#endif
