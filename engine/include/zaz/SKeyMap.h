// zaz::SKeyMap: one row of the device's key table, a platform key symbol and the engine key code it stands for.
#ifndef ZAZ_S_KEY_MAP_H
#define ZAZ_S_KEY_MAP_H

#include "zazTypes.h"

namespace zaz
{
struct SKeyMap
{
	SKeyMap() {}
	SKeyMap(s32 sdlKey, s32 engineKey) : SDLKey(sdlKey), Key(engineKey) {}

	//! The SDL 1.2 key symbol (SDLKey).
	s32 SDLKey = 0;
	//! The engine key code (EKEY_CODE).
	s32 Key = 0;

	//! Rows are ordered, and found, by their platform symbol.
	bool operator<(const SKeyMap& other) const { return SDLKey < other.SDLKey; }
};
} // namespace zaz

#endif
