// Word and line scanning over the text of OBJ and MTL files, shared by the OBJ loader's two halves.
#ifndef ZAZ_OBJ_TEXT_SCANNING_H
#define ZAZ_OBJ_TEXT_SCANNING_H

#include "fast_atof.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
namespace objText
{
//! Words longer than this keep their first characters; the rest of the word is passed over.
const u32 MaxWordLength = 511;

inline bool isWhiteSpace(c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool isLineBreak(c8 c) { return c == '\n' || c == '\r'; }

//! Passes white space; without acrossLines it stops at a line feed.
inline const c8* goFirstWord(const c8* p, const c8* end, bool acrossLines = true)
{
	while (p != end && isWhiteSpace(*p) && (acrossLines || *p != '\n'))
		++p;
	return p;
}

//! Passes the word at p, then white space as goFirstWord does.
inline const c8* goNextWord(const c8* p, const c8* end, bool acrossLines = true)
{
	while (p != end && *p && !isWhiteSpace(*p))
		++p;
	return goFirstWord(p, end, acrossLines);
}

//! The start of the next line: past the next line break and all white space after it.
inline const c8* goNextLine(const c8* p, const c8* end)
{
	while (p != end && !isLineBreak(*p))
		++p;
	return goFirstWord(p, end, true);
}

//! The word at p (up to white space, a NUL or the end), at most MaxWordLength characters of it.
inline core::stringc copyWord(const c8* p, const c8* end)
{
	const c8* wordEnd = p;
	while (wordEnd != end && *wordEnd && !isWhiteSpace(*wordEnd))
		++wordEnd;
	const u32 length = core::min_(static_cast<u32>(wordEnd - p), MaxWordLength);
	return core::stringc(p, length);
}

//! Moves p to the next word of its line and returns that word (empty at the line's end).
inline core::stringc nextWord(const c8*& p, const c8* end)
{
	p = goNextWord(p, end, false);
	if (p != end && isLineBreak(*p))
		return core::stringc();
	return copyWord(p, end);
}

//! The number a word starts with; 0 when it starts with none.
inline f32 numberOf(const core::stringc& word)
{
	// Intended: wrong result: exponents as exporters write them (1e3, 1.5E-2, -2.5e+01) are read whole, instead of a number ending at its 'E', its '+' or an 'e' after no point as 1, 1.5 or -2.5.
	return core::decimalFloat(word.c_str());
}
} // namespace objText
} // namespace scene
} // namespace zaz

#endif
