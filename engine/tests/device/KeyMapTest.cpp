// The device's key table: every row SDL's own key symbols give, sorted by symbol.
#include "CZazDeviceIPhoneOS.h"
#include "DeviceTestSupport.h"
#include "Keycodes.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

namespace zaz
{
TEST(KeyMap, RowsMatchSdlSymbolsAndAreSorted)
{
	DazizidoDevice* device = test::createNullDevice();
	ASSERT_NE(device, nullptr);
	// The key table is reached through the concrete class, not through the interface that
	// createDevice() returns.
	auto* phone = dynamic_cast<CZazDeviceIPhoneOS*>(device);
	ASSERT_NE(phone, nullptr);
	EXPECT_EQ(phone->getKeyMap().size(), 102u) << "made with the device";
	// The table was already filled at creation. A second call has to replace the rows: appending
	// them would give 204 instead of 102.
	phone->createKeyMap();
	core::array<SKeyMap> map = phone->getKeyMap();
	ASSERT_EQ(map.size(), 102u);
	// Equal neighbours are allowed because SDLK_PRINT has two rows.
	for (u32 i = 1; i < map.size(); ++i)
		EXPECT_LE(map[i - 1].SDLKey, map[i].SDLKey) << i;

	const SKeyMap rows[] = {
		{SDLK_BACKSPACE, KEY_BACK},   {SDLK_CAPSLOCK, KEY_CAPITAL}, {SDLK_PAGEUP, KEY_PRIOR},
		{SDLK_DELETE, KEY_DELETE},    {SDLK_0, KEY_KEY_0},          {SDLK_9, KEY_KEY_9},
		{SDLK_a, KEY_KEY_A},          {SDLK_z, KEY_KEY_Z},          {SDLK_LSUPER, KEY_LWIN},
		{SDLK_POWER, KEY_SLEEP},      {SDLK_KP0, KEY_NUMPAD0},      {SDLK_KP9, KEY_NUMPAD9},
		{SDLK_KP_PERIOD, KEY_DECIMAL}, {SDLK_KP_PLUS, KEY_ADD},      {SDLK_F1, KEY_F1},
		{SDLK_F15, KEY_F15},          {SDLK_SCROLLOCK, KEY_SCROLL}, {SDLK_RSHIFT, KEY_RSHIFT},
		{SDLK_LCTRL, KEY_LCONTROL},   {SDLK_RALT, KEY_RMENU},       {SDLK_PLUS, KEY_PLUS},
		{SDLK_PERIOD, KEY_PERIOD},
	};
	for (const SKeyMap& row : rows)
	{
		// The 0 is only a filler, as rows are looked up by symbol. A missing symbol gives -1, so
		// the index is checked before it is cast to unsigned.
		s32 at = map.binary_search(SKeyMap(row.SDLKey, 0));
		ASSERT_GE(at, 0) << row.SDLKey;
		EXPECT_EQ(map[u32(at)].Key, row.Key) << row.SDLKey;
	}
	// A search could land on either of the two SDLK_PRINT rows, so they are counted by a full scan
	// instead of being listed above.
	u32 printRows = 0;
	for (u32 i = 0; i < map.size(); ++i)
		if (map[i].SDLKey == SDLK_PRINT)
		{
			++printRows;
			EXPECT_TRUE(map[i].Key == KEY_PRINT || map[i].Key == KEY_SNAPSHOT);
		}
	EXPECT_EQ(printRows, 2u);
	EXPECT_EQ(map.binary_search(SKeyMap(SDLK_MODE, 0)), -1);
	device->drop();
}
} // namespace zaz
