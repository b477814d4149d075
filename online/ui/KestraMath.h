// The online host's random numbers over the C library's rand().
#ifndef KESTRA_KESTRA_MATH_H
#define KESTRA_KESTRA_MATH_H

namespace kestra
{
namespace Math
{

//! rand() % (n + 1) with the C remainder; 0 for n = -1, where that remainder would divide by zero.
int Random(int n);
//! a when a equals b, else a value from the smaller to the larger bound, both included.
int Random(int a, int b);

} // namespace Math
} // namespace kestra

#endif
