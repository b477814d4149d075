// ScriptFormatter: printf-style formatting of script values that substitutes only the values it is given.
#ifndef GAME_SCRIPT_SCRIPT_FORMATTER_H
#define GAME_SCRIPT_SCRIPT_FORMATTER_H

class ScriptFormatter
{
public:
	//! One value: a text when `text` is set, otherwise the integer.
	struct Value
	{
		int number = 0;
		const char* text = nullptr;
	};

	//! Formats into `out` (`capacity` bytes, always terminated when capacity > 0; longer output is
	//! cut). Conversions d i u o x X c s e E f F g G a A with flags, width and precision (no '*')
	//! take the next value, converted to what the conversion prints: a text printed as a number
	//! is 0, a number printed by %s is its decimal form. A conversion without a value prints
	//! nothing; any other '%' sequence is copied as it stands. Returns the length written.
	static int Format(char* out, int capacity, const char* format, const Value* values, int count);
};

#endif
