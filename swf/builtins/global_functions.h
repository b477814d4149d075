// The global name table of _global and the global functions that belong to no class.
#ifndef SWF_BUILTINS_GLOBAL_FUNCTIONS_H
#define SWF_BUILTINS_GLOBAL_FUNCTIONS_H

namespace swf
{
class player;
struct fn_call;

//! Fills the player's _global with the builtin names, once, when the player is made.
void action_init(player* owner);

//! trace(value): writes the value's text and a line feed to the player log.
void as_global_trace(const fn_call& fn);
//! getVersion(): the platform text "LINUX".
void as_global_get_version(const fn_call& fn);
} // namespace swf

#endif
