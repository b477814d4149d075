// Bounded '|' tokenizer of service answers.
#include "OvrinResponseParser.h"

// Walks one answer with a cursor over text it does not copy, so the caller's buffer must outlive
// every token view and Cursor().
void OvrinResponseParser::Start(const char* text, size_t length)
{
	m_text = text ? text : "";
	m_length = text ? length : 0;
	m_position = 0;
	m_overflowed = false;
}

std::string_view OvrinResponseParser::NextToken()
{
	std::string_view rest(m_text + m_position, m_length - m_position);
	size_t end = rest.find(kSeparator);
	if (end == std::string_view::npos)
	{
		m_position = m_length;
		return rest;
	}
	m_position += end + 1;
	return rest.substr(0, end);
}

bool OvrinResponseParser::NextToken(char* out, size_t outSize)
{
	std::string_view token = NextToken();
	// The terminator needs a byte too: an 8-byte buffer takes 7 characters at most. The cursor is
	// already past a refused token.
	if (token.size() >= outSize)
	{
		m_overflowed = true;
		if (outSize > 0)
			out[0] = 0;
		return false;
	}
	token.copy(out, token.size());
	out[token.size()] = 0;
	return true;
}
