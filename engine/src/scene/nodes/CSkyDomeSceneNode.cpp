// The sky dome: building its grid of columns from the pole down, and drawing it around the camera.
#include "CSkyDomeSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
const f64 PI = 3.14159265358979323846;
const f64 RADIUS = 1000.0;
const f64 CENTRE_HEIGHT = 50.0;
const u32 INDEXABLE_VERTICES = 65536;

// Intended: wrong result: resolutions of 0 divided by zero and grids beyond 65536 vertices wrapped their 16-bit indices into stray triangles; they are brought within bounds.
//! Raises resolutions of 0 to 1 and lowers the larger one until the grid fits 16-bit indices.
void limitResolutions(u32& h, u32& v)
{
	const u32 largest = INDEXABLE_VERTICES / 2 - 1;
	const bool lowered = (u64(h) + 1) * (u64(v) + 1) > INDEXABLE_VERTICES;
	h = h < 1 ? 1 : h > largest ? largest : h;
	v = v < 1 ? 1 : v > largest ? largest : v;
	if (u64(h + 1) * u64(v + 1) > INDEXABLE_VERTICES)
	{
		u32& larger = h > v ? h : v;
		const u32 smaller = h > v ? v : h;
		larger = INDEXABLE_VERTICES / (smaller + 1) - 1;
	}
	if (lowered)
		os::Printer::log("Sky dome: the resolutions are lowered so that 16-bit indices reach every vertex.",
		                 ELL_WARNING);
}
} // namespace

CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 h, u32 v, f64 texturePercentage,
                                     f64 spherePercentage, s32 id)
    : ISceneNode(id), Buffer(new CMeshBuffer<video::S3DVertex>())
{
	setAutomaticCulling(EAC_OFF);
	video::SMaterial& material = Buffer->Material;
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_ZBUFFER, false);
	material.setFlag(video::EMF_ZWRITE_ENABLE, false);
	material.setTexture(0, texture);
	Buffer->BoundingBox = core::aabbox3df(0, 0, 0, 0, 0, 0);

	limitResolutions(h, v);
	f64 sphere = std::fabs(spherePercentage);
	if (!(sphere <= 2.0))
		sphere = 2.0;
	const f64 elevationStep = sphere * (PI / 2) / v;
	const f64 azimuthStep = 2 * PI / h;
	const f32 tcV = f32(texturePercentage) / f32(v);
	const f32 tcU = 1.0f / f32(h);
	Buffer->Vertices.reallocate((h + 1) * (v + 1));
	Buffer->Indices.reallocate(3 * h * (2 * v - 1));

	// Intended: wrong result: in this engine's right-handed frame the azimuth running towards +X showed the texture mirrored from inside; the columns run towards -X, wound to face inwards.
	f64 azimuth = 0;
	for (u32 k = 0; k <= h; ++k, azimuth += azimuthStep)
	{
		const f64 sinA = std::sin(azimuth), cosA = std::cos(azimuth);
		f64 elevation = PI / 2;
		for (u32 j = 0; j <= v; ++j, elevation -= elevationStep)
		{
			const f64 cosE = std::cos(elevation);
			Buffer->Vertices.push_back(video::S3DVertex(
			    f32(-RADIUS * cosE * sinA), f32(CENTRE_HEIGHT + RADIUS * std::sin(elevation)), f32(RADIUS * cosE * cosA),
			    0, 0, 0, video::SColor(255, 255, 255, 255), f32(k) * tcU, f32(j) * tcV));
		}
	}
	for (u32 k = 0; k < h; ++k)
	{
		const u32 a = k * (v + 1), b = a + v + 1;
		const u32 first[3] = {b + 1, a, a + 1};
		for (u32 i : first)
			Buffer->Indices.push_back(u16(i));
		for (u32 m = 1; m < v; ++m)
		{
			const u32 quad[6] = {b + m + 1, a + m, a + m + 1, b + m, a + m, b + m + 1};
			for (u32 i : quad)
				Buffer->Indices.push_back(u16(i));
		}
	}
}

CSkyDomeSceneNode::~CSkyDomeSceneNode() { Buffer->drop(); }

void CSkyDomeSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	if (SceneManager)
		SceneManager->registerNodeForRendering(this, &Buffer->Material, nullptr, ESNRP_SKY_BOX, nullptr,
		                                       NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CSkyDomeSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera || camera->isOrthogonal())
		return;
	core::matrix4 world(AbsoluteTransformation);
	world.setTranslation(camera->getAbsolutePosition());
	world.setDefinitelyIdentityMatrix(false);
	driver->setTransform(video::ETS_WORLD, world);
	driver->setMaterial(Buffer->Material);
	driver->drawMeshBuffer(Buffer);
}
} // namespace scene
} // namespace zaz
