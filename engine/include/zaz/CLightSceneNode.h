// zaz::scene::CLightSceneNode: keeps a light record in step with its node and hands it to the driver.
#ifndef ZAZ_C_LIGHT_SCENE_NODE_H
#define ZAZ_C_LIGHT_SCENE_NODE_H

#include "ILightSceneNode.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class CLightSceneNode : public ILightSceneNode
{
public:
	CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius);

	void setLightData(const video::SLight& light) override { LightData = light; }
	const video::SLight& getLightData() const override { return LightData; }
	video::SLight& getLightData() override { return LightData; }

	//! Brings the light's data up to date, then registers for the light pass when visible.
	void OnRegisterSceneNode() override;
	//! Hands the light to the driver, drawing its extent first when debug data are on.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return BBox; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Attenuation, cones, falloff and the light type keep their values when their attributes are missing.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	//! A parentless copy with this node's light, owned by the caller.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

	//! World matrix, position, direction, box and culling from the node and the light type.
	void doLightRecalc();

private:
	void drawDebugExtent(video::IVideoDriver* driver);

	video::SLight LightData;
	core::aabbox3df BBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};
} // namespace scene
} // namespace zaz

#endif
