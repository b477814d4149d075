// The global name table of _global and the global functions that belong to no class.
#ifndef SWF_BUILTINS_GLOBAL_FUNCTIONS_H
#define SWF_BUILTINS_GLOBAL_FUNCTIONS_H

namespace swf
{
class player;
struct fn_call;

//! Fills the player's _global with the builtin names, once, when the player is made.
void action_init(player* owner);
//! The platform text the player reports: "LINUX".
const char* get_swf_version();
//! The player's name, which scripts read as "$version" (global and the root movie's own): "SwfPlayer".
const char* get_player_name();

//! trace(value): writes the value's text and a line feed to the player log.
void as_global_trace(const fn_call& fn);
//! getVersion(): the platform text.
void as_global_get_version(const fn_call& fn);
//! ASSetPropFlags(object, names, set bits[, clear bits]): changes the flag bits of own members.
void as_global_assetpropflags(const fn_call& fn);
//! setInterval(object or function, method name, interval[, arguments...]): a timer, or null.
void as_global_setinterval(const fn_call& fn);
//! clearInterval(timer): takes the timer off its root's advance list.
void as_global_clearinterval(const fn_call& fn);
} // namespace swf

#endif
