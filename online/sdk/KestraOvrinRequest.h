// Request texts of the online UI's components: "f|<id>|i|<ggi>|u|<uid>" and the request's own key and value
// fields, built without fixed buffers.
#ifndef KESTRA_OVRIN_REQUEST_H
#define KESTRA_OVRIN_REQUEST_H

#include <cstdint>
#include <string>

namespace kestra
{
class OvrinRequest
{
public:
	//! "f|<id>|i|<ggi>|u|<uid>"; a null uid is sent empty.
	OvrinRequest(int functionId, uint32_t ggi, const char* uid);

	//! Appends "|key|value".
	OvrinRequest& Add(const char* key, const std::string& value);
	OvrinRequest& Add(const char* key, const char* value) { return Add(key, std::string(value ? value : "")); }
	OvrinRequest& Add(const char* key, int value) { return Add(key, std::to_string(value)); }
	//! Appends the closing '|'.
	OvrinRequest& End();

	const char* Text() const { return m_text.c_str(); }
	const std::string& String() const { return m_text; }

private:
	std::string m_text;
};
} // namespace kestra

#endif
