// zaz::video::ECOLOR_FORMAT: pixel layouts of images and textures.
#ifndef ZAZ_E_COLOR_FORMAT_H
#define ZAZ_E_COLOR_FORMAT_H

namespace zaz
{
namespace video
{
//! The first six are the layouts a software image holds; the compressed ones exist only as textures.
enum ECOLOR_FORMAT
{
	ECF_A1R5G5B5 = 0,
	ECF_R5G6B5,
	ECF_R8G8B8,
	ECF_A8R8G8B8,
	ECF_R8G8B8A8,
	ECF_A8,
	ECF_COMPRESSED_RGB_S3TC_DXT1,
	ECF_COMPRESSED_RGBA_S3TC_DXT1,
	ECF_COMPRESSED_RGBA_S3TC_DXT3,
	ECF_COMPRESSED_RGBA_S3TC_DXT5,
	ECF_UNKNOWN
};
} // namespace video
} // namespace zaz

#endif
