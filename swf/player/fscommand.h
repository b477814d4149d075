// The host's FS-command hook, called by GetURL actions whose url begins with "FSCommand:".
#ifndef SWF_PLAYER_FSCOMMAND_H
#define SWF_PLAYER_FSCOMMAND_H

namespace swf
{
class character;

//! Called with the root clip of the calling script, the command (the url after the prefix) and its argument.
typedef void (*fscommand_callback)(character* movie, const char* command, const char* arg);

//! Installs the hook; null removes it.
void register_fscommand_callback(fscommand_callback handler);
fscommand_callback get_fscommand_callback();
} // namespace swf

#endif
