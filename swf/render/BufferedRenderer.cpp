// BufferedRenderer: batching, strip joining and the draw calls of the player's filled geometry.
#include "render/BufferedRenderer.h"

#include "IVideoDriver.h"
#include "text/texture_cache.h"

#include <algorithm>

namespace swf
{
namespace
{
using zaz::scene::E_PRIMITIVE_TYPE;
using zaz::scene::EPT_TRIANGLE_STRIP;
using zaz::scene::EPT_TRIANGLES;

//! Room kept for the two copies that join a strip to the one before it.
const int join_room = 2;

//! The largest piece of a primitive that fits one batch with its join copies: whole triangles for a list;
//! an even count for a strip, so that its pieces keep the strip's winding.
int piece_size(E_PRIMITIVE_TYPE type)
{
	const int room = BufferedRenderer::max_batch_vertices - join_room;
	return type == EPT_TRIANGLES ? room / 3 * 3 : room & ~1;
}

int primitive_count(E_PRIMITIVE_TYPE type, int vertices)
{
	return type == EPT_TRIANGLE_STRIP ? vertices - 2 : vertices / 3;
}
} // namespace

BufferedRenderer::BufferedRenderer()
{
	growTo(initial_capacity);
}

BufferedRenderer::~BufferedRenderer() = default;

void BufferedRenderer::growTo(int vertex_count)
{
	if (vertex_count <= m_capacity)
		return;
	// New positions and texture coordinates start zeroed; what is held is kept.
	m_positions.resize(vertex_count, zaz::core::vector3df(0.0f, 0.0f, 0.0f));
	m_tex_coords.resize(vertex_count, zaz::core::vector2df(0.0f, 0.0f));
	m_colors.resize(vertex_count, Color{0, 0, 0, 0});
	m_indices.resize(vertex_count, 0);
	m_capacity = vertex_count;
}

void BufferedRenderer::setBufferCapacity(int mode, int vertex_count)
{
	m_mode = mode;
	growTo(vertex_count);
}

void BufferedRenderer::beginFrame()
{
	m_vertex_count = 0;
	m_batch_start = 0;
}

void BufferedRenderer::setMaterial(zaz::video::SMaterial& m)
{
	m.setFlag(zaz::video::EMF_FRONT_FACE_CULLING, false);
	m.setFlag(zaz::video::EMF_BACK_FACE_CULLING, false);
	if (m != m_material)
		flush();
	m_material = m;
}

void BufferedRenderer::queueBuffer(const zaz::video::S3DVertexComponentArrays& arrays, int n, E_PRIMITIVE_TYPE type)
{
	if (n <= 0 || arrays.Position == nullptr)
		return;
	// Intended: wrong result: a primitive past what 16-bit indices reach is split into pieces instead of growing one batch whose indices would wrap.
	const int piece = piece_size(type);
	// A strip's pieces overlap by two vertices so that no triangle is lost at a cut.
	const int step = type == EPT_TRIANGLE_STRIP ? piece - 2 : piece;
	for (int first = 0; first < n; first += step)
	{
		queuePiece(arrays, first, std::min(piece, n - first), type);
		if (first + piece >= n)
			break;
	}
}

void BufferedRenderer::queuePiece(const zaz::video::S3DVertexComponentArrays& arrays, int first, int n,
                                  E_PRIMITIVE_TYPE type)
{
	const int pending = m_vertex_count - m_batch_start;
	if (type != m_type || pending + n + join_room > max_batch_vertices || m_vertex_count + n + join_room >= m_capacity)
		flush();
	growTo(m_vertex_count + n + join_room);
	m_type = type;
	const bool joined = type == EPT_TRIANGLE_STRIP && m_vertex_count > 0;
	if (joined)
		appendVertex(arrays, first);
	for (int i = 0; i < n; ++i)
		appendVertex(arrays, first + i);
	if (type == EPT_TRIANGLE_STRIP)
		appendVertex(arrays, first + n - 1);
}

void BufferedRenderer::appendVertex(const zaz::video::S3DVertexComponentArrays& arrays, int index)
{
	const int at = m_vertex_count++;
	m_indices[at] = static_cast<uint16_t>(at - m_batch_start);
	m_positions[at] = arrays.Position[index];
	m_tex_coords[at] = arrays.TexCoord[0].Coord != nullptr ? arrays.TexCoord[0].Coord[index]
	                                                       : zaz::core::vector2df(0.0f, 0.0f);
	const uint8_t* color = arrays.Color0 != nullptr ? reinterpret_cast<const uint8_t*>(arrays.Color0) + 4 * index
	                                                : nullptr;
	m_colors[at] = color != nullptr ? Color{color[0], color[1], color[2], color[3]} : Color{255, 255, 255, 255};
}

void BufferedRenderer::makeWireFrame()
{
	m_material.setMaterialType(zaz::video::EMT_SOLID);
	m_material.setFlag(zaz::video::EMF_ZBUFFER, false);
	m_material.setTexture(0, nullptr);
	m_material.setFlag(zaz::video::EMF_WIREFRAME, true);
}

void BufferedRenderer::flush()
{
	const int count = m_vertex_count - m_batch_start;
	const int primitives = primitive_count(m_type, count);
	// Intended: crash: a batch without a whole primitive is not drawn, as its primitive count, taken from the vertices since the batch start, could be 0 or negative.
	if (m_driver != nullptr && primitives > 0)
	{
		// Glyph atlases written since the last draw are committed before anything samples them.
		texture_cache::unlock_all(m_context);
		using zaz::video::S3DVertexComponentArrays;
		S3DVertexComponentArrays arrays;
		arrays.PositionType = S3DVertexComponentArrays::ECT_FLOAT;
		arrays.Position = &m_positions[m_batch_start];
		arrays.PositionStride = sizeof(zaz::core::vector3df);
		arrays.NormalType = S3DVertexComponentArrays::ECT_FLOAT;
		arrays.Normal = nullptr;
		arrays.NormalStride = 12;
		for (auto& set : arrays.TexCoord)
		{
			set.Type = S3DVertexComponentArrays::ECT_FLOAT;
			set.Coord = nullptr;
			set.Stride = sizeof(zaz::core::vector2df);
		}
		arrays.TexCoord[0].Coord = &m_tex_coords[m_batch_start];
		arrays.Color0Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
		arrays.Color0 = reinterpret_cast<zaz::video::SColor*>(&m_colors[m_batch_start]);
		arrays.Color0Stride = sizeof(Color);
		arrays.Color1Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
		arrays.Color1 = nullptr;
		arrays.Color1Stride = sizeof(Color);
		arrays.PositionScale = zaz::core::vector3df(0.0f, 0.0f, 0.0f);
		arrays.PositionOffset = zaz::core::vector3df(0.0f, 0.0f, 0.0f);
		if (m_wire_frame)
		{
			m_driver->setColorMask(true, true, true, true);
			makeWireFrame();
		}
		m_driver->setMaterial(m_material);
		m_driver->drawVertexPrimitiveList(&arrays, &m_indices[m_batch_start], 0, static_cast<zaz::u32>(count),
		                                  static_cast<zaz::u32>(primitives), zaz::video::EVT_COMPONENT_ARRAYS, m_type,
		                                  zaz::video::EIT_16BIT, nullptr);
	}
	if (m_mode == MODE_KEEP_UNTIL_FRAME)
		m_batch_start = m_vertex_count;
	else
		m_vertex_count = m_batch_start = 0;
}
} // namespace swf
