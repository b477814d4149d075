// The shared count of nested script calls.
#include "avm/script_call_depth.h"

#include "base/log.h"

namespace swf
{
namespace
{
int s_depth = 0;
} // namespace

script_call_depth::script_call_depth() : m_refused(s_depth >= MAX_DEPTH)
{
	if (m_refused)
		log_error("error: script calls nested deeper than %d; call refused\n", int(MAX_DEPTH));
	else
		++s_depth;
}

script_call_depth::~script_call_depth()
{
	if (!m_refused)
		--s_depth;
}
} // namespace swf
