// SMaterial: default words, change marks and flags, the lazily refreshed hash, equality, ordering and
// texture ownership of the layers.
#include "FakeTexture.h"
#include "SMaterial.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <new>

using namespace zaz;
using namespace zaz::video;
using zaz::test::FakeTexture;

namespace
{
// Checks the words SMaterial keeps beside its plain fields: RenderFlags with the switches, Flags
// with marks for the parts of the hash that are stale, and HashValue with the cached hash. Setters
// mark parts, and updateHashValue, getHashValue and the comparisons recompute what is marked.
// Several tests therefore refresh first, so that the marks they find afterwards come from the edit
// alone. Further tests count texture references and follow texture matrices through copies and
// assignments.
const SColor Red(0xFFFF0000);

// Recomputes the expected hash apart from SMaterial: each step multiplies by 13 and adds a byte,
// wrapping at 32 bits. A single byte 2 gives 1973 x 13 + 2 = 25651; no bytes give 1973.
u32 referenceByteHash(const u8* bytes, size_t count)
{
	u32 h = 1973;
	for (size_t i = 0; i < count; ++i)
		h = h * 13 + bytes[i];
	return h;
}
} // namespace

TEST(Material, DefaultWordsAndFirstComparisonComputesOnlyTheRemainder)
{
	SMaterial m;
	EXPECT_EQ(m.HashValue, 1u);
	EXPECT_EQ(m.RenderFlags, 0x387u);
	EXPECT_EQ(m.Funcs, 3u);
	// Of the stale marks, type is 1, texture 2 and remainder 4. 0xFC has only the last, so the
	// first refresh leaves the other two parts at 0.
	EXPECT_EQ(m.Flags, 0xFCu);
	EXPECT_EQ(m.MaterialType, EMT_SOLID);
	EXPECT_EQ(m.AmbientColor.toA8R8G8B8(), 0xFFFFFFFFu);
	EXPECT_EQ(m.EmissiveColor.toA8R8G8B8(), 0u);
	EXPECT_EQ(m.Thickness, 1.f);
	EXPECT_TRUE(m.getFlag(EMF_PER_VERTEX_MATERIAL_COLOR));
	EXPECT_TRUE(m.isDiffuseBatchable());

	const SMaterial other;
	EXPECT_TRUE(m == other);
	// The type part lies in bits 24-31, the texture part in bits 12-23 and the remainder in bits
	// 1-11.
	EXPECT_EQ(m.HashValue & 0xFFFFF000u, 0u) << "type and texture parts stay 0 until marked";
	EXPECT_EQ(m.Flags, 0xF8u) << "a refresh clears only the three stale marks";

	// The remainder part hashes RenderFlags without bits 0-4, then Funcs .. MaterialTypeParams, little-endian.
	const u8 bytes[44] = {0x80, 0x03, 0, 0,    3,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,
	                      0,    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,    0x80, 0x3F, 0,    0,
	                      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
	// The shift and the mask put the remainder in bits 1-11, and bit 0 is set as in a new
	// material. RenderFlags enters as 0x387 without its low five bits, 0x380, hence the leading
	// bytes 0x80 and 0x03.
	EXPECT_EQ(m.getHashValue(), ((referenceByteHash(bytes, sizeof(bytes)) >> 8) & 0xFFEu) | 1u);
}

TEST(Material, TypePartCodesTheTypeAndCriticalFlags)
{
	SMaterial m;
	m.setMaterialType(EMT_TRANSPARENT_ALPHA_CHANNEL);
	// The new type mark 1 joins the remainder mark 4 left from construction.
	EXPECT_EQ(m.Flags & 7u, 5u);
	// Type code of 14 is 14 x 14 mod 16 = 4; RenderFlags bits 1-4 of 0x387 are 0011.
	EXPECT_EQ(m.getHashValue() >> 24, 0x43u);
	m.setFlag(EMF_FOG_ENABLE, true);
	// Fog sets bit 4 of RenderFlags, so the low half goes from 0011 to 1011 while the type code
	// stays 4.
	EXPECT_EQ(m.getHashValue() >> 24, 0x4Bu);
}

TEST(Material, FlagSettingTable)
{
	struct Case
	{
		const char* name;
		void (*edit)(SMaterial&);
		u32 renderFlags;
		// Checked apart from renderFlags because the switch does not show there: the first case
		// turns it off and the word stays 0x387.
		bool perVertexColor;
		u32 flags;
	};
	// In RenderFlags, 2 is lighting and 4 is batchable, so 0x383 is the default word without
	// batchable.
	const Case cases[] = {
	    {"per-vertex colour off keeps batchable while diffuse equals ambient",
	     [](SMaterial& m) { m.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, false); }, 0x387, false, 0xFC},
	    {"then a diffuse unlike ambient clears batchable, marking type and diffuse",
	     [](SMaterial& m) {
		     m.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, false);
		     m.setDiffuseColor(Red);
	     },
	     0x383, false, 0xFD},
	    {"lighting off sets batchable whatever the colours",
	     [](SMaterial& m) {
		     m.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, false);
		     m.setDiffuseColor(Red);
		     // From 0x383, losing the lighting bit gives 0x381 and regaining batchable gives
		     // 0x385.
		     m.setFlag(EMF_LIGHTING, false);
	     },
	     0x385, false, 0xFD},
	    {"ambient made equal to diffuse restores batchable",
	     [](SMaterial& m) {
		     m.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, false);
		     m.setDiffuseColor(Red);
		     // Clears the marks of the edits above, so 0xFD shows that the ambient colour alone
		     // marks two parts: the remainder for the colour and the type for the batchable bit it
		     // switches back on.
		     m.updateHashValue();
		     m.setAmbientColor(Red);
	     },
	     0x387, false, 0xFD},
	    {"the current value changes nothing",
	     [](SMaterial& m) {
		     // Without this refresh the remainder mark from construction would hide one set by
		     // mistake.
		     m.updateHashValue();
		     m.setFlag(EMF_ZBUFFER, true);
		     m.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, true);
		     m.setMaterialType(EMT_SOLID);
		     m.setShininess(0.f);
		     m.setDiffuseColor(SColor(0xFFFFFFFF));
	     },
	     0x387, true, 0xF8},
	    {"a non-critical switch marks the remainder",
	     [](SMaterial& m) {
		     m.updateHashValue();
		     m.setFlag(EMF_WIREFRAME, true);
	     },
	     0x3A7, true, 0xFC},
	    {"a critical switch marks the type part",
	     [](SMaterial& m) {
		     m.updateHashValue();
		     m.setFlag(EMF_NORMALIZE_NORMALS, true);
	     },
	     0x38F, true, 0xF9},
	    {"a remainder field marks the remainder",
	     [](SMaterial& m) {
		     m.updateHashValue();
		     m.setMaterialTypeParam(0, 2.f);
	     },
	     0x387, true, 0xFC},
	};
	for (const Case& c : cases)
	{
		SMaterial m;
		c.edit(m);
		EXPECT_EQ(m.RenderFlags, c.renderFlags) << c.name;
		EXPECT_EQ(m.getFlag(EMF_PER_VERTEX_MATERIAL_COLOR), c.perVertexColor) << c.name;
		EXPECT_EQ(m.Flags, c.flags) << c.name;
	}
}

