// Collects the player's log lines for the length of a test.
#ifndef SWF_TESTS_AVM_LOG_CAPTURE_H
#define SWF_TESTS_AVM_LOG_CAPTURE_H

#include "base/log.h"

#include <string>
#include <vector>

namespace swf_test
{
class log_capture
{
public:
	log_capture()
	{
		lines().clear();
		swf::register_log_callback(collect);
	}
	~log_capture() { swf::register_log_callback(swf::standard_logger); }
	const std::vector<std::string>& get() const { return lines(); }

private:
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> s_lines;
		return s_lines;
	}
	static void collect(bool, const char* text) { lines().push_back(text); }
};
} // namespace swf_test

#endif
