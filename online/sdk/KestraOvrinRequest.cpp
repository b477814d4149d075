// Request text builder.
#include "KestraOvrinRequest.h"

namespace kestra
{
OvrinRequest::OvrinRequest(int functionId, uint32_t ggi, const char* uid)
{
	// The ggi is written through int, so a value above 2147483647 comes out negative: 4294967295
	// is sent as "-1". No '|' follows the uid.
	m_text = "f|" + std::to_string(functionId) + "|i|" + std::to_string(int(ggi)) + "|u|" + (uid ? uid : "");
}

OvrinRequest& OvrinRequest::Add(const char* key, const std::string& value)
{
	m_text += '|';
	m_text += key;
	m_text += '|';
	m_text += value;
	return *this;
}

OvrinRequest& OvrinRequest::End()
{
	m_text += '|';
	return *this;
}
} // namespace kestra
