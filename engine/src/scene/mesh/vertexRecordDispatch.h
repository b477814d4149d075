// Dispatch from an E_VERTEX_TYPE to the vertex record type it names, for the mesh tools.
#ifndef ZAZ_VERTEX_RECORD_DISPATCH_H
#define ZAZ_VERTEX_RECORD_DISPATCH_H

#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
//! Calls f with a default record of the type that type names (f reads the type from its argument);
//! false, without calling f, for types that are not records.
template <class F>
bool visitVertexRecordType(video::E_VERTEX_TYPE type, F&& f)
{
	switch (type)
	{
	case video::EVT_STANDARD:
		f(video::S3DVertex());
		return true;
	case video::EVT_2TCOORDS:
		f(video::S3DVertex2TCoords());
		return true;
	case video::EVT_TANGENTS:
		f(video::S3DVertexTangents());
		return true;
	default:
		return false;
	}
}
} // namespace scene
} // namespace zaz

#endif
