// The native Object methods (the standard method table of every script object) and the Object constructor.
#ifndef SWF_AVM_AS_OBJECT_NATIVES_H
#define SWF_AVM_AS_OBJECT_NATIVES_H

#include "builtins/builtin_table.h"

namespace swf
{
struct fn_call;

//! The rows of the Object method table that every script object answers first.
builtin_table object_methods();

//! addProperty(name, getter, setter): a DONT_ENUM property member; false unless given exactly 3 arguments.
void as_object_addproperty(const fn_call& fn);
//! registerClass(symbol, constructor): instances of the exported symbol are made with the constructor.
void as_object_registerclass(const fn_call& fn);
//! hasOwnProperty(name): the own member table only.
void as_object_hasownproperty(const fn_call& fn);
//! watch(name, callback[, user]).
void as_object_watch(const fn_call& fn);
//! unwatch(name).
void as_object_unwatch(const fn_call& fn);
//! Registers nothing and leaves the result alone.
void as_object_add_event_listener(const fn_call& fn);
//! The Object constructor: a new plain object of the caller's player.
void as_global_object_ctor(const fn_call& fn);
//! Prints the object's members; in no method table.
void as_object_dump(const fn_call& fn);
} // namespace swf

#endif
