// render_handler_dazizido: masks in the depth buffer, nested masks intersected on the CPU.
#include "render/render_handler_dazizido.h"

#include "render/triangle_clip.h"

#include "IVideoDriver.h"

namespace swf
{
namespace
{
using zaz::core::vector2df;
using zaz::core::vector3df;
using zaz::video::SMaterial;

const zaz::video::E_MATERIAL_TYPE s_movie_material_type = zaz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;

void set_depth_comparison(SMaterial& material, zaz::video::E_COMPARE_FUNC comparison)
{
	material.setFuncs((material.Funcs & ~7u) | comparison);
}
} // namespace

// Why equal depths work: begin_display clears the depth buffer to the far end, and the view and projection
// put a larger z nearer (clip-space z = (1 - z) / 2). The mask depth only grows within a frame, so a mask
// written later lies in front of everything before it and its less-or-equal test passes wherever its shape
// covers; content drawn afterwards at exactly the same z passes the equality test only there. Every
// vertex of a mask and of its content carries the same z, so the depths compare exactly.

void render_handler_dazizido::reset_masks()
{
	m_mask_level = 0;
	m_mask_depth = 0.0f;
	for (std::vector<vector2df>& level : m_mask_polygons)
		level.clear();
}

void render_handler_dazizido::set_mask_submission_state()
{
	s_material.setFlag(zaz::video::EMF_ZBUFFER, true);
	set_depth_comparison(s_material, zaz::video::ECFN_LEQUAL);
	s_material.setFlag(zaz::video::EMF_ZWRITE_ENABLE, true);
	// The solid type also tells the other drawing code that a mask is being submitted.
	s_material.setMaterialType(zaz::video::EMT_SOLID);
	m_driver->setColorMask(false, false, false, false);
}

void render_handler_dazizido::set_masked_drawing_state()
{
	s_material.setFlag(zaz::video::EMF_ZBUFFER, true);
	set_depth_comparison(s_material, zaz::video::ECFN_EQUAL);
	s_material.setFlag(zaz::video::EMF_ZWRITE_ENABLE, false);
	s_material.setMaterialType(s_movie_material_type);
	m_driver->setColorMask(true, true, true, true);
}

void render_handler_dazizido::restart_mask_depths()
{
	// Nothing drawn later compares with depths written before: a new mask is written afresh, and closing a
	// nested one writes its enclosing level again at the new depth.
	m_driver->clearBuffers(zaz::video::EFB_DEPTH);
	m_mask_depth = 0.0f;
}

void render_handler_dazizido::begin_submit_mask()
{
	m_batcher.flush();
	// Intended: wrong result: past the depth range the masks would fall outside the view and hide all they cover, so the depths start again.
	if (m_mask_depth + mask_depth_step > mask_depth_limit)
		restart_mask_depths();
	m_mask_depth += mask_depth_step;
	++m_mask_level;
	if (static_cast<int>(m_mask_polygons.size()) < m_mask_level)
		m_mask_polygons.emplace_back();
	set_mask_submission_state();
}

void render_handler_dazizido::end_submit_mask()
{
	if (m_mask_level <= 0)
		return;
	// A nested level's shape is the intersection, which was kept back while its primitives came in.
	if (m_mask_level > 1)
		render_mask_intersection();
	m_batcher.flush();
	set_masked_drawing_state();
}

void render_handler_dazizido::disable_mask()
{
	if (m_mask_level <= 0)
		return;
	m_batcher.flush();
	--m_mask_level;
	s_material.setFlag(zaz::video::EMF_ZBUFFER, false);
	s_material.setFlag(zaz::video::EMF_ZWRITE_ENABLE, false);
	m_driver->setColorMask(true, true, true, true);
	m_mask_polygons[m_mask_level].clear();
	if (m_mask_level == 0)
		return;
	// Drawing goes on inside the enclosing level: its shape is written again at the current depth (the
	// closed level's, which is not given back).
	set_mask_submission_state();
	render_mask_intersection();
	set_masked_drawing_state();
}

bool render_handler_dazizido::process_mask_intersection(const vector3df* vertices, int count,
                                                        zaz::scene::E_PRIMITIVE_TYPE type)
{
	if (m_mask_level <= 0 || s_material.MaterialType != zaz::video::EMT_SOLID || count < 3)
		return false;
	collect_triangles(vertices, count, type);
	if (m_mask_level == 1)
	{
		// The shape itself is drawn into the depth buffer by the caller.
		std::vector<vector2df>& level = m_mask_polygons[0];
		level.insert(level.end(), m_mask_triangles.begin(), m_mask_triangles.end());
		return false;
	}
	intersect_with_enclosing_level();
	return true;
}

void render_handler_dazizido::collect_triangles(const vector3df* v, int count, zaz::scene::E_PRIMITIVE_TYPE type)
{
	m_mask_triangles.clear();
	auto add = [this](const vector3df& a, const vector3df& b, const vector3df& c) {
		m_mask_triangles.emplace_back(a.X, a.Y);
		m_mask_triangles.emplace_back(b.X, b.Y);
		m_mask_triangles.emplace_back(c.X, c.Y);
	};
	if (type == zaz::scene::EPT_TRIANGLE_STRIP)
		for (int i = 0; i + 2 < count; ++i)
			add(v[i], v[i + 1], v[i + 2]);
	else
		for (int i = 0; i + 2 < count; i += 3)
			add(v[i], v[i + 1], v[i + 2]);
}

void render_handler_dazizido::intersect_with_enclosing_level()
{
	const std::vector<vector2df>& enclosing = m_mask_polygons[m_mask_level - 2];
	std::vector<vector2df>& level = m_mask_polygons[m_mask_level - 1];
	const size_t enclosing_triangles = enclosing.size() / 3;
	vector2df corners[max_clipped_corners];
	for (size_t i = 0; i + 2 < m_mask_triangles.size(); i += 3)
		for (size_t j = 0; j < enclosing_triangles; ++j)
		{
			const int n = clip_triangle_by_triangle(&m_mask_triangles[i], &enclosing[3 * j], corners);
			// The intersection is convex: a fan from its first corner covers it.
			for (int k = 1; k + 1 < n; ++k)
			{
				level.push_back(corners[0]);
				level.push_back(corners[k]);
				level.push_back(corners[k + 1]);
			}
		}
}

void render_handler_dazizido::render_mask_intersection()
{
	s_material.setTexture(0, nullptr);
	m_batcher.setMaterial(s_material);
	const std::vector<vector2df>& level = m_mask_polygons[m_mask_level - 1];
	const int count = static_cast<int>(level.size() / 3 * 3);
	ensure_scratch(count);
	for (int i = 0; i < count; ++i)
	{
		m_positions[i] = vector3df(level[i].X, level[i].Y, m_mask_depth);
		m_colors[i] = vertex_color{255, 255, 255, 255};
		m_tex_coords[i] = vector2df(0.0f, 0.0f);
	}
	if (count > 0)
		m_batcher.queueBuffer(scratch_arrays(true), count, zaz::scene::EPT_TRIANGLES);
	m_batcher.flush();
}
} // namespace swf
