// Hash functions of the player's tables: bytes of fixed-size keys, case-free and exact string keys.
#ifndef SWF_BASE_HASH_FUNCTORS_H
#define SWF_BASE_HASH_FUNCTORS_H

#include "base/rt_string.h"
#include "base/rt_stringi.h"

#include <cstdint>

namespace swf
{
//! sdbm over the key's bytes from the last to the first: on a little-endian machine, most significant first.
template <class T>
struct fixed_size_hash
{
	int operator()(const T& key) const
	{
		const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
		uint32_t h = 5381;
		for (int i = int(sizeof(T)) - 1; i >= 0; --i)
			h = h * 65599 + bytes[i];
		return static_cast<int>(h);
	}
};

//! The key's cached case-free hash, computed once per key.
struct stringi_hash_functor
{
	int operator()(const rt_stringi& key) const { return key.get_hashi(); }
};

//! Names compared with case: the same bytes-from-the-end scheme as the case-free hash, without folding.
struct string_hash_functor
{
	int operator()(const rt_string& key) const
	{
		uint32_t h = 5381;
		for (int i = key.size() - 1; i >= 0; --i)
			h = (h * 33) ^ static_cast<unsigned char>(key.c_str()[i]);
		return static_cast<int>(h);
	}
};
} // namespace swf

#endif
