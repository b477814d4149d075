// OnlineInput: input-script steps for the online screens of the real game: a word typed on the touch keyboard
// and a finger held on a button.
#ifndef TESTS_ONLINE_INPUT_H
#define TESTS_ONLINE_INPUT_H

#include <cstring>
#include <string>

namespace online_input
{
//! Taps, one every few frames, on the keys of the English touch keyboard that spell `word` (lower-case letters
//! and digits), switching between its letters page and its digits and symbols page.
inline std::string typed(const std::string& word)
{
	// Key centres as the keyboard shows them: rows 40 pixels apart from y 180, keys 48 apart, each row
	// indented by its half keys; the page switch at the bottom left.
	const char* const letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
	const int indent[] = {0, 1, 3};
	const int pageSwitchX = 49, pageSwitchY = 300;
	std::string script;
	bool letters = true;
	auto tap = [&script](int x, int y) { script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\n"; };
	for (char c : word)
	{
		const bool digit = c >= '0' && c <= '9';
		if (digit == letters)
		{
			tap(pageSwitchX, pageSwitchY);
			letters = !digit;
		}
		if (digit)
			tap(25 + 48 * ((c - '0' + 9) % 10), 180);
		else
			for (int row = 0; row < 3; ++row)
				if (const char* at = std::strchr(letterRows[row], c))
					tap(25 + 24 * indent[row] + 48 * int(at - letterRows[row]), 180 + 40 * row);
	}
	return script;
}

//! A finger held on a point for a few frames: the online screens act on the touch the frame after it moves.
inline std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 6\nup\n";
}
//! From the main menu: alice logs in on the touch keyboard, accepts the terms of use the service asks for first
//! and puts the notice of her new messages aside, which leaves her on the online menu.
inline std::string aliceLogsInToTheOnlineMenu()
{
	return "wait 200\n"
	       "tap 240 268\n"            // online
	       "wait 30\n"
	       "tap 240 118\n"            // the name field
	       "wait 10\n" + typed("alice") +
	       "tap 438 114\n"
	       "wait 10\n"
	       "tap 240 175\n"            // the password field
	       "wait 10\n" + typed("skate1") +
	       "tap 438 114\n"
	       "wait 10\n"
	       "tap 255 281\n"            // log in; the terms of use first
	       "wait 60\n" +
	       press(100, 250) + "wait 5\n" + press(410, 290) +
	       "wait 180\n" +
	       press(20, 20) +            // the notice of new messages put aside
	       "wait 20\n";
}
//! From the online menu: the trophies screen with its icons in, once the game's offline trophies went to alice
//! (the question that comes first answered yes).
inline std::string trophiesWithTheOfflineOnesBound()
{
	return press(360, 45) + "wait 90\n" + press(306, 204) + "wait 240\n";
}
} // namespace online_input

#endif
