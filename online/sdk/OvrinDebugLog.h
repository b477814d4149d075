// The SDK's send and receive debug logs: the bytes of requests or answers, written to one file each.
#ifndef OVRIN_DEBUG_LOG_H
#define OVRIN_DEBUG_LOG_H

#include <cstdio>
#include <string>

//! One log file in the working folder, written as the bytes come.
class OvrinDebugLog
{
public:
	explicit OvrinDebugLog(const char* name) : m_name(name) {}
	~OvrinDebugLog() { Close(); }
	OvrinDebugLog(const OvrinDebugLog&) = delete;
	OvrinDebugLog& operator=(const OvrinDebugLog&) = delete;

	//! Creates the file anew (mode "wt"), closing an open one first; false when it cannot be created.
	bool Open();
	//! Writes the bytes; false when the log is not open or the write fell short.
	bool Save(const char* data, int length);
	//! Closes the file; false when it was not open or could not be closed.
	bool Close();
	bool IsOpen() const { return m_file != nullptr; }

private:
	std::string m_name;
	FILE* m_file = nullptr;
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
