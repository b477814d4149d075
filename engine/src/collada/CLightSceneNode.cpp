// The light node of a stored light record: its type, colour scaled by intensity and attenuation.
#include "collada/CLightSceneNode.h"

namespace zaz
{
namespace collada
{
namespace
{
//! The stored colour bytes times intensity / 255.
video::SColorf scaledColour(const SLight& light)
{
	// The factor is about 1/255, so a byte of 255 at intensity 2 gives about 2.0; nothing is
	// clamped here.
	const f32 k = light.intensity * 0.003921569f;
	return video::SColorf(f32(light.color.r) * k, f32(light.color.g) * k, f32(light.color.b) * k,
	                      f32(light.color.a) * k);
}

core::vector3df attenuationOf(const SPointLight* point)
{
	// A missing point record gives constant attenuation 1 with no linear or quadratic part, so the
	// light does not fade with distance.
	return point ? core::vector3df(point->constantAttenuation, point->linearAttenuation, point->quadraticAttenuation)
	             : core::vector3df(1, 0, 0);
}
} // namespace

// The base starts with placeholder values that setLightData replaces before the recalculation. The
// record's address is kept, so the record must outlive the node.
CLightSceneNode::CLightSceneNode(const CColladaDatabase& collada, SLight& light)
    : scene::CLightSceneNode(-1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 1.0f), m_pLight(&light)
{
	Collada = collada;
	setLightData(lightOf(light));
	doLightRecalc();
}

const c8* CLightSceneNode::getUID() const { return m_pLight->id.c_str(); }

video::SLight CLightSceneNode::lightOf(const SLight& light)
{
	video::SLight data;
	const video::SColorf colour = scaledColour(light);
	data.SpecularColor = colour;
	switch (light.type)
	{
	case SLight::ELT_AMBIENT:
		data.Type = video::ELT_AMBIENT;
		data.AmbientColor = colour;
		data.DiffuseColor = video::SColorf(0, 0, 0, 0);
		// Undoes the specular colour set before the switch, leaving an ambient light with its
		// ambient part only.
		data.SpecularColor = video::SColorf(0, 0, 0, 0);
		break;
	// The type is not assigned here and stays as the video::SLight constructor set it.
	case SLight::ELT_POINT:
		data.DiffuseColor = colour;
		data.Attenuation = attenuationOf(light.pPoint.get());
		break;
	case SLight::ELT_SPOT:
	{
		data.Type = video::ELT_SPOT;
		data.DiffuseColor = colour;
		const SSpotLight* spot = light.pSpot.get();
		// Without a spot record, attenuation, cone and falloff keep their constructed values.
		if (spot)
		{
			data.Attenuation = core::vector3df(spot->constantAttenuation, spot->linearAttenuation,
			                                   spot->quadraticAttenuation);
			data.OuterCone = spot->falloffAngle;
			data.Falloff = spot->falloffExponent;
		}
		break;
	}
	case SLight::ELT_DIRECTIONAL:
		data.Type = video::ELT_DIRECTIONAL;
		data.DiffuseColor = colour;
		break;
	default:
		break;
	}
	return data;
}
} // namespace collada
} // namespace zaz