namespace
{
enum EOrder
{
	NEITHER_LESS,
	FIRST_LESS,
	SECOND_LESS
};

// Two edits, each applied to a new material, with the expected results. Equality and order are
// given apart because unequal materials may still have neither less, as with different texture
// matrices.
struct ComparisonCase
{
	const char* name;
	void (*editFirst)(SMaterial&);
	void (*editSecond)(SMaterial&);
	bool equal;
	EOrder order;
};

void noEdit(SMaterial&) {}
} // namespace

TEST(Material, EqualityAndOrderingTable)
{
	const ComparisonCase cases[] = {
	    {"defaults", noEdit, noEdit, true, NEITHER_LESS},
	    // Pinned behaviour: the type part of a marked material is computed, a fresh one's stays 0, so
	    // equal fields with different histories compare unequal.
	    {"type set and restored",
	     [](SMaterial& m) {
		     // The type ends at its default but its mark stays set. The computed part then takes
		     // 0011 from RenderFlags into its low half, where the untouched material still has 0.
		     m.setMaterialType(EMT_LIGHTMAP);
		     m.setMaterialType(EMT_SOLID);
	     },
	     noEdit, false, SECOND_LESS},
	    {"diffuse differs on batchable materials", [](SMaterial& m) { m.setDiffuseColor(Red); }, noEdit, false,
	     NEITHER_LESS},
	    {"a texture matrix against none", [](SMaterial& m) { m.TextureLayer[0].getTextureMatrix().setScale(2.f); },
	     noEdit, true, NEITHER_LESS},
	    {"both layers flagged identity",
	     [](SMaterial& m) { m.TextureLayer[1].setTextureMatrix(core::IdentityMatrix); },
	     [](SMaterial& m) { m.TextureLayer[1].getTextureMatrix(); }, true, NEITHER_LESS},
	    {"different texture matrices",
	     [](SMaterial& m) { m.TextureLayer[0].getTextureMatrix().setScale(2.f); },
	     [](SMaterial& m) { m.TextureLayer[0].getTextureMatrix().setScale(3.f); }, false, NEITHER_LESS},
	    {"Funcs bits beyond the depth test are carried", [](SMaterial& m) { m.setFuncs(3 | 0x80); }, noEdit, false,
	     SECOND_LESS},
	};
	for (const ComparisonCase& c : cases)
	{
		SMaterial a, b;
		c.editFirst(a);
		c.editSecond(b);
		EXPECT_EQ(a == b, c.equal) << c.name;
		EXPECT_EQ(a != b, !c.equal) << c.name;
		const bool aLess = a < b;
		const bool bLess = b < a;
		if (c.order == FIRST_LESS || c.order == SECOND_LESS)
		{
			// Which way a hash difference falls is not pinned; that exactly one is less is.
			EXPECT_NE(aLess, bLess) << c.name;
		}
		else
		{
			EXPECT_FALSE(aLess) << c.name;
			EXPECT_FALSE(bLess) << c.name;
		}
	}
}

