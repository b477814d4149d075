// Plug-in libraries: the loader exists in the interface but loads nothing on this platform.
#ifndef SWF_BASE_RT_LOADLIB_H
#define SWF_BASE_RT_LOADLIB_H

#include "base/hash.h"

namespace swf
{
class rt_loadlib
{
public:
	//! Loads nothing and says so on standard output, once per loader.
	explicit rt_loadlib(const char* name);
	rt_loadlib(const rt_loadlib&) = delete;
	rt_loadlib& operator=(const rt_loadlib&) = delete;

	//! Always null: no plug-in function exists.
	void* get_function(const char* name);

private:
	void* m_handle = nullptr;
};

//! The plug-in table by name (with case); it owns the loaders.
string_hash<rt_loadlib*>* get_shared_libs();
//! Deletes every loader and frees the table.
void clear_shared_libs();
} // namespace swf

#endif
