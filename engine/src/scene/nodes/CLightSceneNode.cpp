// The light node: light record defaults, recalculation from the node's world matrix, light pass and debug extent.
#include "CLightSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
namespace
{
// Keeps a light record in step with its scene node and hands it to the driver during the light
// pass. Registration calls doLightRecalc, which derives direction, position, bounding box and
// culling mode from the world matrix, the radius and the light type; render then passes on the
// finished record. Attributes cover the settings but not the derived values, so a loaded light is
// fully consistent only after the next recalculation.
video::SColor toByteColor(const video::SColorf& c)
{
	// The casts cut off the fraction, so a channel of 0.5 gives 127 and 1.0 gives 255. Alpha comes
	// first.
	return video::SColor(u32(c.A * 255.0f), u32(c.R * 255.0f), u32(c.G * 255.0f), u32(c.B * 255.0f));
}
} // namespace

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
    : ILightSceneNode(id, position)
{
	LightData.AmbientColor = video::SColorf(0, 0, 0, 1);
	LightData.DiffuseColor = color;
	// Lifts the specular colour towards white: a channel of 0 gives 0.3, 0.5 gives 0.65 and 1
	// stays 1.
	LightData.SpecularColor = video::SColorf(0.3f + 0.7f * color.R, 0.3f + 0.7f * color.G, 0.3f + 0.7f * color.B,
	                                         0.3f + 0.7f * color.A);
	LightData.Radius = radius;
	// Comes last because the box is computed from the radius set above.
	doLightRecalc();
}

// A type that matches none of the branches keeps its previous direction, position, box and culling
// mode.
void CLightSceneNode::doLightRecalc()
{
	const core::matrix4& world = getAbsoluteTransformation();
	LightData.AbsoluteTransformation = world;
	const video::E_LIGHT_TYPE type = LightData.Type;
	if (type == video::ELT_SPOT || type == video::ELT_DIRECTIONAL)
	{
		// Elements 8 to 10 are the node's local Z axis in world space, so turning the node turns
		// the light.
		core::vector3df direction(world[8], world[9], world[10]);
		const f32 len = direction.getLength();
		// Node scale lengthens the axis, so (0, 0, 2) is brought back to (0, 0, 1). A zero axis is
		// left alone to avoid dividing by zero.
		LightData.Direction = len != 0.0f ? direction / len : direction;
	}
	if (type == video::ELT_POINT || type == video::ELT_SPOT)
	{
		// The half-extent grows with the square of the radius: radius 10 gives 50, a box 100 units
		// wide.
		const f32 r = LightData.Radius * LightData.Radius * 0.5f;
		BBox = core::aabbox3df(-r, -r, -r, r, r, r);
		setAutomaticCulling(EAC_BOX);
		LightData.Position = getAbsolutePosition();
	}
	else if (type == video::ELT_DIRECTIONAL)
	{
		BBox = core::aabbox3df(0, 0, 0, 0, 0, 0);
		// A directional light reaches everywhere and its box is a single point, so box culling
		// could wrongly drop it.
		setAutomaticCulling(EAC_OFF);
	}
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ILightSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addColorf("AmbientColor", LightData.AmbientColor);
	out->addColorf("DiffuseColor", LightData.DiffuseColor);
	out->addColorf("SpecularColor", LightData.SpecularColor);
	out->addVector3d("Attenuation", LightData.Attenuation);
	out->addFloat("Radius", LightData.Radius);
	out->addFloat("OuterCone", LightData.OuterCone);
	out->addFloat("InnerCone", LightData.InnerCone);
	out->addFloat("Falloff", LightData.Falloff);
	out->addBool("CastShadows", LightData.CastShadows);
	out->addEnum("LightType", LightData.Type, video::LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
	LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
	LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
	// Attributes tested with existsAttribute keep their current value when the input lacks them;
	// the others are read unconditionally.
	if (in->existsAttribute("Attenuation"))
		LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
	LightData.Radius = in->getAttributeAsFloat("Radius");
	if (in->existsAttribute("OuterCone"))
		LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
	if (in->existsAttribute("InnerCone"))
		LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
	if (in->existsAttribute("Falloff"))
		LightData.Falloff = in->getAttributeAsFloat("Falloff");
	LightData.CastShadows = in->getAttributeAsBool("CastShadows");
	// A missing or unknown type reads as -1, a light of no kind.
	LightData.Type = video::E_LIGHT_TYPE(in->getAttributeAsEnumeration("LightType", video::LightTypeNames));
	ILightSceneNode::deserializeAttributes(in, options);
}

ISceneNode* CLightSceneNode::clone(ISceneNode*, ISceneManager*)
{
	CLightSceneNode* copy = new CLightSceneNode(ID, Position, LightData.DiffuseColor, LightData.Radius);
	copy->cloneMembers(this);
	// The constructor took just the diffuse colour and radius, so the full record replaces the
	// defaults it made, and the box follows to match the copied type.
	copy->LightData = LightData;
	copy->BBox = BBox;
	return copy;
}

void CLightSceneNode::OnRegisterSceneNode()
{
	// Done even for a hidden light, so the record follows the node's latest world matrix.
	doLightRecalc();
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_LIGHT, nullptr, NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::drawDebugExtent(video::IVideoDriver* driver)
{
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	video::SMaterial unlit;
	// Lighting is off so that the lines show the light's own colour instead of being shaded.
	unlit.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(unlit);
	const video::SColor color = toByteColor(LightData.DiffuseColor);
	if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT)
		driver->draw3DBox(BBox, color);
	else if (LightData.Type == video::ELT_DIRECTIONAL)
		driver->draw3DLine(core::vector3df(0, 0, 0), LightData.Direction * LightData.Radius, color);
}

void CLightSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!driver)
		return;
	if (DebugDataVisible & 1)
		drawDebugExtent(driver);
	driver->addDynamicLight(LightData);
}
} // namespace scene
} // namespace zaz
