// Test helpers of the text subsystem: movie font names routed to DejaVu through the host's font hook,
// and a renderer whose atlas textures keep their pixels.
#ifndef SWF_TESTS_TEXT_TEXT_TEST_SUPPORT_H
#define SWF_TESTS_TEXT_TEXT_TEST_SUPPORT_H

#include "../display/recording_render_handler.h"
#include "display/render_handler.h"
#include "text/fontfile.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace text_test
{
const char k_dejavu_sans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char k_dejavu_bold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

//! The host's font table while it lives: "Arial" is DejaVu Sans (bold: DejaVu Sans Bold); other names
//! map as set in paths(); names not there are not found.
class font_routes
{
public:
	font_routes()
	{
		paths().clear();
		paths()["Arial"] = k_dejavu_sans;
		paths()["ArialB"] = k_dejavu_bold;
		calls() = 0;
		swf::register_fontfile_callback(&font_routes::route);
	}
	~font_routes() { swf::register_fontfile_callback(nullptr); }

	static std::map<std::string, std::string>& paths()
	{
		static std::map<std::string, std::string> s_paths;
		return s_paths;
	}
	static int& calls()
	{
		static int s_calls = 0;
		return s_calls;
	}

private:
	static bool route(const char* name, bool bold, bool, char* path, int size)
	{
		++calls();
		auto found = paths().find(std::string(name) + (bold ? "B" : ""));
		if (found == paths().end())
			found = paths().find(name);
		if (found == paths().end())
			return false;
		std::snprintf(path, size_t(size), "%s", found->second.c_str());
		return true;
	}
};

//! Installs the recording renderer while it lives.
struct installed_renderer
{
	installed_renderer() { swf::set_render_handler(&handler); }
	~installed_renderer() { swf::set_render_handler(nullptr); }
	recording_render_handler handler;
};
} // namespace text_test

#endif
