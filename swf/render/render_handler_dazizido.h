// render_handler_dazizido: the player's renderer on the engine's video driver.
#ifndef SWF_RENDER_RENDER_HANDLER_DAZIZIDO_H
#define SWF_RENDER_RENDER_HANDLER_DAZIZIDO_H

#include "display/cxform.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "display/rgba.h"
#include "render/BufferedRenderer.h"
#include "render/offscreen_buffer.h"

#include "SMaterial.h"
#include "matrix4.h"
#include "vector2d.h"
#include "vector3d.h"

#include <cstdint>
#include <vector>

namespace zaz
{
namespace video
{
class IMaterialRenderer;
class IVideoDriver;
} // namespace video
} // namespace zaz

namespace swf
{
//! The installed renderer of the player (its only one), taking one reference to the driver
//! (a zaz::video::IVideoDriver). The caller owns the result.
render_handler* create_render_handler_dazizido(void* video_driver);

//! The movie's rectangle becomes an orthographic view on the driver's transforms; vertices are transformed
//! by the shape matrix on the CPU and coloured through the colour transform, so that consecutive shapes
//! share batches (BufferedRenderer) through one shared material. Multiply, screen and overlay blending go
//! to MaterialRenderer_Swf. Masks live in the depth buffer alone: every vertex carries the current mask
//! depth as z, a mask is written there with colour writes off, and masked content is drawn at the same
//! depth with an equality test; nested masks are intersected on the CPU.
class render_handler_dazizido : public render_handler
{
public:
	explicit render_handler_dazizido(zaz::video::IVideoDriver* driver);
	~render_handler_dazizido() override;

	// Bitmaps (bitmap_info_ogl): textures made on first use.
	bitmap_info* create_bitmap_info_empty() override;
	bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override;
	bitmap_info* create_bitmap_info_rgb(image_rgb* image) override;
	bitmap_info* create_bitmap_info_rgba(image_rgba* image) override;
	bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture) override;
	bitmap_info* create_bitmap_info_native(int width, int height, membuf* data) override;
	bitmap_info* create_bitmap_info_target(int width, int height) override;

	//! Only the depth buffer is cleared: the movie is drawn over what the game drew; the background colour
	//! is not used. The driver's transforms and batching option are saved for end_display.
	void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
	                   int viewport_height, float x0, float x1, float y0, float y1) override;
	//! Draws what is pending and gives the driver back its transforms and batching option exactly.
	void end_display() override;
	//! Multiply (3), screen (4) and overlay (13) blend; every other mode is normal alpha blending. Ignored
	//! while a mask is being submitted.
	void set_blend_mode(blend_mode_id mode) override;
	void set_target(bitmap_info* target) override;
	void clear_frame_buffer() override;
	//! RGBA bytes, rows bottom-up as OpenGL gives them.
	void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) override;
	//! A frame buffer object of the handler's own (offscreen_buffer), made on first use.
	bool begin_offscreen(int width, int height) override;
	void end_offscreen() override;
	void set_wire_frame(bool on) override { m_batcher.setWireFrame(on); }
	void set_buffer_capacity(buffer_mode mode, int vertex_count) override;
	void set_context(player_context* context) override;

	void set_matrix(const matrix& m) override { m_matrix = m; }
	void set_cxform(const cxform& cx) override { m_cxform = cx; }
	void draw_mesh_strip(const void* coords, int vertex_count) override;
	void draw_triangle_list(const void* coords, int vertex_count) override;
	//! Drawn at once, never batched: the line thickness is a material setting.
	void draw_line_strip(const void* coords, int vertex_count) override;
	void fill_style_disable(int fill_side) override;
	void fill_style_color(int fill_side, const rgba& color) override;
	void fill_style_bitmap(int fill_side, bitmap_info* bi, const matrix& m, bitmap_wrap_mode wm) override;
	void line_style_disable() override { m_line.m_mode = fill_style::DISABLED; }
	void line_style_color(const rgba& color) override;
	void line_style_width(float width) override { m_line_width = width; }
	//! The bitmap's corners snap to whole pixels; nothing is drawn for a colour of alpha 0.
	void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv,
	                 const rgba& color) override;

	void begin_submit_mask() override;
	void end_submit_mask() override;
	void disable_mask() override;

	void flush() override { m_batcher.flush(); }
	//! Whether the bound overlaps the movie rectangle of the frame (borders touching count).
	bool is_visible(const rect& bound) override;
	//! Puts a plain default material on the driver for the game's own drawing.
	void reset() override;
	orientation_mode get_orientation() override;
	void begin_display_callback() override { m_batcher.flush(); }
	//! A game callback may have drawn 3D with its own transforms: the movie's are set again.
	void end_display_callback() override;

	//! The material every draw of the player goes through.
	static zaz::video::SMaterial& material() { return s_material; }
	//! The engine material type of MaterialRenderer_Swf; -1 on a driver that cannot have it.
	zaz::s32 blend_material_type() const { return m_blend_material_type; }
	int mask_level() const { return m_mask_level; }
	float mask_depth() const { return m_mask_depth; }

	//! The mask depth grows by this at each mask; past mask_depth_limit the depth buffer is cleared and the
	//! depths start again, so masks never leave the depth range (which ends at z = 3).
	static constexpr float mask_depth_step = 0.001f;
	static constexpr float mask_depth_limit = 2.0f;