TEST(Material, OrderingIsStrictOverRemainderFields)
{
	SMaterial a, b;
	a.setShininess(2.f);
	b.setShininess(3.f);
	EXPECT_NE(a < b, b < a);
	EXPECT_FALSE(a < a);

	// Not batchable: the diffuse colour takes part in the ordering.
	SMaterial c, d;
	for (SMaterial* m : {&c, &d})
		m->setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, false);
	// The ambient colour is still white, so a diffuse colour unlike it makes each material lose
	// batchable.
	c.setDiffuseColor(SColor(0xFF000001));
	d.setDiffuseColor(SColor(0xFF000002));
	EXPECT_TRUE(c < d);
	EXPECT_FALSE(d < c);
}

TEST(Material, TextureReferencesAcrossCopyAndSelfAssignment)
{
	FakeTexture* t = new FakeTexture("t");
	FakeTexture* u = new FakeTexture("u");
	{
		SMaterial a;
		a.setTexture(0, t);
		// One reference from new and one held by the layer.
		EXPECT_EQ(t->getReferenceCount(), 2);
		EXPECT_EQ(a.Flags & 2u, 2u);

		a.updateHashValue();
		a.setTexture(0, t);
		EXPECT_EQ(a.Flags, 0xF8u) << "the same texture marks nothing";
		a.setTexture(4, u);
		EXPECT_EQ(u->getReferenceCount(), 1) << "layer 4 does not exist";

		// The copy takes its own reference to the texture and carries over the hash and its marks
		// as they stand.
		SMaterial b(a);
		EXPECT_EQ(t->getReferenceCount(), 3);
		EXPECT_EQ(b.getTexture(0), t);
		EXPECT_EQ(b.HashValue, a.HashValue);
		EXPECT_EQ(b.Flags, a.Flags);

		SMaterial& self = b;
		b = self;
		EXPECT_EQ(t->getReferenceCount(), 3) << "self-assignment keeps the texture alive and counted once";

		b.setTexture(0, u);
		EXPECT_EQ(t->getReferenceCount(), 2);
		EXPECT_EQ(u->getReferenceCount(), 2);
		// Assignment has to release u, leaving the test's own reference, and take t again for a
		// total of three.
		b = a;
		EXPECT_EQ(u->getReferenceCount(), 1);
		EXPECT_EQ(t->getReferenceCount(), 3);
	}
	// Both materials ended with the inner scope and returned their references.
	EXPECT_EQ(t->getReferenceCount(), 1);
	t->drop();
	u->drop();
}

