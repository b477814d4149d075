// zaz::video::E_INDEX_TYPE: the widths of vertex indices.
#ifndef ZAZ_E_INDEX_TYPES_H
#define ZAZ_E_INDEX_TYPES_H

namespace zaz
{
namespace video
{
//! Indices of 2 and 4 bytes.
enum E_INDEX_TYPE
{
	EIT_16BIT = 0,
	EIT_32BIT
};
} // namespace video
} // namespace zaz

#endif
