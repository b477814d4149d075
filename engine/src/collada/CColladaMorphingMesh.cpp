// The morphing mesh: proxies over the base buffers, blended with the targets into process buffers per draw.
#include "collada/CColladaMorphingMesh.h"

#include "IVideoDriver.h"
#include "VertexComponentAccess.h"

namespace zaz
{
namespace collada
{
namespace
{
const u32 ComponentPosition = 1;
const u32 ComponentNormal = 2;
// Intended: crash: a file whose morph names itself as its base recursed without end; morphs whose base is a morph nest at most this deep.
const s32 MaxBaseDepth = 8;
// Shared by all morph meshes under construction: raised around the building of a base, it holds
// how many such builds are open.
s32 BaseDepth = 0;

const video::S3DVertexComponentArrays& arraysOf(const scene::IMeshBuffer& buffer)
{
	// The cast needs a buffer of component arrays; takesPart tests the vertex type before it calls
	// this.
	return *static_cast<const video::S3DVertexComponentArrays*>(buffer.getVertices());
}
} // namespace

CColladaMorphingMesh::CColladaMorphingMesh(const CColladaDatabase& collada, const SController& controller)
    : IColladaMesh(controller.id.c_str(), collada), m_pMorph(controller.pMorph.get())
{
	if (m_pMorph)
		instanciateMesh();
	prepareMorphBuffers();
}

CColladaMorphingMesh::~CColladaMorphingMesh()
{
	for (u32 i = 0; i < m_Buffers.size(); ++i)
		m_Buffers[i]->drop();
	for (u32 t = 0; t < m_Targets.size(); ++t)
		if (m_Targets[t].Mesh)
			m_Targets[t].Mesh->drop();
}

void CColladaMorphingMesh::instanciateMesh()
{
	if (BaseDepth >= MaxBaseDepth)
		return;
	++BaseDepth;
	const c8* source = m_pMorph->source.c_str();
	// Skips the first character, so #body becomes body; an empty source stays as it is, so the
	// pointer does not step past the terminator.
	const c8* id = source[0] ? source + 1 : source;
	STarget base;
	base.Mesh = Collada.constructGeometry(id, nullptr);
	if (!base.Mesh)
		base.Mesh = Collada.constructController(Collada.getController(id), nullptr);
	--BaseDepth;
	// Without a base there are no targets and so no buffers: the mesh is empty.
	if (!base.Mesh)
		return;
	// The base always sits at m_Targets[0]; morph() rewrites its weight.
	base.Weight = 1.f;
	m_Targets.push_back(base);
	for (u32 k = 0; k < m_pMorph->pTargets.size(); ++k)
	{
		STarget target;
		target.Mesh = Collada.constructGeometry(m_pMorph->pTargets[k].get(), nullptr);
		target.Weight = k < m_pMorph->weights.size() ? m_pMorph->weights[k] : 0.f;
		// A target without a mesh is kept, so pTargets[k] stays at m_Targets[k + 1], and takesPart
		// passes over it.
		m_Targets.push_back(target);
	}
	// The null records make the scene node draw with the buffers' own materials.
	m_BufferMaterials.set_used(base.Mesh->getMeshBufferCount());
	for (u32 i = 0; i < m_BufferMaterials.size(); ++i)
		m_BufferMaterials[i] = nullptr;
	m_BoundingBox = base.Mesh->getBoundingBox();
}

void CColladaMorphingMesh::prepareMorphBuffers()
{
	IColladaMesh* base = m_Targets.empty() ? nullptr : m_Targets[0].Mesh;
	for (u32 i = 0; base && i < base->getMeshBufferCount(); ++i)
	{
		scene::IMeshBuffer* source = base->getMeshBuffer(i);
		if (!source)
			continue;
		CMeshBufferProxy* proxy = new CMeshBufferProxy(source, &m_BoundingBox);
		// Nulled until a process buffer is filled; a null Position tells the scene node there is
		// nothing to draw.
		proxy->m_Vertices.Position = nullptr;
		proxy->m_Vertices.Normal = nullptr;
		m_Buffers.push_back(proxy);
	}
}

scene::IMeshBuffer* CColladaMorphingMesh::getMeshBuffer(u32 index) const
{
	return index < m_Buffers.size() ? m_Buffers[index] : nullptr;
}

bool CColladaMorphingMesh::takesPart(u32 t, u32 bufferIndex) const
{
	const STarget& target = m_Targets[t];
	if (!target.Mesh || target.Weight == 0)
		return false;
	// The && order matters: the type is tested before the cast in arraysOf. The count test keeps
	// morph() within the target: when the proxy's range ends at 120, a target of 100 vertices is
	// left out.
	const scene::IMeshBuffer* buffer = target.Mesh->getMeshBuffer(bufferIndex);
	return buffer && buffer->getVertexType() == video::EVT_COMPONENT_ARRAYS && hasReadablePositions(arraysOf(*buffer)) &&
	       buffer->getVertexCount() >= m_Buffers[bufferIndex]->getVertexIndexEnd();
}

u32 CColladaMorphingMesh::onPrepareBufferForRendering(scene::E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                      u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size() || !driver)
		return scene::EPBR_NOTHING;
	CMeshBufferProxy* proxy = m_Buffers[bufferIndex];
	const bool lit = proxy->getMaterial().getFlag(video::EMF_LIGHTING);
	// Normals need both a lit material and a base that has them as floats.
	const u32 components = ComponentPosition | (lit && hasFloatNormals(proxy->getSourceVertices()) ? ComponentNormal : 0);
	// The driver lays out only what is asked for: the proxy keeps its other components.
	video::S3DVertexComponentArrays filled = proxy->m_Vertices;
	const u32 result = driver->getProcessBuffer(
	    proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components,
	    step == scene::EPBS_REGISTRATION ? video::EPBT_BINDING : video::EPBT_TEMPORARY, filled,
	    &proxy->getDriverBinding(), false);
	if (result & scene::EPBR_FILLED)
	{
		proxy->m_Vertices.Position = filled.Position;
		proxy->m_Vertices.PositionStride = filled.PositionStride;
		proxy->m_Vertices.PositionType = video::S3DVertexComponentArrays::ECT_FLOAT;
		// The blended positions are plain floats, so a scale and offset from the base's format
		// must not be applied to them.
		proxy->m_Vertices.PositionScale.set(1, 1, 1);
		proxy->m_Vertices.PositionOffset.set(0, 0, 0);
		proxy->m_Vertices.Normal = (components & ComponentNormal) ? filled.Normal : nullptr;
		proxy->m_Vertices.NormalStride = filled.NormalStride;
		m_BufferPrepared = true;
		morph(bufferIndex);
	}
	return result;
}

void CColladaMorphingMesh::morph(u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size())
		return;
	CMeshBufferProxy* proxy = m_Buffers[bufferIndex];
	video::S3DVertexComponentArrays& to = proxy->m_Vertices;
	if (!to.Position)
		return;
	// A target that cannot take part counts as weight 0, for the base's share too.
	m_Targets[0].Weight = 1.f;
	// Method 0 gives the base what the targets leave: weights 0.25 and 0.5 leave 1 - 0.75 = 0.25.
	// With another method the base keeps 1 and the targets are added on top. A base share of
	// exactly 0 makes takesPart skip the base.
	if (m_pMorph->method == 0)
		for (u32 t = 1; t < m_Targets.size(); ++t)
			if (takesPart(t, bufferIndex))
				m_Targets[0].Weight -= m_Targets[t].Weight;

