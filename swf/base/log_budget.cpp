// The bound on one movie's error log and the lines that tell what it left out.
#include "base/log_budget.h"

#include <cstdio>
#include <cstring>

namespace swf
{
// Hands a movie's error lines to the writer while two limits allow, 32 lines a frame and 261120
// bytes in all, and counts the rest. Lines over the frame's limit go to a count that end_frame
// tells. When the bytes run out, become_full writes a notice, and later lines go to a second count
// that finish tells before it starts over under the same name.
void log_budget::start(const char* movie_name)
{
	m_name = movie_name != nullptr ? movie_name : "";
	// A long path would crowd out the count it names.
	if (m_name.size() > 200)
		m_name = "..." + m_name.substr(m_name.size() - 197);
	m_said.clear();
	m_frame_lines = 0;
	m_frame_left_out = 0;
	m_bytes = 0;
	m_full = false;
	m_left_out_since_full = 0;
}

void log_budget::error(const char* text)
{
	if (said_before(text))
		return;
	const size_t length = std::strlen(text);
	if (!m_full && !fits(length))
		become_full();
	if (m_full)
		++m_left_out_since_full;
	else if (m_frame_lines >= LINES_PER_FRAME)
		++m_frame_left_out;
	else
	{
		++m_frame_lines;
		write(text);
		said(text);
	}
}

void log_budget::end_frame()
{
	m_frame_lines = 0;
	if (m_frame_left_out == 0)
		return;
	char line[320];
	std::snprintf(line, sizeof line, "error: %s: %lld more error lines left out of the log this frame\n",
	              m_name.c_str(), m_frame_left_out);
	if (!m_full && !fits(std::strlen(line)))
		become_full();
	if (m_full)
		m_left_out_since_full += m_frame_left_out;
	else
		write(line);
	m_frame_left_out = 0;
}

void log_budget::finish()
{
	end_frame();
	if (m_left_out_since_full > 0)
	{
		char line[320];
		std::snprintf(line, sizeof line, "error: %s: %lld error lines left out of the log once it was full\n",
		              m_name.c_str(), m_left_out_since_full);
		write(line);
	}
	// A name cut by start is exactly 200 characters long, so it passes through start again
	// unchanged.
	start(m_name.c_str());
}

void log_budget::write(const char* text)
{
	m_bytes += (long long)std::strlen(text);
	m_write(text);
}

void log_budget::become_full()
{
	m_full = true;
	// The frame's count moves over here, so when end_frame got here it then adds 0 and no line is
	// counted twice.
	m_left_out_since_full += m_frame_left_out;
	m_frame_left_out = 0;
	char line[320];
	std::snprintf(line, sizeof line, "error: %s: the log of this movie is full; its later errors are only counted\n",
	              m_name.c_str());
	write(line);
}

void log_budget::said(const char* text)
{
	if (m_skip_repeats && m_said.size() < size_t(REMEMBERED_TEXTS))
		m_said.insert(text);
}
} // namespace swf
