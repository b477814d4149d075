// The process-wide FS-command hook.
#include "player/fscommand.h"

namespace swf
{
namespace
{
fscommand_callback s_fscommand = nullptr;
} // namespace

void register_fscommand_callback(fscommand_callback handler)
{
	s_fscommand = handler;
}

fscommand_callback get_fscommand_callback()
{
	return s_fscommand;
}
} // namespace swf
