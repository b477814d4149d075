// zaz::scene::EMESH_WRITER_TYPE and E_MESH_WRITER_FLAGS: which mesh writer to make and how it writes.
#ifndef ZAZ_E_MESH_WRITER_ENUMS_H
#define ZAZ_E_MESH_WRITER_ENUMS_H

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
//! Four characters packed into 32 bits, the first in the lowest byte; callers may store and pass the numbers.
enum EMESH_WRITER_TYPE
{
	//! The engine's mesh XML format.
	EMWT_ZAZ_MESH = 1836216937,
	//! COLLADA 1.4.1 XML.
	EMWT_COLLADA = 'c' | ('o' << 8) | ('l' << 16) | ('l' << 24),
	//! STL, ASCII or binary.
	EMWT_STL = 's' | ('t' << 8) | ('l' << 16),
	//! Wavefront OBJ: no writer exists for it.
	EMWT_OBJ = 'o' | ('b' << 8) | ('j' << 16)
};

//! Flags of IMeshWriter::writeMesh; only the STL writer reads one.
enum E_MESH_WRITER_FLAGS
{
	EMWF_NONE = 0,
	//! The STL writer writes the binary form instead of the ASCII one.
	EMWF_STL_BINARY = 2
};
} // namespace scene
} // namespace zaz

#endif
