// The skinned mesh: proxies over the source buffers, the joints' skinning matrices, CPU skinning per draw.
#include "collada/CColladaSkinnedMesh.h"

#include "IVideoDriver.h"
#include "VertexComponentAccess.h"
#include "collada/IRootSceneNode.h"

#include <cmath>

namespace zaz
{
namespace scene
{
using collada::elementAt;
using collada::hasFloatNormals;
using collada::hasReadablePositions;
using collada::normalAt;
using collada::positionAt;

namespace
{
// Deforms a source mesh on the CPU so that it follows a skeleton. Construction builds the source
// mesh and wraps its buffers in proxies, whose vertex arrays can be pointed at driver storage
// while the rest is still read from the source. attach ties the skin's joint names to scene nodes,
// and onAnimate marks the pose as changed. The next draw or bounding box query then rebuilds the
// joint matrices. When a buffer is prepared for rendering, the source goes first, then storage is
// taken from the driver, and the blended vertices are written into it.
const u32 ComponentPosition = 1;
const u32 ComponentNormal = 2;
//! Skins whose source is a skin nest at most this deep; a file whose skin names itself stops there.
const s32 MaxSourceDepth = 8;
// Counts nested instanciateMesh calls across objects. It cannot be a member, because a source that
// is itself a skin is built as a new object with members of its own.
s32 SourceDepth = 0;

core::matrix4 matrixOf(const f32* elements)
{
	// The matrix starts without set contents, which is fine only because the loop writes all
	// sixteen elements.
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		m[i] = elements[i];
	return m;
}

bool isIdentity(const core::matrix4& m)
{
	for (u32 i = 0; i < 16; ++i)
	{
		// Indices 0, 5, 10 and 15 are the multiples of five, which are the diagonal of a 4x4
		// matrix.
		const f32 expected = (i % 5 == 0) ? 1.f : 0.f;
		if (std::fabs(m[i] - expected) > 0.000001f)
			return false;
	}
	return true;
}

const c8* idOf(const res::String& url)
{
	// Drops the leading character, the # of a COLLADA local reference, so "#body" gives "body". An
	// empty url is returned as it is, since stepping past its terminator would read outside the
	// string.
	const c8* text = url.c_str();
	return text[0] ? text + 1 : text;
}
} // namespace

CColladaSkinnedMesh::CColladaSkinnedMesh(const collada::CColladaDatabase& collada,
                                         const collada::SController& controller, res::vector<res::String>* skeletons,
                                         collada::IRootSceneNode* root, bool temporaryBuffers,
                                         video::IVideoDriver* driver)
    : IColladaSkinnedMesh(controller.id.c_str(), collada), m_pSkin(controller.pSkin.get()), m_pSkeletons(skeletons)
{
	if (m_pSkin)
	{
		// The bind shape and its identity test are worked out once here, so that
		// prepareSkeletonMtxCache can skip one multiplication per joint.
		m_BindShape = matrixOf(m_pSkin->bindShapeMatrix.M);
		m_IsBindShapeIdentity = isIdentity(m_BindShape);
		instanciateMesh(root);
	}
	prepareSkinBuffers(temporaryBuffers, driver);
}

CColladaSkinnedMesh::~CColladaSkinnedMesh()
{
	// The proxies read from the source mesh's buffers, so they are dropped before the mesh is.
	for (u32 i = 0; i < m_Buffers.size(); ++i)
		m_Buffers[i].Buffer->drop();
	if (m_pSourceMesh)
		m_pSourceMesh->drop();
}

void CColladaSkinnedMesh::instanciateMesh(collada::IRootSceneNode* root)
{
	// Intended: crash: a skin whose source names itself recursed until the stack overflowed.
	if (SourceDepth >= MaxSourceDepth)
		return;
	++SourceDepth;
	const c8* id = idOf(m_pSkin->source);
	// The source may be plain geometry or another controller, so geometry is tried first. The
	// controller path can come back into this method through a new skin, which is why the depth is
	// raised before and lowered after both calls.
	m_pSourceMesh = Collada.constructGeometry(id, root);
	if (!m_pSourceMesh)
		m_pSourceMesh = Collada.constructController(Collada.getController(id), root);
	--SourceDepth;
	if (!m_pSourceMesh)
		return;
	m_BufferMaterials.set_used(m_pSourceMesh->getMeshBufferCount());
	for (u32 i = 0; i < m_BufferMaterials.size(); ++i)
		m_BufferMaterials[i] = nullptr;
	// The source's box serves until a skeleton gives a better one.
	m_BoundingBox = m_pSourceMesh->getBoundingBox();
}

void CColladaSkinnedMesh::prepareSkinBuffers(bool temporaryBuffers, video::IVideoDriver* driver)
{
	const u32 count = m_pSourceMesh ? m_pSourceMesh->getMeshBufferCount() : 0;
	for (u32 i = 0; i < count; ++i)
	{
		IMeshBuffer* source = m_pSourceMesh->getMeshBuffer(i);
		if (!source)
			continue;
		SBuffer entry;
		// The proxy gets the address of m_BoundingBox, not a copy, so each later recomputation
		// shows through all the proxies.
		entry.Buffer = new collada::CMeshBufferProxy(source, &m_BoundingBox);
		// The influences of the vertices before the buffer's range come first in the skin's pairs.
		const u32 start = core::min_(source->getVertexIndexStart(), m_pSkin->vcount.size());
		// Each influence is a pair of joint index and weight index, hence the factor two. With
		// counts 2, 3, 1 and a buffer starting at vertex 2, the offset grows by 4 + 6 = 10.
		for (u32 j = 0; j < start; ++j)
			entry.WeightsOffset += 2 * m_pSkin->vcount[j];
		// No skinned storage exists yet. The null position makes skin return early until
		// takeProcessBuffer supplies some.
		entry.Buffer->m_Vertices.Position = nullptr;
		entry.Buffer->m_Vertices.Normal = nullptr;
		m_Buffers.push_back(entry);
	}
	if (temporaryBuffers || !driver)
		return;
	// Lasting storage is asked for up front. One success sets m_BoundBuffers, which later lets the
	// registration step allocate again.
	for (u32 i = 0; i < m_Buffers.size(); ++i)
	{
		u32 result = 0;
		if (takeProcessBuffer(i, driver, true, true, result))
			m_BoundBuffers = m_BufferPrepared = true;
	}
}

IMeshBuffer* CColladaSkinnedMesh::getMeshBuffer(u32 index) const
{
	return index < m_Buffers.size() ? m_Buffers[index].Buffer : nullptr;
}

void CColladaSkinnedMesh::attach(ISceneNode* skeletonRoot)
{
	m_pSkeletonRoot = skeletonRoot;
	m_JointsUnresolved = true;
	m_SkeletonChanged = true;
	// With skinning off the lookup is put off; m_JointsUnresolved makes prepareSkeletonMtxCache do
	// it later.
	if (m_IsSkinningEnabled)
		resolveJoints();
}

void CColladaSkinnedMesh::resolveJoints()
{
	const u32 joints = m_pSkin ? m_pSkin->nodes.size() : 0;
	m_MatrixCache.set_used(joints);
	for (u32 k = 0; k < joints; ++k)
	{
		ISceneNode* joint = m_pSkeletonRoot ? m_pSkeletonRoot->getSceneNodeFromScopeID(m_pSkin->nodes[k].c_str())
		                                    : nullptr;
		// The address of the node's transform is kept, so later poses are read without another
		// lookup by name. It is valid only while the joint node lives; after the skeleton is
		// replaced, attach must run again. A joint that is not found stays null and moves nothing.
		m_MatrixCache[k].pJointMatrix = joint ? &joint->getAbsoluteTransformation() : nullptr;
	}
	m_JointsUnresolved = false;
}

void CColladaSkinnedMesh::prepareSkeletonMtxCache()
{
	if (!m_IsSkinningEnabled)
		return;
	if (m_JointsUnresolved)
		resolveJoints();
	const res::vector<f32>& poses = m_pSkin->bindPoses;
	for (u32 k = 0; k < m_MatrixCache.size(); ++k)
	{
		SMatrixCacheEntry& entry = m_MatrixCache[k];
		// Joint k owns the sixteen floats from 16 * k on, so joint 2 needs at least 48 stored
		// values. A joint beyond the stored poses gets a default matrix.
		const core::matrix4 inverseBind =
		    poses.size() >= 16 * (k + 1) ? matrixOf(poses.begin() + 16 * k) : core::matrix4();
		entry.Matrix = !entry.pJointMatrix || entry.pJointMatrix->getDefinitelyIdentityMatrix()
		                   ? inverseBind
		                   : *entry.pJointMatrix * inverseBind;
		// The product is joint * inverse bind * bind shape, and it acts from the right: a vertex
		// goes through the bind shape first, then into the joint's space, then to the joint's
		// current place. Swapping factors would break the pose.
		if (!m_IsBindShapeIdentity)
			entry.Matrix = entry.Matrix * m_BindShape;
		// The flag is cleared so that nothing relying on it takes the finished product for an
		// identity matrix.
		entry.Matrix.setDefinitelyIdentityMatrix(false);
	}
	m_SkeletonChanged = false;
}

const core::aabbox3df& CColladaSkinnedMesh::getBoundingBox() const
{
	// The box is rebuilt only when asked for after a change, however many animation steps came
	// before.
	if (m_SkeletonChanged)
		computeBoundingBox();
	return m_BoundingBox;
}

void CColladaSkinnedMesh::computeBoundingBox() const
{
	const_cast<CColladaSkinnedMesh*>(this)->prepareSkeletonMtxCache();
	// prepareSkeletonMtxCache leaves the flag set when skinning is off, so it is cleared here too;
	// otherwise each query would recompute the box.
	m_SkeletonChanged = false;
	const res::vector<collada::SAabbox>& boxes = m_pSkin->jointsBoundingBoxes;
	bool found = false;
	// The first part replaces the old box and later parts extend it, so earlier poses leave no
	// trace. If no joint contributes, the former box stays.
	auto widen = [&](const core::aabbox3df& part) {
		if (found)
			m_BoundingBox.addInternalBox(part);
		else
			m_BoundingBox = part;
		found = true;
	};
	for (u32 k = 0; k < m_MatrixCache.size(); ++k)
	{
		const core::matrix4* joint = m_MatrixCache[k].pJointMatrix;
		if (!joint)
			continue;
		// Without stored joint boxes, the joints' own positions span the box.
		if (boxes.empty())
		{
			const core::vector3df at = joint->getTranslation();
			widen(core::aabbox3df(at, at));
			continue;
		}
		if (k >= boxes.size())
			continue;
		const collada::SAabbox& stored = boxes[k];
		core::vector3df low(stored.MinEdge.X, stored.MinEdge.Y, stored.MinEdge.Z);
		core::vector3df high(stored.MaxEdge.X, stored.MaxEdge.Y, stored.MaxEdge.Z);
		if (!joint->getDefinitelyIdentityMatrix())
		{
			joint->transformVect(low);
			joint->transformVect(high);
		}
		// A turned joint can swap the corners' order on an axis, so the box starts as a point and
		// grows to take in the other corner, which keeps its minimum below its maximum.
		core::aabbox3df part(low, low);
		part.addInternalPoint(high);
		widen(part);
	}
}

void CColladaSkinnedMesh::onAnimate(u32 timeMs)
{
	if (m_pSourceMesh)
		m_pSourceMesh->onAnimate(timeMs);
	// Joints may have moved, so both the matrices and the box are out of date from here on.
	m_SkeletonChanged = true;
}

// Positions are always wanted; normals only for a lit material whose source has float normals. The
// result is therefore 1 or 3.
u32 CColladaSkinnedMesh::componentsOf(u32 bufferIndex) const
{
	const collada::CMeshBufferProxy* proxy = m_Buffers[bufferIndex].Buffer;
	const bool lit = proxy->getMaterial().getFlag(video::EMF_LIGHTING);
	// Intended: wrong result: a lit source without normals had its buffer drawn with process-buffer normals nobody wrote.
	return ComponentPosition | (lit && hasFloatNormals(proxy->getSourceVertices()) ? ComponentNormal : 0);
}

u32 CColladaSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                     u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size() || !driver)
		return EPBR_NOTHING;
	u32 result = m_pSourceMesh->onPrepareBufferForRendering(step, driver, bufferIndex);
	// Remembers that the source filled a buffer for this draw, so that releaseProcessBuffer hands
	// it back. Registration does not count.
	m_SourcePrepared = step == EPBS_RENDERING && (result & EPBR_FILLED);
	if (!m_IsSkinningEnabled)
		return result;
	collada::CMeshBufferProxy* proxy = m_Buffers[bufferIndex].Buffer;
	// A deforming source (a morph) shows its vertices only once it has prepared them for the draw.
	// Intended: wrong result: a source that could not show its vertices had an unwritten process buffer drawn.
	if (step == EPBS_RENDERING && !hasReadablePositions(proxy->getSourceVertices()))
	{
		if (m_SourcePrepared)
			m_pSourceMesh->releaseProcessBuffer(driver, bufferIndex);
		m_SourcePrepared = false;
		return EPBR_NOTHING;
	}
	// Bound storage whose layout no longer fits (the material's lighting changed) is laid out anew.
	// Intended: wrong result: without it a skin with bound storage vanished once its material's lighting changed.
	const bool registration = step == EPBS_REGISTRATION;
	// From here result holds the driver's answer in place of the source's. Registration asks for
	// bound storage and other steps for temporary storage; vertices are skinned only if the driver
	// filled the arrays.
	if (takeProcessBuffer(bufferIndex, driver, registration, registration && m_BoundBuffers, result))
	{
		m_BufferPrepared = true;
		skin(bufferIndex);
	}
	return result;
}

