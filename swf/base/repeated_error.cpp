// The frame's count of each repeated error and the line that tells it.
#include "base/repeated_error.h"

#include "base/log.h"

namespace swf
{
repeated_error* repeated_error::s_first = nullptr;

repeated_error::repeated_error(const char* count_line) : m_count_line(count_line), m_next(s_first)
{
	s_first = this;
}

bool repeated_error::first_this_frame()
{
	if (m_times < 0x7FFFFFFF)
		++m_times;
	return m_times == 1;
}

void repeated_error::end_frame()
{
	for (repeated_error* error = s_first; error != nullptr; error = error->m_next)
	{
		if (error->m_times > 1)
			log_error(error->m_count_line, error->m_times - 1);
		error->m_times = 0;
	}
}
} // namespace swf
