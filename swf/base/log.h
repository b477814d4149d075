// The player's diagnostics: one host hook, one 500-byte text buffer shared by errors and messages.
#ifndef SWF_BASE_LOG_H
#define SWF_BASE_LOG_H

namespace swf
{
typedef void (*log_callback)(bool is_error, const char* text);

//! Replaces the log hook; null switches logging off.
void register_log_callback(log_callback callback);

//! Formats (cut to 499 bytes) and hands the text to the hook as an error or a message.
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));

//! The initial hook: it drops every text.
void standard_logger(bool is_error, const char* text);
} // namespace swf

#endif