private:
	//! A fill or line style: how the vertices of the following draw calls are coloured and textured.
	struct fill_style
	{
		enum mode
		{
			DISABLED = 0,
			COLOR = 1,
			BITMAP_REPEAT = 2,
			BITMAP_CLAMP = 3
		};
		int m_mode = DISABLED;
		rgba m_color = rgba(255, 255, 255, 255);
		bitmap_info* m_bitmap = nullptr;
		matrix m_bitmap_matrix;
		cxform m_bitmap_cxform;
	};
	struct vertex_color
	{
		uint8_t r, g, b, a;
	};

	void find_or_register_blend_renderer();
	void set_flash_transforms();
	void draw_mesh_primitive(zaz::scene::E_PRIMITIVE_TYPE type, const void* coords, int n);
	//! The thickness a line strip of the scratch positions is drawn with: bounded by what the frame shows,
	//! and by what the frame's strokes may still paint, which it takes its share of.
	float visible_thickness(float thickness, int vertex_count);
	void draw_line_piece(int first, int n);
	void ensure_scratch(int vertex_count);
	void apply_fill_style(const fill_style& style, int n);
	void set_material_texture(zaz::video::ITexture* texture);
	void transform_positions(int n);
	zaz::video::S3DVertexComponentArrays scratch_arrays(bool textured);

	// Masks (render_handler_dazizido_masks.cpp).
	void reset_masks();
	void set_mask_submission_state();
	void set_masked_drawing_state();
	//! Records or intersects the triangles of a primitive drawn while a mask is submitted; true when the
	//! primitive was taken for a nested mask and must not be drawn.
	bool process_mask_intersection(const zaz::core::vector3df* vertices, int count,
	                               zaz::scene::E_PRIMITIVE_TYPE type);
	void collect_triangles(const zaz::core::vector3df* vertices, int count, zaz::scene::E_PRIMITIVE_TYPE type);
	void intersect_with_enclosing_level();
	//! Writes the current level's triangles at the current depth.
	void render_mask_intersection();
	void restart_mask_depths();

	static zaz::video::SMaterial s_material;

	player_context* m_context = nullptr;
	zaz::video::IVideoDriver* m_driver;
	zaz::core::matrix4 m_saved_projection, m_saved_view, m_saved_world;
	zaz::core::matrix4 m_flash_projection, m_flash_view, m_flash_world;
	BufferedRenderer m_batcher;
	zaz::video::IMaterialRenderer* m_blend_renderer = nullptr;
	zaz::s32 m_blend_material_type = -1;
	bool m_saved_batching = false;
	offscreen_buffer m_offscreen;
	bool m_drawing_offscreen = false;
	//! The movie rectangle of the frame (twips), for is_visible.
	rect m_display_frame;
	matrix m_matrix;
	cxform m_cxform;

	int m_mask_level = 0;
	float m_mask_depth = 0.0f;
	//! Entry k: the triangles (three points each, after the shape matrix) of mask level k + 1.
	std::vector<std::vector<zaz::core::vector2df>> m_mask_polygons;
	std::vector<zaz::core::vector2df> m_mask_triangles;

	// Scratch vertices reused by every draw call; they only grow.
	std::vector<zaz::core::vector3df> m_positions;
	std::vector<zaz::core::vector2df> m_tex_coords;
	std::vector<vertex_color> m_colors;
	std::vector<uint16_t> m_indices;

	fill_style m_fill[2];
	fill_style m_line;
	float m_line_width = 0.0f;
	//! What the frame's strokes may still paint, in square pixels (visible_thickness).
	double m_stroke_paint_left = 0.0;
};
} // namespace swf

#endif
