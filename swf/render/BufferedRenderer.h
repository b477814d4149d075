// BufferedRenderer: collects the player's filled geometry into few draw calls of the engine's video driver.
#ifndef SWF_RENDER_BUFFERED_RENDERER_H
#define SWF_RENDER_BUFFERED_RENDERER_H

#include "EPrimitiveTypes.h"
#include "S3DVertexComponentArrays.h"
#include "SMaterial.h"

#include <cstdint>
#include <vector>

namespace zaz
{
namespace video
{
class IVideoDriver;
}
} // namespace zaz

namespace swf
{
class player_context;

//! Geometry already in movie space is appended while the material and the primitive type stay the same;
//! triangle strips are joined into one strip by repeating the last vertex of one and the first of the next
//! (the triangles across the seam have no area). A batch is drawn when the material or the type changes,
//! when the arrays are full, or on flush. Indices are 16-bit, so one draw holds at most max_batch_vertices
//! vertices: a larger primitive is split into pieces that each fit.
class BufferedRenderer
{
public:
	//! Buffer modes: 0 empties the arrays after each draw; 1 keeps the drawn vertices until begin_frame and
	//! starts the next batch after them.
	enum
	{
		MODE_EMPTY_AFTER_DRAW = 0,
		MODE_KEEP_UNTIL_FRAME = 1
	};
	static constexpr int initial_capacity = 1024;
	static constexpr int max_batch_vertices = 65536;

	BufferedRenderer();
	~BufferedRenderer();

	void setDriver(zaz::video::IVideoDriver* driver) { m_driver = driver; }
	void setContext(player_context* context) { m_context = context; }
	void setWireFrame(bool on) { m_wire_frame = on; }
	//! Stores the mode; the arrays grow to vertex_count when they are smaller, keeping what is queued.
	void setBufferCapacity(int mode, int vertex_count);

	//! Clears m's face culling (joined strips reverse their winding) and draws the pending batch when m
	//! differs from its material; the batch material becomes a copy of m.
	void setMaterial(zaz::video::SMaterial& m);
	//! Appends n vertices from the positions, the first texture-coordinate set and the first colours of the
	//! arrays (3 floats, 2 floats and 4 bytes a vertex, each array packed).
	void queueBuffer(const zaz::video::S3DVertexComponentArrays& arrays, int n, zaz::scene::E_PRIMITIVE_TYPE type);
	void flush();
	//! A new frame: whatever is held is dropped.
	void beginFrame();

	int getVertexCount() const { return m_vertex_count; }
	int getCapacity() const { return m_capacity; }
	const zaz::video::SMaterial& getMaterial() const { return m_material; }

private:
	struct Color
	{
		uint8_t r, g, b, a;
	};

	void queuePiece(const zaz::video::S3DVertexComponentArrays& arrays, int first, int n,
	                zaz::scene::E_PRIMITIVE_TYPE type);
	void appendVertex(const zaz::video::S3DVertexComponentArrays& arrays, int index);
	void growTo(int vertex_count);
	void makeWireFrame();

	int m_mode = MODE_EMPTY_AFTER_DRAW;
	bool m_wire_frame = false;
	int m_batch_start = 0;
	int m_vertex_count = 0;
	int m_capacity = 0;
	zaz::scene::E_PRIMITIVE_TYPE m_type = zaz::scene::EPT_TRIANGLE_STRIP;
	std::vector<zaz::core::vector3df> m_positions;
	std::vector<zaz::core::vector2df> m_tex_coords;
	std::vector<Color> m_colors;
	std::vector<uint16_t> m_indices;
	zaz::video::SMaterial m_material;
	zaz::video::IVideoDriver* m_driver = nullptr;
	player_context* m_context = nullptr;
};
} // namespace swf

#endif
