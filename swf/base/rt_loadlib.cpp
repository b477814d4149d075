// The plug-in loader that loads nothing, and the table of plug-ins asked for.
#include "base/rt_loadlib.h"

#include <cstdio>

namespace swf
{
namespace
{
string_hash<rt_loadlib*>* s_shared_libs = nullptr;

//! Frees the table's storage at program exit even when nothing cleared it.
struct shared_libs_releaser
{
	~shared_libs_releaser() { clear_shared_libs(); }
} s_releaser;
} // namespace

rt_loadlib::rt_loadlib(const char* name)
{
	rt_string file_name("lib");
	file_name += name;
	file_name += ".so";
	std::printf("can't load shared library '%s'\n", file_name.c_str());
}

void* rt_loadlib::get_function(const char*)
{
	return m_handle;
}

string_hash<rt_loadlib*>* get_shared_libs()
{
	if (s_shared_libs == nullptr)
		s_shared_libs = new string_hash<rt_loadlib*>();
	return s_shared_libs;
}

void clear_shared_libs()
{
	if (s_shared_libs == nullptr)
		return;
	for (const auto& e : *s_shared_libs)
		delete e.second;
	delete s_shared_libs;
	s_shared_libs = nullptr;
}
} // namespace swf
