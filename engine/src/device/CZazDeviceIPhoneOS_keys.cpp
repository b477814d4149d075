// The device's table of SDL key symbols and engine key codes.
#include "CZazDeviceIPhoneOS.h"

#include "Keycodes.h"

namespace zaz
{
namespace
{
//! count consecutive symbols from sdlKey stand for count consecutive codes from key.
struct KeyRun
{
	// First SDL symbol of the run; i is added to it and to key alike, so both sides must be
	// consecutive over the whole count.
	s32 sdlKey;
	EKEY_CODE key;
	s32 count;
};

const KeyRun kKeyRuns[] = {
	{8, KEY_BACK, 1},       {9, KEY_TAB, 1},        {12, KEY_CLEAR, 1},     {13, KEY_RETURN, 1},
	{19, KEY_PAUSE, 1},     {301, KEY_CAPITAL, 1},  {27, KEY_ESCAPE, 1},    {32, KEY_SPACE, 1},
	{280, KEY_PRIOR, 1},    {281, KEY_NEXT, 1},     {279, KEY_END, 1},      {278, KEY_HOME, 1},
	{276, KEY_LEFT, 1},     {273, KEY_UP, 1},       {275, KEY_RIGHT, 1},    {274, KEY_DOWN, 1},
	{316, KEY_PRINT, 1},    {316, KEY_SNAPSHOT, 1}, {277, KEY_INSERT, 1},   {127, KEY_DELETE, 1},
	{315, KEY_HELP, 1},     {48, KEY_KEY_0, 10},    {97, KEY_KEY_A, 26},    {311, KEY_LWIN, 1},
	{312, KEY_RWIN, 1},     {320, KEY_SLEEP, 1},    {256, KEY_NUMPAD0, 10}, {268, KEY_MULTIPLY, 1},
	{270, KEY_ADD, 1},      {269, KEY_SUBTRACT, 1}, {266, KEY_DECIMAL, 1},  {267, KEY_DIVIDE, 1},
	{282, KEY_F1, 15},      {300, KEY_NUMLOCK, 1},  {302, KEY_SCROLL, 1},   {304, KEY_LSHIFT, 1},
	{303, KEY_RSHIFT, 1},   {306, KEY_LCONTROL, 1}, {305, KEY_RCONTROL, 1}, {308, KEY_LMENU, 1},
	{307, KEY_RMENU, 1},    {43, KEY_PLUS, 1},      {44, KEY_COMMA, 1},     {45, KEY_MINUS, 1},
	{46, KEY_PERIOD, 1},
};
// The sum of the counts above: 41 single keys plus runs of 10, 26, 10 and 15 make 102. It only
// sizes the reservation in createKeyMap.
const u32 kKeyRows = 102;
} // namespace

void CZazDeviceIPhoneOS::createKeyMap()
{
	// Emptied first, so that a second call rebuilds the table instead of doubling its rows.
	KeyMap.clear();
	KeyMap.reallocate(kKeyRows);
	// For example, {97, KEY_KEY_A, 26} becomes 26 rows, for symbols 97 to 122.
	for (const KeyRun& run : kKeyRuns)
		for (s32 i = 0; i < run.count; ++i)
			KeyMap.push_back(SKeyMap(run.sdlKey + i, run.key + i));
	// handleKey looks symbols up with a binary search, and the runs are not listed in symbol order
	// (301 comes before 27).
	KeyMap.sort();
}
} // namespace zaz
