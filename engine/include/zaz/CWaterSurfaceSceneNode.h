// zaz::scene::CWaterSurfaceSceneNode: a mesh node whose vertices bob in a travelling wave.
#ifndef ZAZ_C_WATER_SURFACE_SCENE_NODE_H
#define ZAZ_C_WATER_SURFACE_SCENE_NODE_H

#include "CMeshSceneNode.h"

namespace zaz
{
namespace scene
{
class ISceneManager;

//! Keeps the mesh it is given as the rest shape and draws a copy of it, whose heights every registration
//! recomputes from the rest shape and the engine timer: y0 + (sin(t + x0 / length) + cos(t + z0 / length))
//! x height, t the timer's milliseconds / speed. A stopped timer freezes the wave; an invisible node does
//! not animate. Drawing, materials and cloning (a plain mesh node of the copy) are the mesh node's.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
	//! Asks sceneManager's mesh manipulator for the copy; the parent is attached by the caller.
	CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
	                       ISceneManager* sceneManager, s32 id = -1,
	                       const core::vector3df& position = core::vector3df(0, 0, 0),
	                       const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                       const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CWaterSurfaceSceneNode() override;

	//! Registers, animates the copy, then lets the mesh node register for its passes.
	void OnRegisterSceneNode() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }
	//! "WaveLength", "WaveSpeed", "WaveHeight", the mesh node's attributes, with "Mesh" naming the rest shape.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads the wave and the mesh node's attributes; a new rest shape gets a fresh copy.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	const IMesh* getRestMesh() const { return RestMesh; }

private:
	void animateWaterSurface();
	//! Makes the node's mesh the rest shape and shows a copy of it.
	void showCopyOfMesh();

	f32 WaveLength;
	f32 WaveSpeed;
	f32 WaveHeight;
	IMesh* RestMesh = nullptr;
	//! The manager whose manipulator copies meshes and recalculates normals (not grabbed).
	ISceneManager* Manager;
};
} // namespace scene
} // namespace zaz

#endif
