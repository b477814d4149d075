// The one reader of the service's '|'-separated answers: every token it hands out is bounded.
#ifndef OVRIN_RESPONSE_PARSER_H
#define OVRIN_RESPONSE_PARSER_H

#include <cstddef>
#include <string_view>

class OvrinResponseParser
{
public:
	static const char kSeparator = '|';

	//! Points the cursor at the answer (length bytes, which may hold NUL bytes).
	void Start(const char* text, size_t length);
	//! The next token, consumed with its '|'; empty at the end, where the cursor stays.
	std::string_view NextToken();
	//! Copies the next token into out (outSize bytes with the terminator). A token that does not fit leaves out
	//! empty, returns false and marks the answer as overflowed.
	bool NextToken(char* out, size_t outSize);
	//! Whether some token was too long for the buffer it was read into.
	bool Overflowed() const { return m_overflowed; }
	const char* Cursor() const { return m_text + m_position; }
	size_t Remaining() const { return m_length - m_position; }
	bool AtEnd() const { return m_position >= m_length; }

private:
	const char* m_text = "";
	size_t m_length = 0;
	size_t m_position = 0;
	bool m_overflowed = false;
};

#endif
