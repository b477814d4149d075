// zaz::scene::CColladaSkinnedMesh: a skin controller deformed on the CPU by its joints' scene nodes.
#ifndef ZAZ_C_COLLADA_SKINNED_MESH_H
#define ZAZ_C_COLLADA_SKINNED_MESH_H

#include "../ISceneNode.h"
#include "collada/CMeshBufferProxy.h"
#include "collada/IColladaSkinnedMesh.h"

namespace zaz
{
namespace collada
{
class IRootSceneNode;
} // namespace collada
namespace scene
{
//! Every source buffer gets a proxy; at each draw the skinned positions (and normals of lit materials)
//! go into a temporary process buffer the proxy points at, in world space. A vertex is carried to
//! J x B x S x p: bind shape S, the joint's inverse bind matrix B, the joint's absolute transformation J.
//! Influences naming no joint, no weight or an unfound joint are left out; a vertex left with no weight
//! keeps its stored place.
class CColladaSkinnedMesh : public IColladaSkinnedMesh
{
public:
	//! controller must be a skin of collada's file; skeletons is the instance's list (may be null).
	//! With temporaryBuffers the skinned vertices live in a process buffer taken for each draw. Without
	//! (and with a driver), each proxy gets storage bound to it at once, kept with the proxy: the
	//! vertices are skinned into it when the node registers the buffer and drawn from it. A proxy the
	//! driver gives no storage falls back to temporary buffers.
	CColladaSkinnedMesh(const collada::CColladaDatabase& collada, const collada::SController& controller,
	                    res::vector<res::String>* skeletons, collada::IRootSceneNode* root,
	                    bool temporaryBuffers = true, video::IVideoDriver* driver = nullptr);
	~CColladaSkinnedMesh() override;

	s32 getType() const override { return 2; }
	u32 getMeshBufferCount() const override { return m_Buffers.size(); }
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! World-space box from the joints' boxes, or around the joints; recomputed after the skeleton moved.
	const core::aabbox3df& getBoundingBox() const override;
	void onAnimate(u32 timeMs) override;
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
	                                u32 bufferIndex) override;
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;
	void skin(u32 bufferIndex) override;
	void setIsSkinningEnabled(bool enabled) override;

	//! Finds the joints below skeletonRoot by scope id (not grabbed).
	void attach(ISceneNode* skeletonRoot);

	const collada::SSkin* getSkin() const { return m_pSkin; }
	bool isBindShapeIdentity() const { return m_IsBindShapeIdentity; }
	IColladaMesh* getSourceMesh() const { return m_pSourceMesh; }

private:
	struct SMatrixCacheEntry
	{
		core::matrix4 Matrix;
		const core::matrix4* pJointMatrix = nullptr;
	};
	struct SBuffer
	{
		collada::CMeshBufferProxy* Buffer = nullptr;
		u32 WeightsOffset = 0;
	};

	void instanciateMesh(collada::IRootSceneNode* root);
	void prepareSkinBuffers(bool temporaryBuffers, video::IVideoDriver* driver);
	//! Asks the driver for the proxy's positions (and normals), from storage bound to the proxy or
	//! from a temporary buffer, and points the proxy at them; true when it gave them (then the proxy
	//! must be skinned). result is the driver's answer.
	bool takeProcessBuffer(u32 bufferIndex, video::IVideoDriver* driver, bool bound, bool allocate, u32& result);
	void resolveJoints();
	void prepareSkeletonMtxCache();
	void computeBoundingBox() const;
	//! The process-buffer components buffer i needs: positions, and normals for lit materials.
	u32 componentsOf(u32 bufferIndex) const;
	void pointProxiesAtSource(bool atSource);

	bool m_IsBindShapeIdentity = true;
	mutable bool m_SkeletonChanged = false;
	bool m_JointsUnresolved = true;
	bool m_SourcePrepared = false;
	//! Some proxies have storage bound to them, which the registration fills.
	bool m_BoundBuffers = false;
	mutable core::array<SMatrixCacheEntry> m_MatrixCache;
	mutable core::aabbox3df m_BoundingBox;
	core::array<SBuffer> m_Buffers;
	IColladaMesh* m_pSourceMesh = nullptr;
	const collada::SSkin* m_pSkin;
	core::matrix4 m_BindShape;
	res::vector<res::String>* m_pSkeletons;
	ISceneNode* m_pSkeletonRoot = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
