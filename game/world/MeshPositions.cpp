// MeshPositions: decoding the positions of plain, float and packed 16-bit vertex storage.
#include "world/MeshPositions.h"

using zaz::core::vector3df;

// Picks the storage form once, at construction, and At then decodes single positions by that form.
// Float arrays are tried before 16-bit ones; if neither accessor can be had, the count falls to 0,
// so loops over it do nothing. The buffer is kept by plain pointer and must outlive this reader.
MeshPositions::MeshPositions(const zaz::scene::IMeshBuffer* buffer) : m_buffer(buffer)
{
	if (!buffer)
		return;
	m_count = buffer->getVertexCount();
	if (buffer->getVertexType() != zaz::video::EVT_COMPONENT_ARRAYS)
	{
		m_form = FORM_VERTICES;
		return;
	}
	const auto* arrays = static_cast<const zaz::video::S3DVertexComponentArrays*>(buffer->getVertices());
	if (arrays && arrays->getPositionAccessor(m_floats) == 0)
		m_form = FORM_FLOATS;
	else if (arrays && arrays->getPositionAccessor(m_shorts) == 0)
		m_form = FORM_SHORTS;
	else
		m_count = 0;
}

vector3df MeshPositions::At(zaz::u32 i) const
{
	switch (m_form)
	{
	case FORM_VERTICES:
		return m_buffer->getPosition(i);
	case FORM_FLOATS:
		return *reinterpret_cast<const vector3df*>(reinterpret_cast<const zaz::u8*>(m_floats.Data) + i * m_floats.Stride);
	case FORM_SHORTS:
	{
		const auto& p = *reinterpret_cast<const zaz::core::vector3d<short>*>(
			reinterpret_cast<const zaz::u8*>(m_shorts.Data) + i * m_shorts.Stride);
		// With scale 0.5 and offset 10, a stored 100 decodes to 60.
		return vector3df(p.X * m_shorts.Scale[0] + m_shorts.Offset[0], p.Y * m_shorts.Scale[1] + m_shorts.Offset[1],
			p.Z * m_shorts.Scale[2] + m_shorts.Offset[2]);
	}
	default:
		return vector3df();
	}
}
