// zaz::scene::CTerrainSceneNode: the geo-mip-mapped terrain: height-map loading, patches, levels and drawing.
#ifndef ZAZ_C_TERRAIN_SCENE_NODE_H
#define ZAZ_C_TERRAIN_SCENE_NODE_H

#include "ITerrainSceneNode.h"
#include "SMesh.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class CDynamicMeshBuffer;

//! The node draws in world space from its own position, rotation and scale (getPosition and its peers
//! answer those); the scene-node transform is not used. Loading (CTerrainSceneNode.cpp) and the
//! per-frame levels (CTerrainSceneNode_lod.cpp) share the data below.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
	//! maxLOD below 1 becomes 1. The node is attached to a parent before a height map is loaded.
	CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
	                  const core::vector3df& position = core::vector3df(0, 0, 0),
	                  const core::quaternion& rotation = core::quaternion(),
	                  const core::vector3df& scale = core::vector3df(1, 1, 1));
	~CTerrainSceneNode() override;

	bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                   s32 smoothFactor = 0) override;
	bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerSample = 16,
	                      video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                      s32 smoothFactor = 0) override;

	//! Chooses the patches' levels, builds the frame's indices and registers for the automatic pass.
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return TerrainData.BoundingBox; }
	const core::aabbox3df& getBoundingBox(s32 patchRow, s32 patchColumn) const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Mesh.getMeshBufferCount(); }
	ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

	const core::vector3df& getScale() const override { return TerrainData.Scale; }
	void setScale(const core::vector3df& scale) override;
	const core::quaternion& getRotation() const override { return TerrainData.Rotation; }
	void setRotation(const core::quaternion& rotation) override;
	const core::vector3df& getPosition() const override { return TerrainData.Position; }
	void setPosition(const core::vector3df& position) override;
	//! The point rotations turn about; the vertices move at the next transform change.
	void setRotationPivot(const core::vector3df& pivot);

	u32 getIndexCount() const override { return RenderIndexCount; }
	IMesh* getMesh() override { return &Mesh; }
	IDynamicMeshBuffer* getRenderBuffer() override;
	void getMeshBufferForLOD(IDynamicMeshBuffer& target, s32 lod = 0) const override;
	s32 getIndicesForPatch(core::array<u32>& indices, s32 patchRow, s32 patchColumn, s32 lod = 0) override;
	s32 getCurrentLODOfPatches(core::array<s32>& lods) const override;
	void setLODOfPatch(s32 patchRow, s32 patchColumn, s32 lod = 0) override;
	//! Every patch at one level, or patch i at lods[i].
	void setCurrentLODOfPatches(s32 lod);
	void setCurrentLODOfPatches(const core::array<s32>& lods);
	const core::vector3df& getTerrainCenter() const override { return TerrainData.Center; }
	f32 getHeight(f32 x, f32 z) const override;
	void setCameraMovementDelta(f32 delta) override { CameraMovementDelta = delta; }
	void setCameraRotationDelta(f32 delta) override { CameraRotationDelta = delta; }
	void setDynamicSelectorUpdate(bool) override {}
	bool overrideLODDistance(s32 lod, f64 distance) override;
	void scaleTexture(f32 resolution = 1.0f, f32 resolution2 = 0.0f) override;

	//! The base attributes, then "Heightmap", "TextureScale1" and "TextureScale2".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Loads a "Heightmap" other than the current one, applies the texture scales, then the base attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	//! A copy loaded from the same height map, attached to newParent (this node's parent when null);
	//! without any parent it gets newManager (this node's manager when null) and the caller's reference.
	ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

	//! Squared distances from which each level is used.
	const core::array<f64>& getLODThresholds() const { return TerrainData.LODThresholds; }
	s32 getMaxLOD() const { return TerrainData.MaxLOD; }
	s32 getPatchCount() const { return TerrainData.PatchCount; }
	s32 getSize() const { return TerrainData.Size; }

	//! Chooses each patch's level from the active camera (skipped while it stands still).
	void preRenderLODCalculations();
	//! Writes the indices of every drawn patch into the render buffer.
	void preRenderIndicesCalculations();

private:
	struct STerrainPatch
	{
		s32 CurrentLOD = -1;
		core::aabbox3df BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
		core::vector3df Center;
		STerrainPatch* PrevRow = nullptr;
		STerrainPatch* NextRow = nullptr;
		STerrainPatch* NextColumn = nullptr;
		STerrainPatch* PrevColumn = nullptr;
	};

	struct STerrainData
	{
		s32 Size = 0;
		core::vector3df Position;
		core::quaternion Rotation;
		core::vector3df RotationPivot;
		core::vector3df Scale;
		core::vector3df Center;
		s32 PatchSize;
		s32 CellsPerPatch;
		s32 PatchCount = 0;
		s32 MaxLOD;
		core::aabbox3df BoundingBox = core::aabbox3df(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f);
		core::array<f64> LODThresholds;
		core::array<STerrainPatch> Patches;
	};

	// ---- loading (CTerrainSceneNode.cpp)
	//! Whether a grid of size x size vertices is within what a terrain may allocate, with a log line when not.
	static bool isAffordableSize(s32 size);
	//! A new height-map buffer for size² vertices, of the index width that size needs.
	static CDynamicMeshBuffer* createHeightMapBuffer(s32 size);
	//! Installs a filled height-map buffer as the terrain: smoothing, normals, render vertices, patches.
	void installHeightMap(CDynamicMeshBuffer* heightMap, s32 size, s32 smoothFactor);
	void limitMaxLOD();
	void smoothTerrain(IDynamicMeshBuffer* heightMap, s32 smoothFactor) const;
	void calculateNormals(IDynamicMeshBuffer* heightMap) const;
	void createPatches();
	void calculatePatchData();
	void applyTransformation();
	//! Where a world point lies on the grid, in rows and columns; false when it cannot lie on it.
	bool gridCoordinates(f32 x, f32 z, f32& row, f32& column) const;

	// ---- levels and indices (CTerrainSceneNode_lod.cpp)
	void calculateDistanceThresholds();
	//! The threshold of level lod for the terrain's scale and patch size.
	f64 distanceThreshold(s32 lod) const;
	//! The vertex index of corner (x, z) of patch (patchRow, patchColumn), moved onto a coarser
	//! neighbour's vertices along a shared border.
	u32 getIndex(s32 patchRow, s32 patchColumn, s32 patchIndex, s32 x, s32 z) const;
	//! Appends the quads of one patch at its level, six indices each, through write.
	template <class Write>
	void writePatchQuads(s32 patchRow, s32 patchColumn, s32 lod, Write write) const;
	template <class Index>
	void preRenderIndicesCalculationsDirect(Index* out);
	s32 clampLOD(s32 lod) const;

	STerrainData TerrainData;
	SMesh Mesh;
	CDynamicMeshBuffer* RenderBuffer = nullptr;
	u32 RenderIndexCount = 0;
	bool LODDistancesOverridden = false;
	bool PivotIsCenter = true;
	bool ForceLODUpdate = false;
	core::vector3df LastCameraPosition = core::vector3df(-99999.9f, -99999.9f, -99999.9f);
	core::vector3df LastCameraRotation = core::vector3df(-99999.9f, -99999.9f, -99999.9f);
	f32 LastCameraFOV = 0.0f;
	f32 CameraMovementDelta = 10.0f;
	f32 CameraRotationDelta = 1.0f;
	f32 CameraFOVDelta = 0.1f;
	f32 TextureScale1 = 1.0f;
	f32 TextureScale2 = 1.0f;
	core::stringc HeightmapName;
	io::IFileSystem* FileSystem = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
