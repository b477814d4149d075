// NetConnection and NetStream: stand-ins that let scripts written for streaming video run. A connection
// accepts only a null address; a stream cannot be made.
#ifndef SWF_BUILTINS_AS_NETCONNECTION_H
#define SWF_BUILTINS_AS_NETCONNECTION_H

#include "avm/as_object.h"

namespace swf
{
struct fn_call;

class as_netconnection : public as_object
{
public:
	enum
	{
		k_class_id = AS_NETCONNECTION
	};

	explicit as_netconnection(player* owner);

	bool is(int class_id) const override { return class_id == AS_NETCONNECTION || as_object::is(class_id); }
};

void as_global_netconnection_ctor(const fn_call& fn);
//! connect(address): true exactly for one null argument.
void as_netconnection_connect(const fn_call& fn);
//! "NetStream": logs that video is not available and makes nothing.
void as_global_netstream_ctor(const fn_call& fn);
} // namespace swf

#endif
