// The shadow volume node: the mesh flattened once per update, then one extruded volume per light in range.
#include "CShadowVolumeSceneNode.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SLight.h"

#include <cmath>

namespace zaz
{
namespace scene
{
CShadowVolumeSceneNode::CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr,
                                               s32 id, bool zfailmethod, f32 infinity)
    : IShadowVolumeSceneNode(parent, mgr, id), ShadowMesh(shadowMesh), Infinity(infinity),
      UseZFailMethod(zfailmethod)
{
	if (ShadowMesh)
		ShadowMesh->grab();
	setAutomaticCulling(EAC_OFF);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
	if (ShadowMesh)
		ShadowMesh->drop();
}

void CShadowVolumeSceneNode::setShadowMesh(const IMesh* mesh)
{
	if (mesh)
		mesh->grab();
	if (ShadowMesh)
		ShadowMesh->drop();
	ShadowMesh = mesh;
}

const core::matrix4& CShadowVolumeSceneNode::frame() const
{
	return Parent ? Parent->getAbsoluteTransformation() : AbsoluteTransformation;
}

void CShadowVolumeSceneNode::copyMesh()
{
	Vertices.clear();
	Indices.clear();
	for (u32 b = 0; b < ShadowMesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = ShadowMesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const u32 base = u32(Vertices.size());
		const u32 count = buffer->getIndexCount();
		const u32 vertexCount = buffer->getVertexCount();
		const bool wide = buffer->getIndexType() == video::EIT_32BIT;
		const u16* narrow = buffer->getIndices();
		const u32* wideIndices = reinterpret_cast<const u32*>(narrow);
		// Intended: crash: an index naming a vertex the buffer lacks read past the vertex copy; such triangles are left out.
		for (u32 i = 0; i + 2 < count; i += 3)
		{
			u32 corner[3];
			for (u32 k = 0; k < 3; ++k)
				corner[k] = wide ? wideIndices[i + k] : narrow[i + k];
			if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
				continue;
			for (u32 k = 0; k < 3; ++k)
				Indices.push_back(base + corner[k]);
		}
		for (u32 v = 0; v < vertexCount; ++v)
			Vertices.push_back(buffer->getPosition(v));
	}
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
	VolumesInUse = 0;
	if (!ShadowMesh)
		return;
	copyMesh();
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || Indices.empty())
		return;
	core::matrix4 toLocal;
	if (!frame().getDefinitelyIdentityMatrix() && !frame().getInverse(toLocal))
		toLocal = frame();
	const core::vector3df origin = frame().getTranslation();
	for (u32 i = 0; i < driver->getDynamicLightCount(); ++i)
	{
		const video::SLight* light = driver->getDynamicLight(i);
		if (!light || !light->CastShadows)
			continue;
		// Lights farther than twice their radius cast no shadow of this node.
		if ((light->Position - origin).getLengthSQ() > 4.0f * light->Radius * light->Radius)
			continue;
		core::vector3df local = light->Position;
		toLocal.transformVect(local);
		createShadowVolume(local);
	}
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3df& light)
{
	if (VolumesInUse == ShadowVolumes.size())
		ShadowVolumes.push_back(SShadowVolume());
	SShadowVolume& volume = ShadowVolumes[VolumesInUse++];
	volume.count = 0;

	const core::vector3df extrusion = light * Infinity;
	core::vector3df capExtrusion = extrusion;
	if (std::fabs(capExtrusion.X) <= 1e-6f && std::fabs(capExtrusion.Y) <= 1e-6f && std::fabs(capExtrusion.Z) <= 1e-6f)
		capExtrusion.set(0.0001f, 0.0001f, 0.0001f);

	// The faces turned towards the light give the edges (and, for the depth-fail method, the caps).
	Edges.clear();
	const std::size_t faceCount = Indices.size() / 3;
	u32 litFaces = 0;
	for (std::size_t f = 0; f < faceCount; ++f)
	{
		const u32 i0 = Indices[3 * f], i1 = Indices[3 * f + 1], i2 = Indices[3 * f + 2];
		core::vector3df inward = (Vertices[i2] - Vertices[i0]).crossProduct(Vertices[i1] - Vertices[i0]);
		if (inward.getLengthSQ() != 0.0f)
			inward.normalize();
		if (inward.dotProduct(capExtrusion) > 0.0f)
			continue;
		++litFaces;
		const u32 edge[6] = {i0, i1, i1, i2, i2, i0};
		Edges.insert(Edges.end(), edge, edge + 6);
	}
	// Intended: wrong result: a volume of five vertices per index dropped the edges beyond it, and the shadow leaked through the stencil; it is sized for every edge and cap.
	const std::size_t needed = Edges.size() / 2 * 6 + (UseZFailMethod ? litFaces * 6 : 0);
	if (volume.vertices.size() < needed)
		volume.vertices.resize(needed);
	core::vector3df* out = volume.vertices.data();
	s32& n = volume.count;

	// Intended: wrong result: in this engine's right-handed frame the volume as listed was wound inside out; it is counter-clockwise seen from outside.
	// The front cap as the mesh winds it, the back cap and the sides turned away from the lit faces.
	if (UseZFailMethod)
		for (std::size_t e = 0; e < Edges.size(); e += 6)
		{
			const core::vector3df& a = Vertices[Edges[e]];
			const core::vector3df& b = Vertices[Edges[e + 2]];
			const core::vector3df& c = Vertices[Edges[e + 4]];
			out[n++] = a, out[n++] = b, out[n++] = c;
			out[n++] = a - capExtrusion, out[n++] = c - capExtrusion, out[n++] = b - capExtrusion;
		}
	for (std::size_t e = 0; e < Edges.size(); e += 2)
	{
		const core::vector3df& a = Vertices[Edges[e]];
		const core::vector3df& b = Vertices[Edges[e + 1]];
		out[n++] = b, out[n++] = a, out[n++] = a - extrusion;
		out[n++] = b, out[n++] = a - extrusion, out[n++] = b - extrusion;
	}
}

void CShadowVolumeSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	if (SceneManager)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SHADOW, nullptr, NODE_OWN_LAYER);
	IShadowVolumeSceneNode::OnRegisterSceneNode();
}

void CShadowVolumeSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || VolumesInUse == 0)
		return;
	driver->setTransform(video::ETS_WORLD, frame());
	for (u32 i = 0; i < VolumesInUse; ++i)
		driver->drawStencilShadowVolume(ShadowVolumes[i].vertices.data(), ShadowVolumes[i].count, UseZFailMethod);
}
} // namespace scene
} // namespace zaz
