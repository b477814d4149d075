// Materials turned into attribute lists and back through the null driver.
#include "CNullDriver.h"
#include "FakeTexture.h"
#include "IAttributes.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Writes materials to attribute lists and reads them into other materials to see what comes
// through. Each test gets its own fixture object, and so its own null driver. The test of the
// built-in types goes through roundTrip, while the other two create the list themselves so they
// can inspect or change it before reading. Whoever creates a list drops it.
class MaterialAttributes : public ::testing::Test
{
protected:
	~MaterialAttributes() override { Driver->drop(); }

	video::SMaterial roundTrip(const video::SMaterial& material)
	{
		io::IAttributes* attributes = Driver->createAttributesFromMaterial(material);
		// A default material, so a field the list fails to carry shows up with its default value
		// and not the source's.
		video::SMaterial result;
		Driver->fillMaterialStructureFromAttributes(result, attributes);
		attributes->drop();
		return result;
	}

	video::IVideoDriver* Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(4, 4));
};

TEST_F(MaterialAttributes, EveryBuiltInTypeSurvivesTheRoundTrip)
{
	for (u32 type = 0; type < video::EMT_COUNT; ++type)
	{
		video::SMaterial material;
		material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
		EXPECT_EQ(roundTrip(material).MaterialType, static_cast<video::E_MATERIAL_TYPE>(type))
		    << video::sBuiltInMaterialTypeNames[type];
	}
}

TEST_F(MaterialAttributes, FieldsAndSwitchesSurviveTheRoundTrip)
{
	FakeTexture* texture = new FakeTexture("layer2.png");
	video::SMaterial material;
	// The sixteen channel values all differ, so swapped channels or swapped colours are noticed.
	material.setAmbientColor(video::SColor(1, 2, 3, 4));
	material.setDiffuseColor(video::SColor(5, 6, 7, 8));
	material.setEmissiveColor(video::SColor(9, 10, 11, 12));
	material.setSpecularColor(video::SColor(13, 14, 15, 16));
	material.setShininess(17.5f);
	material.setMaterialTypeParam(0, 0.25f);
	material.setMaterialTypeParam(1, 0.75f);
	material.setTexture(1, texture);
	material.setFlag(video::EMF_WIREFRAME, true);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_FRONT_FACE_CULLING, true);
	material.setFlag(video::EMF_NORMALIZE_NORMALS, true);
	// Sets bits above the three of the depth function; the list must hold only the 5.
	material.setFuncs(0x30 | 5);

	io::IAttributes* attributes = Driver->createAttributesFromMaterial(material);
	EXPECT_EQ(attributes->getAttributeAsInt("ZBufferFunc"), 5);
	// Attribute names count layers from one, so layer 1 is Texture2.
	EXPECT_EQ(attributes->getAttributeAsTexture("Texture2"), texture);
	video::SMaterial result;
	// A bit the source lacks. Ending at 0x45 shows both that it survived the reading and that the
	// source's 0x30 did not travel.
	result.setFuncs(0x40);
	Driver->fillMaterialStructureFromAttributes(result, attributes);
	attributes->drop();

	EXPECT_EQ(result.AmbientColor, video::SColor(1, 2, 3, 4));
	EXPECT_EQ(result.DiffuseColor, video::SColor(5, 6, 7, 8));
	EXPECT_EQ(result.EmissiveColor, video::SColor(9, 10, 11, 12));
	EXPECT_EQ(result.SpecularColor, video::SColor(13, 14, 15, 16));
	EXPECT_EQ(result.Shininess, 17.5f);
	EXPECT_EQ(result.MaterialTypeParams[0], 0.25f);
	EXPECT_EQ(result.MaterialTypeParams[1], 0.75f);
	EXPECT_EQ(result.getTexture(1), texture);
	EXPECT_EQ(result.getTexture(0), nullptr);
	EXPECT_TRUE(result.getFlag(video::EMF_WIREFRAME));
	EXPECT_FALSE(result.getFlag(video::EMF_LIGHTING));
	EXPECT_TRUE(result.getFlag(video::EMF_FRONT_FACE_CULLING));
	EXPECT_TRUE(result.getFlag(video::EMF_NORMALIZE_NORMALS));
	EXPECT_EQ(result.getFlag(video::EMF_ZBUFFER), material.getFlag(video::EMF_ZBUFFER));
	EXPECT_EQ(result.Funcs, 0x40u | 5u) << "only the depth function bits are read";
	// Both materials give up their references here, leaving only the test's own one for the drop
	// below.
	material.setTexture(1, nullptr);
	result.setTexture(1, nullptr);
	texture->drop();
}

TEST_F(MaterialAttributes, UnknownTypeNamesReadBackAsSolid)
{
	video::SMaterial material;
	material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	io::IAttributes* attributes = Driver->createAttributesFromMaterial(material);
	EXPECT_EQ(attributes->getAttributeAsString("Type"), core::stringc("trans_add"));
	attributes->setAttribute("Type", "no_such_type");
	video::SMaterial result;
	// Differs from solid, so the EMT_SOLID expected below cannot be a leftover.
	result.setMaterialType(video::EMT_LIGHTMAP);
	Driver->fillMaterialStructureFromAttributes(result, attributes);
	EXPECT_EQ(result.MaterialType, video::EMT_SOLID);

	// A depth function past its three bits leaves the material's other function bits alone.
	attributes->setAttribute("ZBufferFunc", 0x7D);
	// 0x7D & 7 is 5, which joins the kept 0x40 to make 0x45; had the upper bits come through, the
	// word would be 0x7D.
	result.setFuncs(0x40);
	Driver->fillMaterialStructureFromAttributes(result, attributes);
	EXPECT_EQ(result.Funcs, 0x40u | 5u);
	attributes->drop();
	// A null list must be accepted; the check is simply that the call returns.
	Driver->fillMaterialStructureFromAttributes(result, nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
