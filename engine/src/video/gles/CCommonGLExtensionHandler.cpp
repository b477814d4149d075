// The OpenGL ES extension handler: version text, the table of known extensions, limits and feature answers.
#include "CCommonGLExtensionHandler.h"

#include "CGLCallRecorder.h"
#include "fast_atof.h"
#include "osPrinter.h"

#include <cmath>
#include <cstring>

namespace zaz
{
namespace video
{
// An entry's position in this table is its extension bit: findExtension returns the index, and
// setExtension and hasExtension take it. The EOFB_ constants must therefore keep the same order,
// and an insertion in the middle shifts the meaning of every later bit. The array has a fixed
// size, so too many names fail to compile, but too few leave null pointers at the end, which
// strlen in findExtension would then read.
const c8* const OpenGLFeatureStrings[OPENGL_FEATURE_COUNT] = {
	"GL_3DFX_multisample", "GL_3DFX_tbuffer", "GL_3DFX_texture_compression_FXT1", "GL_APPLE_client_storage",
	"GL_APPLE_element_array", "GL_APPLE_fence", "GL_APPLE_flush_buffer_range", "GL_APPLE_specular_vector",
	"GL_APPLE_transform_hint", "GL_APPLE_vertex_array_object", "GL_APPLE_vertex_array_range", "GL_APPLE_ycbcr_422",
	"GL_ARB_color_buffer_float", "GL_ARB_depth_buffer_float", "GL_ARB_depth_texture", "GL_ARB_draw_buffers",
	"GL_ARB_draw_instanced", "GL_ARB_fragment_program", "GL_ARB_fragment_program_shadow", "GL_ARB_fragment_shader",
	"GL_ARB_framebuffer_object", "GL_ARB_framebuffer_sRGB", "GL_ARB_geometry_shader4", "GL_ARB_half_float_pixel",
	"GL_ARB_half_float_vertex", "GL_ARB_imaging", "GL_ARB_instanced_arrays", "GL_ARB_map_buffer_range",
	"GL_ARB_matrix_palette", "GL_ARB_multisample", "GL_ARB_multitexture", "GL_ARB_occlusion_query",
	"GL_ARB_pixel_buffer_object", "GL_ARB_point_parameters", "GL_ARB_point_sprite", "GL_ARB_shader_objects",
	"GL_ARB_shading_language_100", "GL_ARB_shadow", "GL_ARB_shadow_ambient", "GL_ARB_texture_border_clamp",
	"GL_ARB_texture_buffer_object", "GL_ARB_texture_compression", "GL_ARB_texture_compression_rgtc",
	"GL_ARB_texture_cube_map", "GL_ARB_texture_env_add", "GL_ARB_texture_env_combine", "GL_ARB_texture_env_crossbar",
	"GL_ARB_texture_env_dot3", "GL_ARB_texture_float", "GL_ARB_texture_mirrored_repeat",
	"GL_ARB_texture_non_power_of_two", "GL_ARB_texture_rectangle", "GL_ARB_texture_rg", "GL_ARB_transpose_matrix",
	"GL_ARB_vertex_array_object", "GL_ARB_vertex_blend", "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
	"GL_ARB_vertex_shader", "GL_ARB_window_pos", "GL_ATI_draw_buffers", "GL_ATI_element_array",
	"GL_ATI_envmap_bumpmap", "GL_ATI_fragment_shader", "GL_ATI_map_object_buffer", "GL_ATI_pixel_format_float",
	"GL_ATI_pn_triangles", "GL_ATI_separate_stencil", "GL_ATI_text_fragment_shader", "GL_ATI_texture_env_combine3",
	"GL_ATI_texture_float", "GL_ATI_texture_mirror_once", "GL_ATI_vertex_array_object",
	"GL_ATI_vertex_attrib_array_object", "GL_ATI_vertex_streams", "GL_EXT_422_pixels", "GL_EXT_abgr", "GL_EXT_bgra",
	"GL_EXT_bindable_uniform", "GL_EXT_blend_color", "GL_EXT_blend_equation_separate", "GL_EXT_blend_func_separate",
	"GL_EXT_blend_logic_op", "GL_EXT_blend_minmax", "GL_EXT_blend_subtract", "GL_EXT_clip_volume_hint",
	"GL_EXT_cmyka", "GL_EXT_color_subtable", "GL_EXT_compiled_vertex_array", "GL_EXT_convolution",
	"GL_EXT_coordinate_frame", "GL_EXT_copy_texture", "GL_EXT_cull_vertex", "GL_EXT_depth_bounds_test",
	"GL_EXT_draw_buffers2", "GL_EXT_draw_instanced", "GL_EXT_draw_range_elements", "GL_EXT_fog_coord",
	"GL_EXT_framebuffer_blit", "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_object",
	"GL_EXT_framebuffer_sRGB", "GL_EXT_geometry_shader4", "GL_EXT_gpu_program_parameters", "GL_EXT_gpu_shader4",
	"GL_EXT_histogram", "GL_EXT_index_array_formats", "GL_EXT_index_func", "GL_EXT_index_material",
	"GL_EXT_index_texture", "GL_EXT_light_texture", "GL_EXT_misc_attribute", "GL_EXT_multi_draw_arrays",
	"GL_EXT_multisample", "GL_EXT_packed_depth_stencil", "GL_EXT_packed_float", "GL_EXT_packed_pixels",
	"GL_EXT_paletted_texture", "GL_EXT_pixel_buffer_object", "GL_EXT_pixel_transform",
	"GL_EXT_pixel_transform_color_table", "GL_EXT_point_parameters", "GL_EXT_polygon_offset", "GL_EXT_rescale_normal",
	"GL_EXT_secondary_color", "GL_EXT_separate_specular_color", "GL_EXT_shadow_funcs",
	"GL_EXT_shared_texture_palette", "GL_EXT_stencil_clear_tag", "GL_EXT_stencil_two_side", "GL_EXT_stencil_wrap",
	"GL_EXT_subtexture", "GL_EXT_texture", "GL_EXT_texture3D", "GL_EXT_texture_array", "GL_EXT_texture_buffer_object",
	"GL_EXT_texture_compression_latc", "GL_EXT_texture_compression_rgtc", "GL_EXT_texture_compression_s3tc",
	"GL_EXT_texture_cube_map", "GL_EXT_texture_env_add", "GL_EXT_texture_env_combine", "GL_EXT_texture_env_dot3",
	"GL_EXT_texture_filter_anisotropic", "GL_EXT_texture_integer", "GL_EXT_texture_lod_bias",
	"GL_EXT_texture_mirror_clamp", "GL_EXT_texture_object", "GL_EXT_texture_perturb_normal",
	"GL_EXT_texture_shared_exponent", "GL_EXT_texture_sRGB", "GL_EXT_timer_query", "GL_EXT_transform_feedback",
	"GL_EXT_vertex_array", "GL_EXT_vertex_shader", "GL_EXT_vertex_weighting", "GL_FfdMaskSGIX",
	"GL_GREMEDY_frame_terminator", "GL_GREMEDY_string_marker", "GL_HP_convolution_border_modes",
	"GL_HP_image_transform", "GL_HP_occlusion_test", "GL_HP_texture_lighting", "GL_IBM_cull_vertex",
	"GL_IBM_multimode_draw_arrays", "GL_IBM_rasterpos_clip", "GL_IBM_texture_mirrored_repeat",
	"GL_IBM_vertex_array_lists", "GL_INGR_blend_func_separate", "GL_INGR_color_clamp", "GL_INGR_interlace_read",
	"GL_INGR_palette_buffer", "GL_INTEL_parallel_arrays", "GL_INTEL_texture_scissor", "GL_MESA_pack_invert",
	"GL_MESA_resize_buffers", "GL_MESA_window_pos", "GL_MESAX_texture_stack", "GL_MESA_ycbcr_texture",
	"GL_NV_blend_square", "GL_NV_conditional_render", "GL_NV_copy_depth_to_color", "GL_NV_depth_buffer_float",
	"GL_NV_depth_clamp", "GL_NV_evaluators", "GL_NV_fence", "GL_NV_float_buffer", "GL_NV_fog_distance",
	"GL_NV_fragment_program", "GL_NV_fragment_program2", "GL_NV_fragment_program4", "GL_NV_fragment_program_option",
	"GL_NV_framebuffer_multisample_coverage", "GL_NV_geometry_program4", "GL_NV_geometry_shader4",
	"GL_NV_gpu_program4", "GL_NV_half_float", "GL_NV_light_max_exponent", "GL_NV_multisample_filter_hint",
	"GL_NV_occlusion_query", "GL_NV_packed_depth_stencil", "GL_NV_parameter_buffer_object", "GL_NV_pixel_data_range",
	"GL_NV_point_sprite", "GL_NV_present_video", "GL_NV_primitive_restart", "GL_NV_register_combiners",
	"GL_NV_register_combiners2", "GL_NV_texgen_emboss", "GL_NV_texgen_reflection", "GL_NV_texture_compression_vtc",
	"GL_NV_texture_env_combine4", "GL_NV_texture_expand_normal", "GL_NV_texture_rectangle", "GL_NV_texture_shader",
	"GL_NV_texture_shader2", "GL_NV_texture_shader3", "GL_NV_transform_feedback", "GL_NV_vertex_array_range",
	"GL_NV_vertex_array_range2", "GL_NV_vertex_program", "GL_NV_vertex_program1_1", "GL_NV_vertex_program2",
	"GL_NV_vertex_program2_option", "GL_NV_vertex_program3", "GL_NV_vertex_program4", "GL_OES_read_format",
	"GL_OML_interlace", "GL_OML_resample", "GL_OML_subsample", "GL_PGI_misc_hints", "GL_PGI_vertex_hints",
	"GL_REND_screen_coordinates", "GL_S3_s3tc", "GL_SGI_color_matrix", "GL_SGI_color_table",
	"GL_SGI_depth_pass_instrument", "GL_SGIS_detail_texture", "GL_SGIS_fog_function", "GL_SGIS_generate_mipmap",
	"GL_SGIS_multisample", "GL_SGIS_pixel_texture", "GL_SGIS_point_line_texgen", "GL_SGIS_point_parameters",
	"GL_SGIS_sharpen_texture", "GL_SGIS_texture4D", "GL_SGIS_texture_border_clamp", "GL_SGIS_texture_color_mask",
	"GL_SGIS_texture_edge_clamp", "GL_SGIS_texture_filter4", "GL_SGIS_texture_lod", "GL_SGIS_texture_select",
	"GL_SGI_texture_color_table", "GL_SGIX_async", "GL_SGIX_async_histogram", "GL_SGIX_async_pixel",
	"GL_SGIX_blend_alpha_minmax", "GL_SGIX_calligraphic_fragment", "GL_SGIX_clipmap", "GL_SGIX_convolution_accuracy",
	"GL_SGIX_depth_pass_instrument", "GL_SGIX_depth_texture", "GL_SGIX_flush_raster", "GL_SGIX_fog_offset",
	"GL_SGIX_fog_scale", "GL_SGIX_fragment_lighting", "GL_SGIX_framezoom", "GL_SGIX_igloo_interface",
	"GL_SGIX_impact_pixel_texture", "GL_SGIX_instruments", "GL_SGIX_interlace", "GL_SGIX_ir_instrument1",
	"GL_SGIX_list_priority", "GL_SGIX_pixel_texture", "GL_SGIX_pixel_tiles", "GL_SGIX_polynomial_ffd",
	"GL_SGIX_reference_plane", "GL_SGIX_resample", "GL_SGIX_scalebias_hint", "GL_SGIX_shadow",
	"GL_SGIX_shadow_ambient", "GL_SGIX_sprite", "GL_SGIX_subsample", "GL_SGIX_tag_sample_buffer",
	"GL_SGIX_texture_add_env", "GL_SGIX_texture_coordinate_clamp", "GL_SGIX_texture_lod_bias",
	"GL_SGIX_texture_multi_buffer", "GL_SGIX_texture_scale_bias", "GL_SGIX_texture_select", "GL_SGIX_vertex_preclip",
	"GL_SGIX_ycrcb", "GL_SGIX_ycrcba", "GL_SGIX_ycrcb_subsample", "GL_SUN_convolution_border_modes",
	"GL_SUN_global_alpha", "GL_SUN_mesh_array", "GL_SUN_slice_accum", "GL_SUN_triangle_list", "GL_SUN_vertex",
	"GL_SUNX_constant_data", "GL_WIN_phong_shading", "GL_WIN_specular_fog", "GL_OES_blend_equation_separate",
	"GL_OES_blend_func_separate", "GL_OES_blend_subtract", "GL_OES_byte_coordinates",
	"GL_OES_compressed_ETC1_RGB8_texture", "GL_OES_compressed_paletted_texture", "GL_OES_draw_texture",
	"GL_OES_extended_matrix_palette", "GL_OES_fixed_point", "GL_OES_framebuffer_object", "GL_OES_matrix_get",
	"GL_OES_matrix_palette", "GL_OES_point_size_array", "GL_OES_point_sprite", "GL_OES_query_matrix",
	"GL_OES_single_precision", "GL_OES_stencil_wrap", "GL_OES_texture_cube_map", "GL_OES_texture_env_crossbar",
	"GL_OES_texture_mirrored_repeat", "GL_OES_EGL_image", "GL_OES_depth24", "GL_OES_depth32",
	"GL_OES_element_index_uint", "GL_OES_fbo_render_mipmap", "GL_OES_fragment_precision_high", "GL_OES_mapbuffer",
	"GL_OES_rgb8_rgba8", "GL_OES_stencil1", "GL_OES_stencil4", "GL_OES_stencil8", "GL_OES_texture_3D",
	"GL_OES_texture_float_linear ", "GL_OES_texture_half_float_linear", "GL_OES_texture_float ",
	"GL_OES_texture_half_float", "GL_OES_texture_npot", "GL_OES_vertex_half_float", "GL_AMD_compressed_3DC_texture",
	"GL_AMD_compressed_ATC_texture", "GL_EXT_texture_type_2_10_10_10_REV", "GL_OES_depth_texture",
	"GL_OES_packed_depth_stencil", "GL_OES_standard_derivatives", "GL_OES_vertex_type_10_10_10_2",
	"GL_OES_get_program_binary", "GL_AMD_program_binary_Z400", "GL_EXT_texture_compression_dxt1",
	"GL_AMD_performance_monitor", "GL_EXT_texture_format_BGRA8888", "GL_IMG_read_format",
	"GL_IMG_texture_compression_pvrtc", "GL_QCOM_driver_control", "GL_QCOM_performance_monitor_global_mode",
};

namespace
{
//! Texture units the driver uses at most.
const u32 MaxUsedTextureUnits = 4;

//! Stands for an extension bit where every OpenGL ES 1.1 implementation offers the feature.
const u32 EveryImplementation = ~0u;

//! A feature the handler answers true for: offered when either extension bit is set. Features not listed
//! are never offered.
struct SFeatureSource
{
	// The key that queryFeature looks for. The search stops at the first row that matches, so a
	// second row for the same feature would have no effect.
	E_VIDEO_DRIVER_FEATURE Feature;
	// An index into OpenGLFeatureStrings, or EveryImplementation when no extension has to be asked
	// for.
	u32 Extension;
	// The alternative name for the same ability, such as the OES spelling beside the ARB or EXT
	// one. Either bit alone is enough.
	u32 OtherExtension;
};

// To offer another feature, add a row here; queryFeature needs no change. A row that depends on
// one extension only can repeat its bit in both columns. It must not put EveryImplementation in
// the second column, as that would make the answer true everywhere.
const SFeatureSource FeatureSources[] = {
	{EVDF_RENDER_TO_TARGET, EveryImplementation, EveryImplementation},
	{EVDF_MULTITEXTURE, EveryImplementation, EveryImplementation},
	{EVDF_BILINEAR_FILTER, EveryImplementation, EveryImplementation},
	{EVDF_MIP_MAP, EveryImplementation, EveryImplementation},
	{EVDF_MIP_MAP_AUTO_UPDATE, EveryImplementation, EveryImplementation},
	{EVDF_VERTEX_BUFFER_OBJECT, EveryImplementation, EveryImplementation},
	{EVDF_TEXTURE_NPOT, EOFB_ARB_texture_non_power_of_two, EOFB_OES_texture_npot},
	{EVDF_FRAMEBUFFER_OBJECT, EOFB_EXT_framebuffer_object, EOFB_OES_framebuffer_object},
};

//! The bit of the table entry spelt exactly as the length characters at name, or OPENGL_FEATURE_COUNT (no
//! entry is empty, so an empty name finds none).
u32 findExtension(const c8* name, size_t length)
{
	// name points into the middle of the full extension text and does not end after length
	// characters, hence the bounded compare. The length test comes first and keeps prefixes apart:
	// "GL_EXT_texture" has 14 characters and must not match "GL_EXT_texture3D", which has 16.
	for (u32 i = 0; i < OPENGL_FEATURE_COUNT; ++i)
		if (strlen(OpenGLFeatureStrings[i]) == length && !strncmp(OpenGLFeatureStrings[i], name, length))
			return i;
	// The count is one past the last valid bit, so callers must check for it before using the
	// result as an index.
	return OPENGL_FEATURE_COUNT;
}

u32 readInteger(GLenum name)
{
	// OpenGL writes nothing when it rejects a query, so the starting 0 becomes the answer for an
	// unknown name. Negative values also turn into 0, which keeps the cast to unsigned from
	// producing a huge limit.
	GLint value = 0;
	ZAZ_GL(GetIntegerv)(name, &value);
	return value > 0 ? static_cast<u32>(value) : 0;
}
} // namespace

// Turns the version text into major * 100 plus the first decimal, rounded up. From "OpenGL ES-CM
// 1.0" it cuts out "1.0" and returns 100. Text that is null, has no usable number or gives a value
// out of range returns 0, which initExtensions treats like any other version that is too low.
u32 CCommonGLExtensionHandler::parseVersion(const c8* versionText)
{
	if (!versionText)
		return 0;
	const c8* dot = strchr(versionText, '.');
	// A point at the very start has no digit before it, and dot - 1 would then lie in front of the
	// string.
	if (!dot || dot == versionText)
		return 0;
	// The number runs from the digit before the first '.' up to the next space.
	const c8* start = dot - 1;
	const c8* end = strchr(start, ' ');
	// Without a following space the number runs to the end of the text, so a version standing last
	// is read as well.
	const size_t length = end ? static_cast<size_t>(end - start) : strlen(start);
	c8 number[32];
	// One byte is needed for the terminator, so 31 characters are the longest number accepted.
	// Longer text is refused and not cut, since a cut number could read as a different version.
	if (length >= sizeof(number))
		return 0;
	memcpy(number, start, length);
	number[length] = 0;
	// The engine's own reader: an exponent only after the point and in lower case, whatever the locale.
	const f32 value = core::fast_atof(number);
	// Written as a negated comparison so that a value that is not a number is refused too. The
	// upper bound catches exponents: "1.5e9" would be far too large for the arithmetic below.
	if (!(value >= 0.f) || value > 1000.f)
		return 0;
	// For 2.0 the whole part is 2 and the fraction 0, which gives 200.
	const f32 whole = floorf(value);
	// In float "1.1" has a fraction slightly above 0.1, which makes 102: kept, the log below only asks > 100.
	return static_cast<u32>(whole) * 100 + static_cast<u32>(ceilf((value - whole) * 10.f));
}

// Splits the text at spaces and sets one bit for each name found in the table; names the table
// does not know are skipped. Bits from an earlier call are cleared first, so the result describes
// this text only, and null text leaves no extension set.
void CCommonGLExtensionHandler::parseExtensions(const c8* extensions)
{
	memset(Extensions, 0, sizeof(Extensions));
	if (!extensions)
		return;
	const c8* name = extensions;
	while (*name)
	{
		const c8* end = strchr(name, ' ');
		const size_t length = end ? static_cast<size_t>(end - name) : strlen(name);
		// Two spaces in a row give a name of length 0. It matches no entry, and the loop simply
		// moves on.
		const u32 bit = findExtension(name, length);
		if (bit < OPENGL_FEATURE_COUNT)
			setExtension(bit);
		// Each round moves past a name, a space or both, so the loop reaches the terminator. The
		// space is skipped only if there is one, because after the last name the pointer already
		// stands on the terminator and must not pass it.
		name += length;
		if (*name == ' ')
			++name;
	}
	// These two flags copy bits that the loop has just set, so they have to be taken after it.
	// readLimits relies on the anisotropic one.
	MultiSamplingExtension = hasExtension(EOFB_ARB_multisample);
	AnisotropicFilterExtension = hasExtension(EOFB_EXT_texture_filter_anisotropic);
}

// Needs a current OpenGL context, as all the values are queried from it. The order matters:
// readLimits asks which extensions are present, so parseExtensions has to run before it.
void CCommonGLExtensionHandler::initExtensions(bool stencilBuffer)
{
	Version = parseVersion(reinterpret_cast<const c8*>(ZAZ_GL(GetString)(GL_VERSION)));
	// Version 1.0 parses to 100 and gets the warning, while 1.1 comes out above 100. The outcome
	// is only logged: initialisation goes on either way, even with a version of 0.
	if (Version > 100)
		os::Printer::log("OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION);
	else
		os::Printer::log("OpenGL|ES driver version is not 1.1 or better.", ELL_WARNING);
	parseExtensions(reinterpret_cast<const c8*>(ZAZ_GL(GetString)(GL_EXTENSIONS)));
	StencilBuffer = stencilBuffer;
	readLimits();
}

void CCommonGLExtensionHandler::readLimits()
{
	const u32 units = readInteger(GL_MAX_TEXTURE_UNITS);
	// Keeps the count between 1 and MaxUsedTextureUnits: a failed query that returns 0 becomes 1,
	// 2 stays 2, and 8 becomes 4. The driver's setTexture and disableTextures use this value as
	// their stage limit.
	MaxTextureUnits = units < 1 ? 1 : (units > MaxUsedTextureUnits ? MaxUsedTextureUnits : units);
	// Not clamped, unlike the texture units. If the query yields 0, addDynamicLight accepts no
	// light.
	MaxLights = readInteger(GL_MAX_LIGHTS);
	MaxTextureSize = readInteger(GL_MAX_TEXTURE_SIZE);
	// The name belongs to the extension, and asking without it would raise an OpenGL error.
	// MaxAnisotropy then keeps the value it had.
	if (AnisotropicFilterExtension)
		ZAZ_GL(GetFloatv)(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &MaxAnisotropy);
	const bool matrixPalette = hasExtension(EOFB_OES_matrix_palette);
	// Both palette limits are asked for only with the extension present. A 0 therefore means
	// either no matrix palette or a failed query.
	MaxPaletteMatrices = matrixPalette ? readInteger(GL_MAX_PALETTE_MATRICES_OES) : 0;
	MaxVertexUnits = matrixPalette ? readInteger(GL_MAX_VERTEX_UNITS_OES) : 0;
}

bool CCommonGLExtensionHandler::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
	// EveryImplementation is no real bit number and lies far outside the table, so it has to be
	// tested before hasExtension, which the short-circuit ensures.
	auto offers = [this](u32 bit) { return bit == EveryImplementation || hasExtension(bit); };
	// For EVDF_TEXTURE_NPOT the answer is true if the driver listed
	// GL_ARB_texture_non_power_of_two or GL_OES_texture_npot. The extension bits must have been
	// filled by parseExtensions before; the rows marked EveryImplementation answer true
	// regardless.
	for (const SFeatureSource& source : FeatureSources)
		if (source.Feature == feature)
			return offers(source.Extension) || offers(source.OtherExtension);
	return false;
}

void CCommonGLExtensionHandler::dump() const
{
	// Walks the whole table and not just the bits that are set, so the log also shows which known
	// extensions are absent. Names the driver reports but the table lacks do not appear, because
	// parseExtensions keeps no trace of them.
	for (u32 i = 0; i < OPENGL_FEATURE_COUNT; ++i)
		os::Printer::log(OpenGLFeatureStrings[i], hasExtension(i) ? " true" : " false", ELL_INFORMATION);
}
} // namespace video
} // namespace zaz
