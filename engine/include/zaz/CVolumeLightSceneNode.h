// zaz::scene::CVolumeLightSceneNode: the volume light's geometry in one mesh buffer, drawn blended.
#ifndef ZAZ_C_VOLUME_LIGHT_SCENE_NODE_H
#define ZAZ_C_VOLUME_LIGHT_SCENE_NODE_H

#include "CMeshBuffer.h"
#include "IVolumeLightSceneNode.h"
#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
//! The foot is the rectangle LightDimensions x by z at height 0; U slices along x and V slices along z rise
//! from it away from a light point LPDistance shaft lengths below, LightDimensions y long. Built once per
//! change; duplicate corners are stored once.
class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
	CVolumeLightSceneNode(s32 id = -1, u32 subdivU = 32, u32 subdivV = 32,
	                      video::SColor foot = video::SColor(51, 0, 230, 180),
	                      video::SColor tail = video::SColor(0, 0, 0, 0),
	                      const core::vector3df& position = core::vector3df(0, 0, 0),
	                      const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                      const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CVolumeLightSceneNode() override;

	void setSubDivideU(u32 inU) override;
	void setSubDivideV(u32 inV) override;
	u32 getSubDivideU() const override { return SubdivideU; }
	u32 getSubDivideV() const override { return SubdivideV; }
	void setFootColour(video::SColor inColour) override;
	void setTailColour(video::SColor inColour) override;
	video::SColor getFootColour() const override { return FootColour; }
	video::SColor getTailColour() const override { return TailColour; }

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	video::SMaterial* getMaterial(u32) override { return &Buffer->Material; }
	u32 getMaterialCount() const override { return 1; }
	//! Subdivisions, colours and placement; the light point's distance and the dimensions are the defaults.
	ISceneNode* clone() override;
	//! The base attributes, then "lpDistance", "subDivideU", "subDivideV", "footColour", "tailColour",
	//! "lightDimension".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them with a distance of at least 8 and subdivisions of at least 1, then the base attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	const IMeshBuffer* getMeshBuffer() const { return Buffer; }

private:
	void constructLight();
	void addToBuffer(const video::S3DVertex& vertex);
	core::vector3df tailPoint(const core::vector3df& foot, const core::vector3df& lightPoint) const;

	CMeshBuffer<video::S3DVertex>* Buffer;
	f32 LPDistance = 8.0f;
	u32 SubdivideU;
	u32 SubdivideV;
	video::SColor FootColour;
	video::SColor TailColour;
	core::vector3df LightDimensions{1.0f, 1.2f, 1.0f};
};
} // namespace scene
} // namespace zaz

#endif
