// The names of the engine's mesh XML format, shared by its loader and its writer.
#ifndef ZAZ_ZIR_ARUV_FORMAT_H
#define ZAZ_ZIR_ARUV_FORMAT_H

#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
namespace zirAruv
{
//! The vertex layouts by E_VERTEX_TYPE; component arrays have no name of their own.
const c8* const VertexTypeNames[] = {"standard", "2tcoords", "tangents", ""};
const u32 NamedVertexTypeCount = 3;

//! The value of the root's xmlns attribute; readers do not compare it.
const wchar_t* const NamespaceURI = L"http://zaz.example.org/ZIRARUV_09_2007";
//! The writer puts this many indices on a line.
const u32 IndicesPerLine = 25;
} // namespace zirAruv
} // namespace scene
} // namespace zaz

#endif
