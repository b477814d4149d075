// fast_atof: the engine's text-to-float reader for its text formats (mesh texts, attributes, XML values).
#ifndef ZAZ_FAST_ATOF_H
#define ZAZ_FAST_ATOF_H

#include "zazTypes.h"

namespace zaz
{
namespace core
{
//! 10 to the power -k at index k for k from 1 to 15; index 0 holds 0.
extern const f32 fast_atof_table[16];

//! Reads a number at the start of text and returns the position just after the characters it
//! took, storing the value in out. Accepted: an optional '-', decimal digits, then only when a '.'
//! follows, the fraction digits and after those an optional lower-case 'e', an optional '-' and the
//! exponent digits. Nothing else: no leading blanks, no '+', no 'E', and an 'e' after an integer
//! without a point ends the number. Any count of digits is read; the value is correctly rounded
//! up to one unit in the last place.
const c8* fast_atof_move(const c8* text, f32& out);

//! The value fast_atof_move reads at the start of text.
f32 fast_atof(const c8* text);

//! The number reader of the model file loaders: what fast_atof_move reads, and also the exponents
//! that common exporters write: after 'e' or 'E', with an optional '+' or '-', and after a number
//! without a point as well ("1.000000e+01", "1e-05", "2E3"). An 'e' that no exponent digit follows
//! is not part of the number. Returns the position after the number and stores its value in out.
const c8* readDecimalFloat(const c8* text, f32& out);

//! The value readDecimalFloat reads at the start of text: a word's number for the loaders that read
//! their files word by word.
f32 decimalFloat(const c8* text);
} // namespace core
} // namespace zaz

#endif