bool CColladaSkinnedMesh::takeProcessBuffer(u32 bufferIndex, video::IVideoDriver* driver, bool bound, bool allocate,
                                            u32& result)
{
	collada::CMeshBufferProxy* proxy = m_Buffers[bufferIndex].Buffer;
	// The driver lays out only what is asked for: the proxy keeps its other components.
	video::S3DVertexComponentArrays filled = proxy->m_Vertices;
	const u32 components = componentsOf(bufferIndex);
	result = driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components,
	                                  bound ? video::EPBT_BINDING : video::EPBT_TEMPORARY, filled,
	                                  &proxy->getDriverBinding(), allocate);
	// On failure the proxy's arrays stay untouched.
	if (!(result & EPBR_FILLED))
		return false;
	proxy->m_Vertices.Position = filled.Position;
	proxy->m_Vertices.PositionStride = filled.PositionStride;
	// skin writes plain float vectors, so any packed type, scale or offset taken over from the
	// source must be reset, or the results would be scaled a second time.
	proxy->m_Vertices.PositionType = video::S3DVertexComponentArrays::ECT_FLOAT;
	proxy->m_Vertices.PositionScale.set(1, 1, 1);
	proxy->m_Vertices.PositionOffset.set(0, 0, 0);
	// A null normal tells skin to leave normals out when they were not requested.
	proxy->m_Vertices.Normal = (components & ComponentNormal) ? filled.Normal : nullptr;
	proxy->m_Vertices.NormalStride = filled.NormalStride;
	return true;
}

