// The Math object: eight constants and eighteen functions over 64-bit numbers.
#ifndef SWF_BUILTINS_MATH_OBJECT_H
#define SWF_BUILTINS_MATH_OBJECT_H

namespace swf
{
class as_object;
class player;
struct fn_call;

//! A new Math object of the player (stored in _global as "math").
as_object* math_init(player* owner);

void math_fabs(const fn_call& fn);
void math_acos(const fn_call& fn);
void math_asin(const fn_call& fn);
void math_atan(const fn_call& fn);
void math_ceil(const fn_call& fn);
void math_cos(const fn_call& fn);
void math_exp(const fn_call& fn);
void math_floor(const fn_call& fn);
void math_log(const fn_call& fn);
void math_random(const fn_call& fn);
void math_round(const fn_call& fn);
void math_sin(const fn_call& fn);
void math_sqrt(const fn_call& fn);
void math_tan(const fn_call& fn);
//! atan2(y, x): the angle of the point whose vertical coordinate is argument 0.
void math_atan2(const fn_call& fn);
//! max(a, b): b when b >= a, else a, so a NaN on either side gives a.
void math_max(const fn_call& fn);
//! min(a, b): b when b <= a, else a, so a NaN on either side gives a.
void math_min(const fn_call& fn);
void math_pow(const fn_call& fn);
} // namespace swf

#endif
