// MeshPositions: the vertex positions of a mesh buffer as floats, whatever form the buffer stores them in.
#ifndef GAME_WORLD_MESH_POSITIONS_H
#define GAME_WORLD_MESH_POSITIONS_H

#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"
#include "vector3d.h"

//! Reads plain vertices, float component arrays and packed 16-bit component arrays (each element decoded
//! as element x scale + offset per axis). The collision build and the rail search see the same points.
class MeshPositions
{
public:
	explicit MeshPositions(const zaz::scene::IMeshBuffer* buffer);

	//! False when the buffer keeps its positions in a form not read here (nothing is then answered).
	bool IsReadable() const { return m_form != FORM_NONE; }
	zaz::u32 Count() const { return m_count; }
	//! Position i (i below Count()); the origin when the buffer is not readable.
	zaz::core::vector3df At(zaz::u32 i) const;

private:
	enum EForm
	{
		FORM_NONE,
		FORM_VERTICES,
		FORM_FLOATS,
		FORM_SHORTS
	};

	const zaz::scene::IMeshBuffer* m_buffer;
	zaz::u32 m_count = 0;
	EForm m_form = FORM_NONE;
	zaz::video::S3DVertexComponentArrays::SAccessorEx<zaz::core::vector3d, zaz::f32> m_floats{};
	zaz::video::S3DVertexComponentArrays::SAccessorEx<zaz::core::vector3d, short> m_shorts{};
};

#endif
