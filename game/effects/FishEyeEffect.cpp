// FishEyeEffect: the bulged full-screen grid, its fixed camera and its two materials.
#include "effects/FishEyeEffect.h"

#include "core/Application.h"

#include "IVideoDriver.h"
#include "zazDevice.h"

#include <cmath>

using namespace zaz;

namespace
{
constexpr f32 Step = 0.11111111f; // one ninth: the grid spans -0.5 to 0.5
//! Bulge: z = Bulge (|x| |y|)^2, 0 on both centre lines, 0.09375 at the corners.
constexpr f32 Bulge = 1.5f;

//! Left-handed perspective, near 0.01, far 10, the same focal scale 2.173913 on both axes.
core::matrix4 projection()
{
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		m[i] = 0.f;
	m[0] = m[5] = 2.173913f;
	m[10] = 10.f / 9.99f;
	m[11] = 1.f;
	m[14] = -0.1f / 9.99f;
	return m;
}

//! Mirrors x, so the picture reads unmirrored, and pushes the grid one unit into the screen.
core::matrix4 view()
{
	core::matrix4 m;
	m[0] = -1.f;
	m[14] = 1.f;
	return m;
}

video::IVideoDriver* applicationDriver()
{
	DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device ? device->getVideoDriver() : nullptr;
}
} // namespace

FishEyeEffect::FishEyeEffect()
    : m_matrixProjection(projection()), m_matrixView(view())
{
	for (int i = 0; i < GRID; ++i)
		for (int j = 0; j < GRID; ++j)
		{
			const f32 x = f32(i) * Step - 0.5f;
			const f32 y = f32(j) * Step - 0.5f;
			const f32 xy = std::fabs(x) * std::fabs(y);
			const video::S3DVertex vertex(x, y, Bulge * xy * xy, 0, 0, -1, video::SColor(255, 255, 255, 255),
			                              1.f - f32(i) * Step, 1.f - f32(j) * Step);
			m_vertices[0][GRID * i + j] = vertex;
			m_vertices[1][GRID * i + j] = vertex;
		}
	u16* index = m_indices;
	for (int i = 0; i < GRID - 1; ++i)
		for (int j = 0; j < GRID - 1; ++j)
		{
			const u16 a = u16(GRID * i + j);
			const u16 quad[6] = {u16(a + GRID), a, u16(a + 1), u16(a + GRID), u16(a + 1), u16(a + GRID + 1)};
			for (u16 corner : quad)
				*index++ = corner;
		}
	m_materialOpaque.setFlag(video::EMF_LIGHTING, false);
	m_materialOpaque.setFlag(video::EMF_ZBUFFER, false);
	m_materialOpaque.setFlag(video::EMF_ZWRITE_ENABLE, false);
	m_materialTransparent = m_materialOpaque;
	m_materialTransparent.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
}

void FishEyeEffect::RenderTextureOpaque(video::ITexture* tex) { render(m_materialOpaque, m_vertices[0], tex); }

void FishEyeEffect::RenderTextureTransparent(video::ITexture* tex)
{
	render(m_materialTransparent, m_vertices[1], tex);
}

void FishEyeEffect::render(video::SMaterial& material, const video::S3DVertex* vertices, video::ITexture* tex)
{
	video::IVideoDriver* driver = applicationDriver();
	if (!driver)
		return;
	material.setTexture(0, tex);
	driver->setMaterial(material);
	driver->setTransform(video::ETS_PROJECTION, m_matrixProjection);
	driver->setTransform(video::ETS_VIEW, m_matrixView);
	driver->setTransform(video::ETS_WORLD, m_matrixIdentity);
	driver->setTransform(video::ETS_TEXTURE_0, m_matrixIdentity);
	driver->drawVertexPrimitiveList(vertices, m_indices, 0, VERTEX_COUNT, TRIANGLE_COUNT, video::EVT_STANDARD,
	                                scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
	driver->setMaterial(m_defaultMaterial);
}
