// Shape definitions: level of detail over the mesh cache, and the cache's records in the shape cache file.
#include "display/shape_character_def.h"

#include "base/rt_file.h"
#include "display/cached_data_io.h"
#include "display/matrix.h"
#include "display/mesh_set.h"

#include <cmath>

namespace swf
{
namespace
{
//! How far apart two tolerances are, as a ratio, whichever is larger.
float tolerance_distance(float a, float b)
{
	return std::fabs(std::log(a > 0.0f ? a : 1e-30f) - std::log(b > 0.0f ? b : 1e-30f));
}
} // namespace

void shape_character_def::display(const matrix& mat, const cxform& cx, float pixel_scale,
                                  const array<fill_style>& fills, const array<line_style>& lines) const
{
	float scale = mat.get_max_scale();
	if (std::fabs(scale) < 0.000001f)
		return;
	// The largest error allowed in the shape's own units: 20 twips to the pixel.
	float allowed = 20.0f / (scale * pixel_scale) * get_curve_max_pixel_error();
	for (int i = 0; i < m_cached_meshes.size(); ++i)
	{
		mesh_set* candidate = m_cached_meshes[i];
		float t = candidate->get_error_tolerance();
		if (allowed > 3.0f * t)
			break;
		if (allowed > t)
		{
			candidate->display(mat, cx, fills, lines);
			return;
		}
	}
	mesh_set* set = new mesh_set(this, 0.75f * allowed);
	add_to_cache(set);
	set->display(mat, cx, fills, lines);
	sort_and_clean_meshes();
}

void shape_character_def::add_to_cache(mesh_set* set) const
{
	if (m_cached_meshes.size() >= MAX_CACHED_MESH_SETS)
	{
		int farthest = 0;
		for (int i = 1; i < m_cached_meshes.size(); ++i)
			if (tolerance_distance(m_cached_meshes[i]->get_error_tolerance(), set->get_error_tolerance()) >
			    tolerance_distance(m_cached_meshes[farthest]->get_error_tolerance(), set->get_error_tolerance()))
				farthest = i;
		delete m_cached_meshes[farthest];
		m_cached_meshes[farthest] = set;
		return;
	}
	m_cached_meshes.push_back(set);
}

void shape_character_def::sort_and_clean_meshes() const
{
	// Insertion sort: a handful of sets, and equal tolerances keep their order.
	for (int i = 1; i < m_cached_meshes.size(); ++i)
	{
		mesh_set* s = m_cached_meshes[i];
		int j = i;
		for (; j > 0 && m_cached_meshes[j - 1]->get_error_tolerance() < s->get_error_tolerance(); --j)
			m_cached_meshes[j] = m_cached_meshes[j - 1];
		m_cached_meshes[j] = s;
	}
}

void shape_character_def::flush_cache()
{
	for (int i = 0; i < m_cached_meshes.size(); ++i)
		delete m_cached_meshes[i];
	m_cached_meshes.resize(0);
}

void shape_character_def::output_cached_data(rt_file* out) const
{
	write_le(out, int32_t(m_cached_meshes.size()));
	for (int i = 0; i < m_cached_meshes.size(); ++i)
		m_cached_meshes[i]->output_cached_data(out);
}

bool shape_character_def::input_cached_data(rt_file* in)
{
	flush_cache();
	int32_t count;
	if (!read_le(in, &count) || count < 0 || count > MAX_CACHED_MESH_SETS)
		return false;
	for (int i = 0; i < count; ++i)
	{
		mesh_set* set = new mesh_set;
		m_cached_meshes.push_back(set);
		if (!set->input_cached_data(in))
		{
			flush_cache();
			return false;
		}
	}
	sort_and_clean_meshes();
	return true;
}
} // namespace swf
