// The player's log hook and its shared formatting buffer.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

namespace swf
{
namespace
{
log_callback s_log_callback = standard_logger;
char s_log_buffer[500];

void log_formatted(bool is_error, const char* format, va_list args)
{
	if (s_log_callback == nullptr)
		return;
	// Longer messages are cut to 499 characters and a terminator. The next message overwrites the
	// buffer, so a callback that keeps the text must copy it.
	std::vsnprintf(s_log_buffer, sizeof s_log_buffer, format, args);
	s_log_callback(is_error, s_log_buffer);
}
} // namespace

void register_log_callback(log_callback callback)
{
	// Null turns logging off: messages are then dropped before they are formatted.
	s_log_callback = callback;
}

void log_error(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	log_formatted(true, format, args);
	va_end(args);
}

void log_msg(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	log_formatted(false, format, args);
	va_end(args);
}

void standard_logger(bool, const char*)
{
}
} // namespace swf
