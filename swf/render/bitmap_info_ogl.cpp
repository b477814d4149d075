// bitmap_info_ogl: conversion of the player's pixels into engine images and their textures on first use.
#include "render/bitmap_info_ogl.h"

#include "IReadFile.h"
#include "IVideoDriver.h"
#include "base/image.h"
#include "base/membuf.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace swf
{
namespace
{
using zaz::video::E_TEXTURE_FILTER_TYPE;

//! The player's filter modes 0 to 5 are the engine's filter types of the same order.
const E_TEXTURE_FILTER_TYPE s_filter_map[] = {
	zaz::video::ETFT_NEAREST,
	zaz::video::ETFT_LINEAR,
	zaz::video::ETFT_NEAREST_MIPMAP_NEAREST,
	zaz::video::ETFT_LINEAR_MIPMAP_NEAREST,
	zaz::video::ETFT_NEAREST_MIPMAP_LINEAR,
	zaz::video::ETFT_LINEAR_MIPMAP_LINEAR,
};

bool is_filter_mode(int mode)
{
	return mode >= 0 && mode < int(sizeof(s_filter_map) / sizeof(s_filter_map[0]));
}

//! One filter of the texture; the texture marks it only when it changes.
void set_filter(zaz::video::ITexture* texture, int mode, bool minification)
{
	if (texture == nullptr || !is_filter_mode(mode))
		return;
	const zaz::u8 filter = static_cast<zaz::u8>(s_filter_map[mode]);
	if (minification)
		texture->setMinFilter(filter);
	else
		texture->setMagFilter(filter);
}

zaz::video::IImage* create_argb_image(zaz::video::IVideoDriver* driver, int width, int height)
{
	if (driver == nullptr || width <= 0 || height <= 0)
		return nullptr;
	return driver->createImage(zaz::video::ECF_A8R8G8B8, zaz::core::dimension2d<zaz::s32>(width, height));
}
} // namespace

bitmap_info_ogl::bitmap_info_ogl(zaz::video::IVideoDriver* driver) : m_driver(driver) {}

bitmap_info_ogl::~bitmap_info_ogl()
{
	release();
}

void bitmap_info_ogl::release()
{
	if (m_texture != nullptr)
	{
		if (m_driver_registered && m_driver != nullptr)
			m_driver->removeTexture(m_texture);
		else
			m_texture->drop();
		m_texture = nullptr;
	}
	if (m_image != nullptr)
	{
		m_image->drop();
		m_image = nullptr;
	}
	delete m_native_data;
	m_native_data = nullptr;
}

bitmap_info_ogl* bitmap_info_ogl::from_alpha(zaz::video::IVideoDriver* driver, int width, int height,
                                             const unsigned char* data)
{
	bitmap_info_ogl* bi = new bitmap_info_ogl(driver);
	bi->m_width = width;
	bi->m_height = height;
	if (driver == nullptr || width <= 0 || height <= 0)
		return bi;
	bi->m_image = driver->createImage(zaz::video::ECF_A8, zaz::core::dimension2d<zaz::s32>(width, height));
	if (bi->m_image != nullptr && data != nullptr)
	{
		unsigned char* pixels = static_cast<unsigned char*>(bi->m_image->lock());
		const int pitch = static_cast<int>(bi->m_image->getPitch());
		for (int y = 0; y < height; ++y)
			memcpy(pixels + y * pitch, data + y * width, width);
		bi->m_image->unlock();
	}
	return bi;
}

template <class source_image>
bitmap_info_ogl* bitmap_info_ogl::from_pixels(zaz::video::IVideoDriver* driver, const source_image* source,
                                              int bytes_per_pixel)
{
	bitmap_info_ogl* bi = new bitmap_info_ogl(driver);
	if (source == nullptr)
		return bi;
	bi->m_width = source->m_width;
	bi->m_height = source->m_height;
	bi->m_image = create_argb_image(driver, source->m_width, source->m_height);
	if (bi->m_image == nullptr)
		return bi;
	unsigned char* pixels = static_cast<unsigned char*>(bi->m_image->lock());
	const int pitch = static_cast<int>(bi->m_image->getPitch());
	for (int y = 0; y < source->m_height; ++y)
	{
		// Source rows may be padded: each is found through its scanline.
		const unsigned char* in = scanline(source, y);
		unsigned char* out = pixels + y * pitch;
		for (int x = 0; x < source->m_width; ++x, in += bytes_per_pixel, out += 4)
		{
			// The engine's A8R8G8B8 pixel is the bytes b, g, r, a in memory.
			out[0] = in[2];
			out[1] = in[1];
			out[2] = in[0];
			out[3] = bytes_per_pixel == 4 ? in[3] : 255;
		}
	}
	bi->m_image->unlock();
	return bi;
}

bitmap_info_ogl* bitmap_info_ogl::from_rgb(zaz::video::IVideoDriver* driver, const image_rgb* source)
{
	return from_pixels(driver, source, 3);
}

bitmap_info_ogl* bitmap_info_ogl::from_rgba(zaz::video::IVideoDriver* driver, const image_rgba* source)
{
	return from_pixels(driver, source, 4);
}

bitmap_info_ogl* bitmap_info_ogl::from_texture(zaz::video::IVideoDriver* driver, zaz::video::ITexture* texture)
{
	bitmap_info_ogl* bi = new bitmap_info_ogl(driver);
	bi->set_texture(texture);
	return bi;
}

bitmap_info_ogl* bitmap_info_ogl::from_native(zaz::video::IVideoDriver* driver, int width, int height,
                                              const membuf* data)
{
	bitmap_info_ogl* bi = new bitmap_info_ogl(driver);
	bi->m_width = width;
	bi->m_height = height;
	if (data != nullptr && data->size() > 0)
		bi->m_native_data = new membuf(data->data(), data->size());
	return bi;
}

bitmap_info_ogl* bitmap_info_ogl::as_target(zaz::video::IVideoDriver* driver, int width, int height)
{
	bitmap_info_ogl* bi = new bitmap_info_ogl(driver);
	bi->m_width = width;
	bi->m_height = height;
	if (driver != nullptr && width > 0 && height > 0)
	{
		// The registry's reference is the only one: removing the texture from it releases the texture.
		bi->m_texture = driver->addRenderTargetTexture(zaz::core::dimension2d<zaz::s32>(width, height), "swf_target");
		bi->m_driver_registered = bi->m_texture != nullptr;
	}
	return bi;
}

void bitmap_info_ogl::apply_filters()
{
	set_filter(m_texture, m_min_filter, true);
	set_filter(m_texture, m_mag_filter, false);
}

void bitmap_info_ogl::layout()
{
	if (m_texture != nullptr || m_driver == nullptr)
		return;
	if (m_image != nullptr)
	{
		m_driver_registered = true;
		m_texture = m_driver->addTexture("image", m_image);
		apply_filters();
		m_image->drop();
		m_image = nullptr;
	}
	else if (m_native_data != nullptr)
		layout_from_file();
}

void bitmap_info_ogl::layout_from_file()
{
	char name[48];
	// Named by the bitmap's own address: no two live bitmaps share it, and a bitmap's texture leaves the
	// driver's registry with the bitmap.
	snprintf(name, sizeof(name), "bitmap_info_ogl_0x%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
	zaz::io::IReadFile* file = zaz::io::createMemoryReadFile(m_native_data->data(), m_native_data->size(), name, false);
	if (file != nullptr)
	{
		m_texture = m_driver->getTexture(file, false);
		file->drop();
	}
	if (m_texture != nullptr)
	{
		// The registry keeps it; the bitmap removes it from there when it goes.
		m_driver_registered = true;
		apply_filters();
	}
	delete m_native_data;
	m_native_data = nullptr;
}

unsigned char* bitmap_info_ogl::lock()
{
	layout();
	return m_texture != nullptr ? static_cast<unsigned char*>(m_texture->lock()) : nullptr;
}

void bitmap_info_ogl::unlock()
{
	if (m_texture != nullptr)
		m_texture->unlock();
}

void bitmap_info_ogl::set_texture(zaz::video::ITexture* texture)
{
	if (texture != nullptr)
		texture->grab();
	release();
	// Intended: wrong result: a given texture is let go by dropping the reference taken for it, as a bitmap that had made its own texture took the given one out of the driver's list, which its maker still used, and never dropped that reference.
	m_driver_registered = false;
	m_texture = texture;
	if (texture != nullptr)
	{
		m_width = texture->getSize().Width;
		m_height = texture->getSize().Height;
	}
}

void bitmap_info_ogl::set_min_filter(filter_mode mode)
{
	m_min_filter = mode;
	set_filter(m_texture, mode, true);
}

void bitmap_info_ogl::set_mag_filter(filter_mode mode)
{
	m_mag_filter = mode;
	set_filter(m_texture, mode, false);
}
} // namespace swf
