// repeated_error: an error that a script can make at every action (a call of a missing method, a text that
// cannot be had). Its first time in a frame is logged as it comes; the others are counted and told in one
// line when the frame's scripts end, so that a loop cannot fill the log.
#ifndef SWF_BASE_REPEATED_ERROR_H
#define SWF_BASE_REPEATED_ERROR_H

namespace swf
{
class repeated_error
{
public:
	//! count_line: the line that tells how many more times the error came in a frame, with one %d.
	//! Errors are made once, as statics: each joins the list that end_frame reads.
	explicit repeated_error(const char* count_line);
	repeated_error(const repeated_error&) = delete;
	repeated_error& operator=(const repeated_error&) = delete;

	//! True for the first time since the last end_frame, which the caller logs; the others are counted.
	bool first_this_frame();
	//! Logs the count line of each error that came more than once since the last call, and starts anew.
	static void end_frame();

private:
	const char* m_count_line;
	int m_times = 0;
	repeated_error* m_next;
	static repeated_error* s_first;
};
} // namespace swf

#endif
