// render_handler_dazizido: frames, transforms, styles and the draw calls of the player on the video driver.
#include "render/render_handler_dazizido.h"

#include "render/MaterialRenderer_Swf.h"
#include "render/bitmap_info_ogl.h"

#include "base/log.h"
#include "display/point.h"

#include "CCommonGLDriver.h"
#include "CGLCallRecorder.h"
#include "IMaterialRenderer.h"
#include "IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swf
{
zaz::video::SMaterial render_handler_dazizido::s_material;

namespace
{
using zaz::core::vector2df;
using zaz::core::vector3df;
using zaz::scene::E_PRIMITIVE_TYPE;

const char* const s_blend_renderer_name = "MaterialRenderer_Swf";
//! The player's own material type: textured, vertex-coloured, alpha-blended.
const zaz::video::E_MATERIAL_TYPE s_movie_material_type = zaz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
const int s_initial_scratch = 256;
//! One line-strip draw addresses its vertices with 16-bit indices.
const int s_max_line_vertices = 65536;

//! The area, in frames, that all the strokes of a frame may paint before they are drawn thinner: the
//! outlines of a menu paint a small part of one.
const double s_stroke_paint_frames = 16.0;

//! The length of the part of segment ab inside the frame (Liang-Barsky clipping); 0 when a coordinate is
//! not finite.
double visible_length(const vector3df& a, const vector3df& b, const rect& frame)
{
	const double dx = double(b.X) - a.X;
	const double dy = double(b.Y) - a.Y;
	if (!std::isfinite(dx) || !std::isfinite(dy))
		return 0.0;
	const double towards[4] = {-dx, dx, -dy, dy};
	const double room[4] = {a.X - frame.m_x_min, frame.m_x_max - a.X, a.Y - frame.m_y_min, frame.m_y_max - a.Y};
	double enter = 0.0, leave = 1.0;
	for (int side = 0; side < 4; ++side)
	{
		if (towards[side] == 0.0)
		{
			if (room[side] < 0.0)
				return 0.0;
			continue;
		}
		const double t = room[side] / towards[side];
		if (towards[side] < 0.0)
			enter = std::max(enter, t);
		else
			leave = std::min(leave, t);
	}
	return leave > enter ? (leave - enter) * std::sqrt(dx * dx + dy * dy) : 0.0;
}

//! The engine texture a bitmap draws with: its own, or the one a host put into a bitmap of another renderer.
zaz::video::ITexture* texture_of(bitmap_info* bitmap)
{
	return bitmap != nullptr ? bitmap->get_texture() : nullptr;
}

//! Both wrap modes of the texture; the texture marks only what changed.
void set_wrap(zaz::video::ITexture* texture, zaz::video::E_TEXTURE_CLAMP wrap)
{
	if (texture == nullptr)
		return;
	texture->setWrapS(static_cast<zaz::u8>(wrap));
	texture->setWrapT(static_cast<zaz::u8>(wrap));
}

//! Moves a coordinate in twips to a whole pixel (20 twips): half a pixel is added, then the division
//! truncates toward zero. Coordinates beyond any screen are left as they are.
float snap_to_pixel(float twips)
{
	if (!(std::fabs(twips) < 1.0e9f))
		return twips;
	const int v = static_cast<int>(twips);
	return static_cast<float>((v + 10) / 20 * 20);
}

uint8_t to_byte(float unit)
{
	return static_cast<uint8_t>(std::min(std::max(unit, 0.0f), 1.0f) * 255.0f);
}
} // namespace

render_handler* create_render_handler_dazizido(void* video_driver)
{
	if (video_driver == nullptr)
		return nullptr;
	return new render_handler_dazizido(static_cast<zaz::video::IVideoDriver*>(video_driver));
}

render_handler_dazizido::render_handler_dazizido(zaz::video::IVideoDriver* driver) : m_driver(driver)
{
	m_driver->grab();
	ensure_scratch(s_initial_scratch);
	m_batcher.setDriver(m_driver);
	find_or_register_blend_renderer();
}

render_handler_dazizido::~render_handler_dazizido()
{
	if (m_blend_renderer != nullptr)
		m_blend_renderer->drop();
	s_material.setTexture(0, nullptr);
	m_driver->drop();
}

void render_handler_dazizido::find_or_register_blend_renderer()
{
	// The renderer stays registered for the driver's life: a later handler finds it by name.
	for (zaz::u32 i = 0; i < m_driver->getMaterialRendererCount(); ++i)
	{
		const char* name = m_driver->getMaterialRendererName(i);
		if (name != nullptr && strcmp(name, s_blend_renderer_name) == 0)
		{
			m_blend_renderer = m_driver->getMaterialRenderer(i);
			m_blend_renderer->grab();
			m_blend_material_type = static_cast<zaz::s32>(i);
			return;
		}
	}
	// Only the OpenGL ES driver can have it; elsewhere every blend mode is drawn as normal blending.
	zaz::video::CCommonGLDriver* gl_driver = dynamic_cast<zaz::video::CCommonGLDriver*>(m_driver);
	if (gl_driver == nullptr)
		return;
	MaterialRenderer_Swf* renderer = new MaterialRenderer_Swf(gl_driver);
	m_blend_material_type = m_driver->addMaterialRenderer(renderer, s_blend_renderer_name);
	m_blend_renderer = renderer;
}

// ---- bitmaps

bitmap_info* render_handler_dazizido::create_bitmap_info_empty()
{
	return new bitmap_info_ogl(m_driver);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_alpha(int width, int height, unsigned char* data)
{
	return bitmap_info_ogl::from_alpha(m_driver, width, height, data);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_rgb(image_rgb* image)
{
	return bitmap_info_ogl::from_rgb(m_driver, image);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_rgba(image_rgba* image)
{
	return bitmap_info_ogl::from_rgba(m_driver, image);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_texture(zaz::video::ITexture* texture)
{
	return bitmap_info_ogl::from_texture(m_driver, texture);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_native(int width, int height, membuf* data)
{
	return bitmap_info_ogl::from_native(m_driver, width, height, data);
}

bitmap_info* render_handler_dazizido::create_bitmap_info_target(int width, int height)
{
	return bitmap_info_ogl::as_target(m_driver, width, height);
}

// ---- frames

void render_handler_dazizido::begin_display(const rgba&, int viewport_x0, int viewport_y0, int viewport_width,
                                            int viewport_height, float x0, float x1, float y0, float y1)
{
	// The movie's projection carries the screen's turn itself: inside the driver's 2D pass it would be
	// turned a second time and the movie would land off the screen.
	if ((m_driver->getDriverType() & zaz::video::EDT_FAMILY_MASK) == zaz::video::EDT_OPENGL_FAMILY &&
	    static_cast<zaz::video::CCommonGLDriver*>(m_driver)->isDrawing2D())
		log_error("begin_display: the driver is in its 2D pass; movies are drawn in the 3D pass\n");

	m_display_frame.m_x_min = std::min(x0, x1);
	m_display_frame.m_x_max = std::max(x0, x1);
	m_display_frame.m_y_min = std::min(y0, y1);
	m_display_frame.m_y_max = std::max(y0, y1);
	m_stroke_paint_left = s_stroke_paint_frames * (m_display_frame.width() / 20.0) * (m_display_frame.height() / 20.0);

	m_saved_projection = m_driver->getTransform(zaz::video::ETS_PROJECTION);
	m_saved_view = m_driver->getTransform(zaz::video::ETS_VIEW);
	m_saved_world = m_driver->getTransform(zaz::video::ETS_WORLD);
	m_saved_batching = m_driver->getOption(zaz::video::EVDO_BATCHING);

	if (m_drawing_offscreen)
		ZAZ_GL(Viewport)(viewport_x0, viewport_y0, viewport_width, viewport_height);
	else
		m_driver->setViewPort(zaz::core::rect<zaz::s32>(viewport_x0, viewport_y0, viewport_x0 + viewport_width,
		                                                viewport_y0 + viewport_height));
	m_driver->setColorMask(true, true, true, true);
	m_batcher.beginFrame();
	m_driver->setOption(zaz::video::EVDO_BATCHING, false);
	// The colour buffer keeps what the game drew; the depth buffer is the masks' alone.
	m_driver->clearBuffers(zaz::video::EFB_DEPTH);
	reset_masks();

	s_material.setMaterialType(s_movie_material_type);
	for (zaz::video::E_MATERIAL_FLAG flag : {zaz::video::EMF_ZBUFFER, zaz::video::EMF_ZWRITE_ENABLE, zaz::video::EMF_LIGHTING,
	                                         zaz::video::EMF_FRONT_FACE_CULLING, zaz::video::EMF_BACK_FACE_CULLING})
		s_material.setFlag(flag, false);

	// Projection: y turns to point down the screen, and z' = z / 2 + 1/2. The screen's rotation is applied
	// first, in the movie's normalised frame (this = this x R: R acts before the flip); applied after the
	// flip the picture would be turned the other way.
	m_flash_projection.makeIdentity();
	m_flash_projection[5] = -1.0f;
	m_flash_projection[10] = 0.5f;
	m_flash_projection[14] = 0.5f;
	float turn = 0.0f;
	switch (m_drawing_offscreen ? zaz::video::EOO_0 : m_driver->getOrthoOrientation())
	{
	case zaz::video::EOO_90: turn = -90.0f; break;
	case zaz::video::EOO_180: turn = 180.0f; break;
	case zaz::video::EOO_270: turn = 90.0f; break;
	default: break;
	}
	if (turn != 0.0f)
	{
		zaz::core::matrix4 rotation;
		rotation.setRotationDegrees(vector3df(0.0f, 0.0f, turn));
		m_flash_projection *= rotation;
	}

	// View: the movie rectangle onto -1..1, z' = -z (a later mask, with a larger z, lies nearer).
	// Intended: wrong result: a movie rectangle without width or height shows nothing rather than dividing by zero.
	m_flash_view.makeIdentity();
	if (x1 != x0 && y1 != y0)
	{
		m_flash_view[0] = 2.0f / (x1 - x0);
		m_flash_view[12] = (x1 + x0) / (x0 - x1);
		m_flash_view[5] = 2.0f / (y1 - y0);
		m_flash_view[13] = (y1 + y0) / (y0 - y1);
	}
	else
		m_flash_view[0] = m_flash_view[5] = 0.0f;
	m_flash_view[10] = -1.0f;
	m_flash_world.makeIdentity();
	set_flash_transforms();
}

void render_handler_dazizido::set_flash_transforms()
{
	m_driver->setTransform(zaz::video::ETS_PROJECTION, m_flash_projection);
	m_driver->setTransform(zaz::video::ETS_VIEW, m_flash_view);
	m_driver->setTransform(zaz::video::ETS_WORLD, m_flash_world);
}

void render_handler_dazizido::end_display()
{
	m_batcher.flush();
	// A frame cut short inside a mask must not leave the game's drawing without colour writes.
	if (m_mask_level > 0)
	{
		reset_masks();
		s_material.setMaterialType(s_movie_material_type);
		s_material.setFlag(zaz::video::EMF_ZBUFFER, false);
		s_material.setFlag(zaz::video::EMF_ZWRITE_ENABLE, false);
		m_driver->setColorMask(true, true, true, true);
	}
	m_driver->setTransform(zaz::video::ETS_PROJECTION, m_saved_projection);
	m_driver->setTransform(zaz::video::ETS_VIEW, m_saved_view);
	m_driver->setTransform(zaz::video::ETS_WORLD, m_saved_world);
	m_driver->setOption(zaz::video::EVDO_BATCHING, m_saved_batching);
}

void render_handler_dazizido::end_display_callback()
{
	set_flash_transforms();
}

void render_handler_dazizido::set_blend_mode(blend_mode_id mode)
{
	// A mask being submitted is drawn into the depth buffer only: blending means nothing to it.
	if (s_material.MaterialType == zaz::video::EMT_SOLID)
		return;
	if (m_blend_material_type >= 0 && MaterialRenderer_Swf::draws(mode))
	{
		s_material.setMaterialType(static_cast<zaz::video::E_MATERIAL_TYPE>(m_blend_material_type));
		s_material.setMaterialTypeParam(0, static_cast<float>(mode));
	}
	else
		s_material.setMaterialType(s_movie_material_type);
}

void render_handler_dazizido::set_target(bitmap_info* target)
{
	m_batcher.flush();
	m_driver->setRenderTarget(texture_of(target), zaz::video::EFB_COLOR | zaz::video::EFB_DEPTH);
}

void render_handler_dazizido::clear_frame_buffer()
{
	// Through the driver, so that its record of the depth-write state stays true.
	const zaz::video::SColor clear_color = m_driver->getClearColor();
	m_driver->setClearColor(zaz::video::SColor(0, 0, 0, 0));
	m_driver->clearBuffers(zaz::video::EFB_COLOR | zaz::video::EFB_DEPTH);
	m_driver->setClearColor(clear_color);
}

void render_handler_dazizido::read_frame_buffer(int x, int y, int width, int height, unsigned char* out)
{
	if (out == nullptr || width <= 0 || height <= 0)
		return;
	m_batcher.flush();
	m_driver->flush();
	ZAZ_GL(ReadPixels)(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

bool render_handler_dazizido::begin_offscreen(int width, int height)
{
	if (m_drawing_offscreen)
		return m_offscreen.width() >= width && m_offscreen.height() >= height;
	m_batcher.flush();
	m_driver->flush();
	if (!m_offscreen.bind(width, height))
		return false;
	m_drawing_offscreen = true;
	return true;
}

void render_handler_dazizido::end_offscreen()
{
	if (!m_drawing_offscreen)
		return;
	m_batcher.flush();
	m_driver->flush();
	m_offscreen.unbind();
	m_drawing_offscreen = false;
	// The driver sets the screen's viewport again from its own record of it.
	m_driver->setViewPort(m_driver->getViewPort());
}

void render_handler_dazizido::set_buffer_capacity(buffer_mode mode, int vertex_count)
{
	m_batcher.setBufferCapacity(mode, vertex_count);
}

void render_handler_dazizido::set_context(player_context* context)
{
	m_context = context;
	m_batcher.setContext(context);
}

// Intended: wrong result: tested against the frame begin_display gave, not against (0, 0) to its width and height. The
// filter engine draws a character alone in a frame starting at its own bound, and a letterboxed root's frame
// starts left of or above (0, 0): tested from (0, 0), a filtered character off the origin would be culled
// from its own snapshot and vanish, and the letterbox's edge would lose what shows there.
bool render_handler_dazizido::is_visible(const rect& bound)
{
	return m_display_frame.bound_test(bound);
}

void render_handler_dazizido::reset()
{
	m_driver->setMaterial(zaz::video::SMaterial());
}

render_handler::orientation_mode render_handler_dazizido::get_orientation()
{
	return m_driver->getOrthoOrientation();
}

// ---- styles

void render_handler_dazizido::fill_style_disable(int fill_side)
{
	if (fill_side == 0 || fill_side == 1)
		m_fill[fill_side].m_mode = fill_style::DISABLED;
}

void render_handler_dazizido::fill_style_color(int fill_side, const rgba& color)
{
	if (fill_side != 0 && fill_side != 1)
		return;
	m_fill[fill_side].m_color = m_cxform.transform(color);
	m_fill[fill_side].m_mode = fill_style::COLOR;
}

void render_handler_dazizido::fill_style_bitmap(int fill_side, bitmap_info* bi, const matrix& m, bitmap_wrap_mode wm)
{
	if (fill_side != 0 && fill_side != 1)
		return;
	fill_style& style = m_fill[fill_side];
	style.m_bitmap = bi;
	style.m_mode = wm == WRAP_REPEAT ? fill_style::BITMAP_REPEAT : fill_style::BITMAP_CLAMP;
	style.m_bitmap_matrix = m;
	style.m_bitmap_cxform = m_cxform;
	style.m_bitmap_cxform.clamp();
	// Bitmaps are tinted by the multipliers alone: the additions do not reach bitmap fills.
	const cxform& cx = style.m_bitmap_cxform;
	style.m_color = rgba(to_byte(cx.m_[0][0]), to_byte(cx.m_[1][0]), to_byte(cx.m_[2][0]), to_byte(cx.m_[3][0]));
}

void render_handler_dazizido::line_style_color(const rgba& color)
{
	m_line.m_color = m_cxform.transform(color);
	m_line.m_mode = fill_style::COLOR;
}

void render_handler_dazizido::set_material_texture(zaz::video::ITexture* texture)
{
	s_material.setTexture(0, texture);
}

void render_handler_dazizido::apply_fill_style(const fill_style& style, int n)
{
	const rgba& c = style.m_color;
	std::fill(m_colors.begin(), m_colors.begin() + n, vertex_color{c.m_r, c.m_g, c.m_b, c.m_a});
	if (style.m_mode == fill_style::COLOR)
	{
		set_material_texture(nullptr);
		return;
	}
	if (style.m_mode != fill_style::BITMAP_REPEAT && style.m_mode != fill_style::BITMAP_CLAMP)
		return;
	if (style.m_bitmap != nullptr)
		style.m_bitmap->layout();
	if (s_material.AmbientColor != zaz::video::SColor(255, 255, 255, 255))
	{
		s_material.setAmbientColor(zaz::video::SColor(255, 255, 255, 255));
		s_material.checkIfDiffuseIsBatchable();
	}
	zaz::video::ITexture* texture = texture_of(style.m_bitmap);
	set_material_texture(texture);
	set_wrap(texture, style.m_mode == fill_style::BITMAP_REPEAT ? zaz::video::ETC_REPEAT : zaz::video::ETC_CLAMP_TO_EDGE);
	// Intended: wrong result: a bitmap of no size has no texel to map to: its coordinates stay 0 rather than dividing by 0.
	const int w = style.m_bitmap != nullptr ? style.m_bitmap->get_width() : 0;
	const int h = style.m_bitmap != nullptr ? style.m_bitmap->get_height() : 0;
	const float inv_w = w > 0 ? 1.0f / w : 0.0f;
	const float inv_h = h > 0 ? 1.0f / h : 0.0f;
	const matrix& m = style.m_bitmap_matrix;
	for (int i = 0; i < n; ++i)
	{
		const float x = m_positions[i].X, y = m_positions[i].Y;
		m_tex_coords[i].X = (m.m_[0][0] * x + m.m_[0][1] * y + m.m_[0][2]) * inv_w;
		m_tex_coords[i].Y = (m.m_[1][0] * x + m.m_[1][1] * y + m.m_[1][2]) * inv_h;
	}
}

// ---- drawing

void render_handler_dazizido::ensure_scratch(int vertex_count)
{
	if (vertex_count <= static_cast<int>(m_positions.size()))
		return;
	m_positions.resize(vertex_count, vector3df(0.0f, 0.0f, 0.0f));
	m_tex_coords.resize(vertex_count, vector2df(0.0f, 0.0f));
	m_colors.resize(vertex_count, vertex_color{255, 255, 255, 255});
	m_indices.resize(vertex_count, 0);
}

void render_handler_dazizido::transform_positions(int n)
{
	const matrix& m = m_matrix;
	for (int i = 0; i < n; ++i)
	{
		const float x = m_positions[i].X, y = m_positions[i].Y;
		m_positions[i].X = m.m_[0][0] * x + m.m_[0][1] * y + m.m_[0][2];
		m_positions[i].Y = m.m_[1][0] * x + m.m_[1][1] * y + m.m_[1][2];
	}
}

zaz::video::S3DVertexComponentArrays render_handler_dazizido::scratch_arrays(bool textured)
{
	using zaz::video::S3DVertexComponentArrays;
	S3DVertexComponentArrays arrays;
	arrays.PositionType = S3DVertexComponentArrays::ECT_FLOAT;
	arrays.Position = m_positions.data();
	arrays.PositionStride = sizeof(vector3df);
	arrays.TexCoord[0].Type = S3DVertexComponentArrays::ECT_FLOAT;
	arrays.TexCoord[0].Coord = textured ? m_tex_coords.data() : nullptr;
	arrays.TexCoord[0].Stride = sizeof(vector2df);
	arrays.Color0Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
	arrays.Color0 = reinterpret_cast<zaz::video::SColor*>(m_colors.data());
	arrays.Color0Stride = sizeof(vertex_color);
	return arrays;
}

void render_handler_dazizido::draw_mesh_strip(const void* coords, int vertex_count)
{
	draw_mesh_primitive(zaz::scene::EPT_TRIANGLE_STRIP, coords, vertex_count);
}

void render_handler_dazizido::draw_triangle_list(const void* coords, int vertex_count)
{
	draw_mesh_primitive(zaz::scene::EPT_TRIANGLES, coords, vertex_count);
}

void render_handler_dazizido::draw_mesh_primitive(E_PRIMITIVE_TYPE type, const void* coords, int n)
{
	// Fewer than three vertices make no triangle.
	if (coords == nullptr || n < 3)
		return;
	ensure_scratch(n + 2);
	const float* xy = static_cast<const float*>(coords);
	for (int i = 0; i < n; ++i)
		m_positions[i] = vector3df(xy[2 * i], xy[2 * i + 1], m_mask_depth);
	apply_fill_style(m_fill[0], n);
	m_batcher.setMaterial(s_material);
	transform_positions(n);
	if (process_mask_intersection(m_positions.data(), n, type))
		return;
	m_batcher.queueBuffer(scratch_arrays(true), n, type);
}

void render_handler_dazizido::draw_line_strip(const void* coords, int vertex_count)
{
	// A strip of fewer than two vertices has no segment.
	if (coords == nullptr || vertex_count < 2)
		return;
	// A nested mask is what its triangles share with the enclosing mask. Lines cannot be intersected, and
	// drawn as they are they would let the nested level through outside the enclosing one.
	// Intended: wrong result: a nested mask's lines are left out, as written unclipped they would show content outside the enclosing mask.
	if (m_mask_level > 1 && s_material.MaterialType == zaz::video::EMT_SOLID)
		return;
	m_batcher.flush();
	ensure_scratch(vertex_count);
	const float* xy = static_cast<const float*>(coords);
	const rgba& c = m_line.m_color;
	for (int i = 0; i < vertex_count; ++i)
	{
		m_positions[i] = vector3df(xy[2 * i], xy[2 * i + 1], m_mask_depth);
		m_colors[i] = vertex_color{c.m_r, c.m_g, c.m_b, c.m_a};
	}
	transform_positions(vertex_count);
	const float thickness =
	    std::max(1.0f, 0.025f * m_line_width * (std::fabs(m_matrix.get_x_scale()) + std::fabs(m_matrix.get_y_scale())));
	s_material.setThickness(visible_thickness(thickness, vertex_count));
	set_material_texture(nullptr);
	m_driver->setMaterial(s_material);
	// 16-bit indices address one piece at a time; consecutive pieces share their end vertex.
	for (int first = 0; first + 1 < vertex_count; first += s_max_line_vertices - 1)
		draw_line_piece(first, std::min(s_max_line_vertices, vertex_count - first));
}

// Intended: unsafe input: a line is no wider than the frame's diagonal, which it then covers, and the strips of a frame
// paint at most s_stroke_paint_frames times its area before they are drawn thinner, down to a pixel: a line
// 1e30 twips wide over a strip of 300,000 vertices painted the frame once per segment, for 96 s.
float render_handler_dazizido::visible_thickness(float thickness, int vertex_count)
{
	// In pixels of 20 twips, as the thickness counts them.
	const double width = m_display_frame.width() / 20.0;
	const double height = m_display_frame.height() / 20.0;
	double bounded = std::min(double(thickness), std::sqrt(width * width + height * height));
	double length = 0.0;
	for (int i = 0; i + 1 < vertex_count; ++i)
		length += visible_length(m_positions[i], m_positions[i + 1], m_display_frame) / 20.0;
	if (length > 0.0)
		bounded = std::min(bounded, m_stroke_paint_left / length);
	bounded = std::max(1.0, bounded);
	m_stroke_paint_left = std::max(0.0, m_stroke_paint_left - bounded * length);
	return float(bounded);
}

void render_handler_dazizido::draw_line_piece(int first, int n)
{
	for (int i = 0; i < n; ++i)
		m_indices[i] = static_cast<uint16_t>(i);
	zaz::video::S3DVertexComponentArrays arrays = scratch_arrays(false);
	arrays.Position += first;
	arrays.Color0 += first;
	m_driver->drawVertexPrimitiveList(&arrays, m_indices.data(), 0, static_cast<zaz::u32>(n),
	                                  static_cast<zaz::u32>(n - 1), zaz::video::EVT_COMPONENT_ARRAYS,
	                                  zaz::scene::EPT_LINE_STRIP, zaz::video::EIT_16BIT, nullptr);
}

void render_handler_dazizido::draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv,
                                          const rgba& color)
{
	if (color.m_a == 0 || bitmap == nullptr)
		return;
	bitmap->layout();
	point corners[4];
	m.transform(&corners[0], point(coords.m_x_min, coords.m_y_min));
	m.transform(&corners[1], point(coords.m_x_max, coords.m_y_min));
	m.transform(&corners[2], point(coords.m_x_min, coords.m_y_max));
	// The fourth corner completes the parallelogram.
	corners[3] = point(corners[2].m_x + corners[1].m_x - corners[0].m_x, corners[2].m_y + corners[1].m_y - corners[0].m_y);

	zaz::video::ITexture* texture = texture_of(bitmap);
	set_material_texture(texture);
	set_wrap(texture, zaz::video::ETC_CLAMP);
	m_batcher.setMaterial(s_material);

	const vector2df uvs[4] = {{uv.m_x_min, uv.m_y_min}, {uv.m_x_max, uv.m_y_min}, {uv.m_x_min, uv.m_y_max},
	                          {uv.m_x_max, uv.m_y_max}};
	for (int i = 0; i < 4; ++i)
	{
		m_positions[i] = vector3df(snap_to_pixel(corners[i].m_x), snap_to_pixel(corners[i].m_y), m_mask_depth);
		m_tex_coords[i] = uvs[i];
		m_colors[i] = vertex_color{color.m_r, color.m_g, color.m_b, color.m_a};
	}
	if (process_mask_intersection(m_positions.data(), 4, zaz::scene::EPT_TRIANGLE_STRIP))
		return;
	m_batcher.queueBuffer(scratch_arrays(true), 4, zaz::scene::EPT_TRIANGLE_STRIP);
}
} // namespace swf
