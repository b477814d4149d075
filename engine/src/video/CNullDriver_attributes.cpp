// Null driver conversion of materials to and from attribute lists.
#include "CAttributes.h"
#include "CNullDriver.h"

#include <cstdio>

namespace zaz
{
namespace video
{
namespace
{
// Turns a material into a named attribute list and fills a material from such a list. Both
// directions walk the same two flag tables and share the texture naming helper, so a value is
// asked for under the name it was written with. The depth function sits between the two tables in
// the list. Reading goes through the material's setters and replaces just the fields the list
// covers, so the material passed in keeps the rest, such as its thickness.
struct SFlagAttribute
{
	// Serves as the key in both directions, so after a change here the reader no longer finds the
	// value in lists saved under the old name.
	const c8* name;
	E_MATERIAL_FLAG flag;
};

//! The switches written before "ZBufferFunc", then those after it, in the order of the list.
const SFlagAttribute FlagsBeforeFunc[] = {{"Wireframe", EMF_WIREFRAME},
                                          {"GouraudShading", EMF_GOURAUD_SHADING},
                                          {"Lighting", EMF_LIGHTING},
                                          {"ZWriteEnable", EMF_ZWRITE_ENABLE},
                                          {"ZBuffer", EMF_ZBUFFER}};
const SFlagAttribute FlagsAfterFunc[] = {{"BackfaceCulling", EMF_BACK_FACE_CULLING},
                                         {"FrontfaceCulling", EMF_FRONT_FACE_CULLING},
                                         {"FogEnable", EMF_FOG_ENABLE},
                                         {"NormalizeNormals", EMF_NORMALIZE_NORMALS}};

// Mask for the low three bits of Funcs, where the depth function is kept: a stored 12 is read as
// 12 & 7 = 4.
const u32 DepthFunctionBits = 7;
// Bounds the loops of the writer and the reader, which therefore cover the same layers.
const u32 TextureAttributeCount = 4;

//! "Texture1" to "Texture4" for layers 0 to 3.
void textureAttributeName(u32 layer, c8 (&name)[16])
{
	snprintf(name, sizeof(name), "Texture%u", layer + 1);
}
} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
	// The list is created here and its reference passes to the caller, who has to release it.
	io::CAttributes* attributes = new io::CAttributes(this);
	attributes->addEnum("Type", static_cast<s32>(material.MaterialType), sBuiltInMaterialTypeNames);
	attributes->addColor("Ambient", material.AmbientColor);
	attributes->addColor("Diffuse", material.DiffuseColor);
	attributes->addColor("Emissive", material.EmissiveColor);
	attributes->addColor("Specular", material.SpecularColor);
	attributes->addFloat("Shininess", material.Shininess);
	attributes->addFloat("Param1", material.MaterialTypeParams[0]);
	attributes->addFloat("Param2", material.MaterialTypeParams[1]);
	for (u32 layer = 0; layer < TextureAttributeCount; ++layer)
	{
		c8 name[16];
		textureAttributeName(layer, name);
		attributes->addTexture(name, material.getTexture(layer));
	}
	for (const SFlagAttribute& attribute : FlagsBeforeFunc)
		attributes->addBool(attribute.name, material.getFlag(attribute.flag));
	// Just the depth bits are exported; the other bits of Funcs do not reach the list.
	attributes->addInt("ZBufferFunc", static_cast<s32>(material.Funcs & DepthFunctionBits));
	for (const SFlagAttribute& attribute : FlagsAfterFunc)
		attributes->addBool(attribute.name, material.getFlag(attribute.flag));
	return attributes;
}

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes)
{
	if (!attributes)
		return;
	// Set before the search, so a type name that no renderer carries ends as solid and not as the
	// type outMaterial came with.
	outMaterial.setMaterialType(EMT_SOLID);
	const core::stringc typeName = attributes->getAttributeAsString("Type");
	// The position in MaterialRenderers doubles as the type number: a match at index 5 selects
	// type 5. With equal names the first one wins.
	for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		if (MaterialRenderers[i].Name == typeName)
		{
			outMaterial.setMaterialType(static_cast<E_MATERIAL_TYPE>(i));
			break;
		}

	outMaterial.setAmbientColor(attributes->getAttributeAsColor("Ambient"));
	outMaterial.setDiffuseColor(attributes->getAttributeAsColor("Diffuse"));
	outMaterial.setEmissiveColor(attributes->getAttributeAsColor("Emissive"));
	outMaterial.setSpecularColor(attributes->getAttributeAsColor("Specular"));
	outMaterial.setShininess(attributes->getAttributeAsFloat("Shininess"));
	outMaterial.setMaterialTypeParam(0, attributes->getAttributeAsFloat("Param1"));
	outMaterial.setMaterialTypeParam(1, attributes->getAttributeAsFloat("Param2"));
	for (u32 layer = 0; layer < TextureAttributeCount; ++layer)
	{
		c8 name[16];
		textureAttributeName(layer, name);
		outMaterial.setTexture(layer, attributes->getAttributeAsTexture(name));
	}
	// Setting the lighting flag and setting the colours each refresh the diffuse batching rule, so
	// these flags may follow the colours in either order.
	for (const SFlagAttribute& attribute : FlagsBeforeFunc)
		outMaterial.setFlag(attribute.flag, attributes->getAttributeAsBool(attribute.name));
	// Intended: corrupted data: a value past bits 0 to 2 (a hostile file) spilled into the material's other function bits.
	outMaterial.setFuncs((outMaterial.Funcs & ~DepthFunctionBits) |
	                     (static_cast<u32>(attributes->getAttributeAsInt("ZBufferFunc")) & DepthFunctionBits));
	for (const SFlagAttribute& attribute : FlagsAfterFunc)
		outMaterial.setFlag(attribute.flag, attributes->getAttributeAsBool(attribute.name));
}
} // namespace video
} // namespace zaz
