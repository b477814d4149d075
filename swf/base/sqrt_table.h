// A byte table of square roots that brightens alpha falloffs without a square root per pixel.
#ifndef SWF_BASE_SQRT_TABLE_H
#define SWF_BASE_SQRT_TABLE_H

namespace swf
{
//! Entry i is floor(sqrt(255 x i)): 0, 15, 22, 27, 31, ... 254, 255.
extern const unsigned char sqrt_table[256];
} // namespace swf

#endif