void CColladaSkinnedMesh::skin(u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size())
		return;
	if (m_SkeletonChanged)
		prepareSkeletonMtxCache();
	const SBuffer& entry = m_Buffers[bufferIndex];
	video::S3DVertexComponentArrays& to = entry.Buffer->m_Vertices;
	const video::S3DVertexComponentArrays& from = entry.Buffer->getSourceVertices();
	if (!to.Position || !hasReadablePositions(from))
		return;
	const bool normals = to.Normal && hasFloatNormals(from);
	const collada::SSkin& skin = *m_pSkin;
	// This cursor runs on through the whole buffer and is never recomputed per vertex, so each
	// vertex must move it past all its own pairs.
	u32 pair = entry.WeightsOffset;
	for (u32 j = entry.Buffer->getVertexIndexStart(); j < entry.Buffer->getVertexIndexEnd(); ++j)
	{
		const core::vector3df source = positionAt(from, j);
		const core::vector3df sourceNormal = normals ? normalAt(from, j) : core::vector3df();
		core::vector3df position, normal;
		f32 weightSum = 0;
		const u32 influences = j < skin.vcount.size() ? skin.vcount[j] : 0;
		for (u32 n = 0; n < influences && pair + 1 < skin.v.size(); ++n, pair += 2)
		{
			const u32 joint = skin.v[pair], weightIndex = skin.v[pair + 1];
			// An influence with an unresolved joint or an index out of range is skipped, yet the
			// loop header still moves the cursor past its pair.
			if (joint >= m_MatrixCache.size() || !m_MatrixCache[joint].pJointMatrix || weightIndex >= skin.weights.size())
				continue;
			const f32 w = skin.weights[weightIndex];
			if (w == 0)
				continue;
			const core::matrix4& m = m_MatrixCache[joint].Matrix;
			core::vector3df moved;
			m.transformVect(moved, source);
			position += moved * w;
			if (normals)
			{
				core::vector3df turned = sourceNormal;
				m.rotateVect(turned);
				normal += turned * w;
			}
			weightSum += w;
		}
		if (weightSum == 0)
		{
			// Nothing moves the vertex: it keeps its stored place.
			position = source;
			normal = sourceNormal;
		}
		else if (weightSum != 1.0f)
		{
			// Brings the weights that counted to a sum of one. If 0.5 and 0.25 remain after a
			// joint was skipped, the sum 0.75 scales the result by 4/3; without this the vertex
			// would be pulled towards the origin.
			position *= 1.0f / weightSum;
			normal *= 1.0f / weightSum;
		}
		// The target is indexed by the mesh-wide vertex number j, not by the distance from the
		// start of the range.
		elementAt<core::vector3df>(to.Position, j, to.PositionStride) = position;
		if (normals)
			elementAt<core::vector3df>(to.Normal, j, to.NormalStride) = normal;
	}
}

void CColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex)
{
	// The source's buffer is returned once, and only if this draw made the source fill one.
	if (m_SourcePrepared)
	{
		m_pSourceMesh->releaseProcessBuffer(driver, bufferIndex);
		m_SourcePrepared = false;
	}
	IColladaSkinnedMesh::releaseProcessBuffer(driver, bufferIndex);
}

void CColladaSkinnedMesh::setIsSkinningEnabled(bool enabled)
{
	m_SkeletonChanged = !m_IsSkinningEnabled && enabled;
	if (!m_BufferPrepared)
		pointProxiesAtSource(!enabled);
	m_IsSkinningEnabled = enabled;
}

// Either shows the source's undeformed vertices through the proxies or empties them until skinned
// storage arrives.
void CColladaSkinnedMesh::pointProxiesAtSource(bool atSource)
{
	for (u32 i = 0; i < m_Buffers.size(); ++i)
	{
		video::S3DVertexComponentArrays& to = m_Buffers[i].Buffer->m_Vertices;
		const video::S3DVertexComponentArrays& from = m_Buffers[i].Buffer->getSourceVertices();
		to.Position = atSource ? from.Position : nullptr;
		to.Normal = atSource ? from.Normal : nullptr;
		// Null arrays need no layout; takeProcessBuffer sets the position layout together with the
		// pointer.
		if (!atSource)
			continue;
		to.PositionType = from.PositionType;
		to.PositionStride = from.PositionStride;
		to.PositionScale = from.PositionScale;
		to.PositionOffset = from.PositionOffset;
		to.NormalType = from.NormalType;
		to.NormalStride = from.NormalStride;
	}
}
} // namespace scene
} // namespace zaz