	const u32 start = proxy->getVertexIndexStart(), end = proxy->getVertexIndexEnd();
	for (u32 j = start; j < end; ++j)
	{
		// The loops below only add, so the sums have to start from zero.
		elementAt<core::vector3df>(to.Position, j, to.PositionStride) = core::vector3df();
		if (to.Normal)
			elementAt<core::vector3df>(to.Normal, j, to.NormalStride) = core::vector3df();
	}
	for (u32 t = 0; t < m_Targets.size(); ++t)
	{
		if (!takesPart(t, bufferIndex))
			continue;
		const f32 w = m_Targets[t].Weight;
		const video::S3DVertexComponentArrays& from = arraysOf(*m_Targets[t].Mesh->getMeshBuffer(bufferIndex));
		const bool normals = to.Normal && hasFloatNormals(from);
		for (u32 j = start; j < end; ++j)
		{
			elementAt<core::vector3df>(to.Position, j, to.PositionStride) += positionAt(from, j) * w;
			if (normals)
				elementAt<core::vector3df>(to.Normal, j, to.NormalStride) += normalAt(from, j) * w;
		}
	}
}

void CColladaMorphingMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size() || !driver)
		return;
	CMeshBufferProxy* proxy = m_Buffers[bufferIndex];
	// The driver gets the pointer before it is cleared. Clearing it keeps the next draw from using
	// the released memory, and lowering m_BufferPrepared lets the next draw prepare again.
	if (proxy->m_Vertices.Position)
		driver->releaseProcessBuffer(video::EPBT_TEMPORARY, proxy->m_Vertices.Position, proxy->getVertexIndexStart(),
		                             proxy->m_Vertices.PositionStride);
	proxy->m_Vertices.Position = nullptr;
	proxy->m_Vertices.Normal = nullptr;
	m_BufferPrepared = false;
}
} // namespace collada
} // namespace zaz