TEST(Material, TextureMatricesAreOwnedPerLayer)
{
	SMaterial a;
	// Access through a non-const layer gives it a matrix of its own if it has none.
	a.TextureLayer[0].getTextureMatrix().setTranslation(core::vector3df(1.f, 2.f, 3.f));
	SMaterial b(a);
	ASSERT_TRUE(b.TextureLayer[0].hasTextureMatrix());
	EXPECT_NE(&b.TextureLayer[0].getTextureMatrix(), &a.TextureLayer[0].getTextureMatrix());
	EXPECT_EQ(b.TextureLayer[0].getTextureMatrix().getTranslation(), core::vector3df(1.f, 2.f, 3.f));

	b = SMaterial();
	EXPECT_FALSE(b.TextureLayer[0].hasTextureMatrix()) << "a source without a matrix removes the destination's";
	// Read through a const reference, because non-const access would create the matrix whose
	// absence was just checked.
	const SMaterial& constB = b;
	EXPECT_TRUE(constB.TextureLayer[0].getTextureMatrix().isIdentity());
}

// Textures placed where only the address bits above 32 differ: the texture part hashes the low 32 bits
// alike, and the comparisons still tell the materials apart.
TEST(Material, TextureHashTakesTheLowAddressBitsAndComparisonsTheWholeReference)
{
	const size_t pageSize = 4096;
	// The two addresses differ by 0x100000000, bit 32 alone. MAP_FIXED_NOREPLACE fails rather than
	// replacing an existing mapping, and a kernel that does not know the flag may choose another
	// address, so the results are compared with the requested ones.
	void* low = mmap(reinterpret_cast<void*>(0x200000000000ull), pageSize, PROT_READ | PROT_WRITE,
	                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
	void* high = mmap(reinterpret_cast<void*>(0x200100000000ull), pageSize, PROT_READ | PROT_WRITE,
	                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
	if (low != reinterpret_cast<void*>(0x200000000000ull) || high != reinterpret_cast<void*>(0x200100000000ull))
	{
		// One mapping may have succeeded without the other, so each is released on its own before
		// the skip leaves the test.
		if (low != MAP_FAILED)
			munmap(low, pageSize);
		if (high != MAP_FAILED)
			munmap(high, pageSize);
		GTEST_SKIP() << "fixed addresses are not available";
	}
	FakeTexture* t1 = new (low) FakeTexture("a");
	FakeTexture* t2 = new (high) FakeTexture("a");
	{
		// The inner scope ends the materials, and with them their references, before the textures
		// are destroyed by hand.
		SMaterial a, b;
		a.setTexture(0, t1);
		b.setTexture(0, t2);
		EXPECT_EQ(a.getHashValue() & 0x00FFF000u, b.getHashValue() & 0x00FFF000u);
		// A nonzero part rules out that the two agree merely because neither was computed.
		EXPECT_NE(a.getHashValue() & 0x00FFF000u, 0u);
		EXPECT_FALSE(a == b);
		// With equal hashes the texture reference decides, and t1 has the lower address.
		EXPECT_TRUE(a < b);
		EXPECT_FALSE(b < a);
	}
	// Placement-constructed: destroy by hand rather than through drop.
	t1->~FakeTexture();
	t2->~FakeTexture();
	// The pages can go only after the destructors have run on the objects inside them.
	munmap(low, pageSize);
	munmap(high, pageSize);
}

TEST(Material, BuiltInNamesFollowTheTypes)
{
	EXPECT_STREQ(sBuiltInMaterialTypeNames[EMT_SOLID], "solid");
	EXPECT_STREQ(sBuiltInMaterialTypeNames[EMT_TRANSPARENT_ALPHA_CHANNEL_REF], "trans_alphach_ref");
	EXPECT_STREQ(sBuiltInMaterialTypeNames[EMT_2D_ALPHA], "2d_alpha");
	// A null entry follows the last name, so a search through the table can stop there.
	EXPECT_EQ(sBuiltInMaterialTypeNames[EMT_COUNT], nullptr);
}
