// zaz::video::SMaterial: change marks, the lazily refreshed hash, equality and ordering.
#include "SMaterial.h"

#include <cstdint>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// Keeps a material's state together with a cached hash that lets unequal materials be told apart
// quickly. A setter that changes a hashed value marks the matching part of the hash as stale in
// Flags, and updateHashValue recomputes the marked parts when the hash is next needed. Equality,
// batching and ordering compare hashes first and then the fields, since different materials can
// share a hash. The diffuse colour stays out of the hash, and applyDiffuseBatchableRule tracks
// whether it matters for batching.
const u32 DefaultHashValue = 1;
const u32 DefaultRenderFlags = 0x387;
const u32 DefaultFuncs = ECFN_LEQUAL;
//! Only the remainder part of a new material is stale; see the class comment.
const u32 DefaultFlags = 0xFC;

// The per-vertex colour switch is bit 0 of HashValue, so the default hash value of 1 starts with
// it on.
const u32 PerVertexColorBit = 1;
// The parts do not overlap: bits 24 to 31 hold the type and critical flags, 12 to 23 the textures
// and 1 to 11 the remainder. Each can therefore be replaced alone.
const u32 TypePartMask = 0xFF000000;
const u32 TexturePartMask = 0x00FFF000;
const u32 RemainderPartMask = 0x00000FFE;

//! Bytes of the run RenderFlags .. DiffuseColor, and of the run without the diffuse colour.
const u32 FieldRunBytes = 48;
// The diffuse colour is the last four bytes of the run, so stopping at 44 leaves it out. The full
// 48 are two words, three colours, two floats, four parameters and the diffuse colour.
const u32 FieldRunBytesWithoutDiffuse = 44;

const u32 ByteHashSeed = 1973;

u32 hashBytes(u32 h, const u8* bytes, u32 count)
{
	// The unsigned arithmetic wraps on overflow. From the seed 1973 a byte of 2 gives 1973 * 13 +
	// 2 = 25651.
	for (u32 i = 0; i < count; ++i)
		h = h * 13 + bytes[i];
	return h;
}

u8* putWord(u8* out, u32 v)
{
	out[0] = static_cast<u8>(v);
	out[1] = static_cast<u8>(v >> 8);
	out[2] = static_cast<u8>(v >> 16);
	out[3] = static_cast<u8>(v >> 24);
	return out + 4;
}

u8* putFloat(u8* out, f32 v)
{
	u32 bits;
	// Copies the float's bit pattern; reading it through a cast pointer would break the aliasing
	// rules.
	memcpy(&bits, &v, 4);
	return putWord(out, bits);
}

u8* putColor(u8* out, const SColor& c)
{
	out[0] = static_cast<u8>(c.getRed());
	out[1] = static_cast<u8>(c.getGreen());
	out[2] = static_cast<u8>(c.getBlue());
	out[3] = static_cast<u8>(c.getAlpha());
	return out + 4;
}

//! The fields RenderFlags .. DiffuseColor as they lie in memory on the little-endian targets the hash
//! and the ordering were defined on: words least significant byte first, colours as R, G, B, A.
void packFieldRun(const SMaterial& m, u32 renderFlags, u8 (&out)[FieldRunBytes])
{
	u8* p = putWord(out, renderFlags);
	p = putWord(p, m.Funcs);
	p = putColor(p, m.AmbientColor);
	p = putColor(p, m.EmissiveColor);
	p = putColor(p, m.SpecularColor);
	p = putFloat(p, m.Shininess);
	p = putFloat(p, m.Thickness);
	for (f32 param : m.MaterialTypeParams)
		p = putFloat(p, param);
	putColor(p, m.DiffuseColor);
}

//! Low four bits of 13 x (type mod 16) + type.
u32 typeCode(E_MATERIAL_TYPE type)
{
	const u32 t = static_cast<u32>(type);
	// Type 3 gives 42 & 15 = 10. Codes can coincide, as types 0 and 8 both give 0, so the
	// comparisons also look at MaterialType.
	return (13 * (t % 16) + t) & 0xF;
}

//! The low 32 bits of each layer's texture address, least significant byte first; textures whose
//! addresses differ only above them hash alike and are told apart by the comparisons.
u32 hashTextures(const SMaterial& m)
{
	u32 h = ByteHashSeed;
	for (const SMaterialLayer& layer : m.TextureLayer)
	{
		u32 address = static_cast<u32>(reinterpret_cast<uintptr_t>(layer.getTexture()));
		for (size_t i = 0; i < sizeof(address); ++i, address >>= 8)
		{
			const u8 byte = static_cast<u8>(address);
			h = hashBytes(h, &byte, 1);
		}
	}
	return h;
}

u32 hashRemainder(const SMaterial& m)
{
	u8 run[FieldRunBytes];
	// The critical flags belong to the type part, and setFlag marks just that part for them. Left
	// in here, they would make the remainder outdated without a mark.
	packFieldRun(m, m.RenderFlags & ~u32(EMF_CRITICAL_MASK), run);
	return hashBytes(ByteHashSeed, run, FieldRunBytesWithoutDiffuse);
}

u32 withPart(u32 word, u32 mask, u32 part)
{
	// Bits of part outside the mask are dropped: word 0xAABBCCDD, mask 0xFF000000 and part
	// 0x11223344 give 0x11BBCCDD.
	return (word & ~mask) | (part & mask);
}
} // namespace

SMaterial::SMaterial()
    : HashValue(DefaultHashValue), MaterialType(EMT_SOLID), RenderFlags(DefaultRenderFlags), Funcs(DefaultFuncs),
      AmbientColor(0xFFFFFFFF), EmissiveColor(0x00000000), SpecularColor(0xFFFFFFFF), Shininess(0.f),
      Thickness(1.f), MaterialTypeParams{0.f, 0.f, 0.f, 0.f}, DiffuseColor(0xFFFFFFFF), Flags(DefaultFlags)
{
}

SMaterial::SMaterial(const SMaterial& other)
{
	*this = other;
}

SMaterial& SMaterial::operator=(const SMaterial& other)
{
	// The cached hash and the stale marks in Flags must be copied together; a hash without its
	// marks could pass for current when it is not.
	HashValue = other.HashValue;
	MaterialType = other.MaterialType;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		TextureLayer[i] = other.TextureLayer[i];
	RenderFlags = other.RenderFlags;
	Funcs = other.Funcs;
	AmbientColor = other.AmbientColor;
	EmissiveColor = other.EmissiveColor;
	SpecularColor = other.SpecularColor;
	Shininess = other.Shininess;
	Thickness = other.Thickness;
	for (u32 i = 0; i < 4; ++i)
		MaterialTypeParams[i] = other.MaterialTypeParams[i];
	DiffuseColor = other.DiffuseColor;
	Flags = other.Flags;
	return *this;
}

void SMaterial::setFlag(E_MATERIAL_FLAG flag, bool value)
{
	if (flag & EMF_PER_VERTEX_MATERIAL_COLOR)
	{
		// The switch lives in the hash word itself, so changing it needs no stale mark.
		if (((HashValue & PerVertexColorBit) != 0) == value)
			return;
		HashValue = value ? (HashValue | PerVertexColorBit) : (HashValue & ~PerVertexColorBit);
		applyDiffuseBatchableRule();
		return;
	}
	if (((RenderFlags & flag) != 0) == value)
		return;
	RenderFlags = value ? (RenderFlags | flag) : (RenderFlags & ~u32(flag));
	// A critical flag enters the type part of the hash and another flag the remainder, so only the
	// part concerned is recomputed.
	Flags |= (flag & EMF_CRITICAL_MASK) ? ECM_TYPE_STALE : ECM_REMAINDER_STALE;
	if (flag & EMF_LIGHTING)
		applyDiffuseBatchableRule();
}

bool SMaterial::getFlag(E_MATERIAL_FLAG flag) const
{
	if (flag == EMF_PER_VERTEX_MATERIAL_COLOR)
		return (HashValue & PerVertexColorBit) != 0;
	return (RenderFlags & flag) != 0;
}

void SMaterial::checkIfDiffuseIsBatchable()
{
	applyDiffuseBatchableRule();
}

void SMaterial::applyDiffuseBatchableRule()
{
	// The diffuse colour does not stand in the way of batching when lighting is off, when the
	// colour comes from the vertices or when it equals the ambient colour. A setter that changes
	// one of these inputs has to call this method.
	const bool batchable = !(RenderFlags & EMF_LIGHTING) || (HashValue & PerVertexColorBit) ||
	                       DiffuseColor == AmbientColor;
	// An unchanged result marks nothing, so the cached hash stays valid.
	if (batchable == isDiffuseBatchable())
		return;
	RenderFlags = batchable ? (RenderFlags | DiffuseBatchableBit) : (RenderFlags & ~DiffuseBatchableBit);
	Flags |= ECM_TYPE_STALE;
}

void SMaterial::setMaterialType(E_MATERIAL_TYPE type)
{
	if (type == MaterialType)
		return;
	MaterialType = type;
	Flags |= ECM_TYPE_STALE;
}

SMaterial& SMaterial::setTexture(u32 layer, ITexture* texture)
{
	// A layer number out of range is ignored, and setting the same texture again keeps the hash
	// valid.
	if (layer >= MATERIAL_MAX_TEXTURES || TextureLayer[layer].getTexture() == texture)
		return *this;
	Flags |= ECM_TEXTURES_STALE;
	TextureLayer[layer].setTexture(texture);
	return *this;
}

template <class T>
void SMaterial::setRemainderField(T& field, const T& value)
{
	// Setting an equal value costs no new hash. Fields set this way must be part of the run that
	// hashRemainder reads.
	if (field == value)
		return;
	field = value;
	markRemainder();
}

void SMaterial::setFuncs(u32 funcs)
{
	setRemainderField(Funcs, funcs);
}

void SMaterial::setAmbientColor(const SColor& color)
{
	setRemainderField(AmbientColor, color);
	// The rule compares ambient with diffuse, so a new ambient colour can change its result.
	applyDiffuseBatchableRule();
}

void SMaterial::setEmissiveColor(const SColor& color)
{
	setRemainderField(EmissiveColor, color);
}

void SMaterial::setSpecularColor(const SColor& color)
{
	setRemainderField(SpecularColor, color);
}

void SMaterial::setShininess(f32 value)
{
	setRemainderField(Shininess, value);
}

void SMaterial::setThickness(f32 value)
{
	setRemainderField(Thickness, value);
}

void SMaterial::setMaterialTypeParam(u32 index, f32 value)
{
	if (index < 4)
		setRemainderField(MaterialTypeParams[index], value);
}

void SMaterial::setDiffuseColor(const SColor& color)
{
	if (color == DiffuseColor)
		return;
	DiffuseColor = color;
	// The remainder is hashed without the diffuse colour, so this has a mark of its own instead of
	// the remainder's.
	Flags |= ECM_DIFFUSE_CHANGED;
	applyDiffuseBatchableRule();
}

void SMaterial::updateHashValue() const
{
	// Several changes in a row cost one refresh. The method is const although it writes HashValue
	// and Flags, as these two only cache what the other fields determine.
	if (!(Flags & ECM_STALE_PARTS))
		return;
	if (Flags & ECM_TYPE_STALE)
	{
		// Bits 1 to 4 of the render flags go below the four-bit type code: type 3 with flags 0x2
		// gives the top byte 0xA1.
		const u32 critical = (RenderFlags >> 1) & 0xF;
		HashValue = withPart(HashValue, TypePartMask, typeCode(MaterialType) << 28 | critical << 24);
	}
	if (Flags & ECM_TEXTURES_STALE)
		HashValue = withPart(HashValue, TexturePartMask, ((hashTextures(*this) >> 8) & 0xFFF) << 12);
	// The mask leaves out bit 0, so the per-vertex colour switch survives the refresh.
	if (Flags & ECM_REMAINDER_STALE)
		HashValue = withPart(HashValue, RemainderPartMask, hashRemainder(*this) >> 8);
	Flags &= ~u32(ECM_STALE_PARTS);
}

u32 SMaterial::getHashValue() const
{
	updateHashValue();
	return HashValue;
}

bool SMaterial::isBatchCompatible(const SMaterial& other) const
{
	// Unequal hashes settle the answer early; equal ones may be a coincidence, so the fields are
	// compared as well.
	if (getHashValue() != other.getHashValue() || MaterialType != other.MaterialType ||
	    AmbientColor != other.AmbientColor || EmissiveColor != other.EmissiveColor ||
	    SpecularColor != other.SpecularColor || Shininess != other.Shininess || Thickness != other.Thickness ||
	    RenderFlags != other.RenderFlags || Funcs != other.Funcs)
		return false;
	// The render flags are equal by now, the batchable bit among them, so asking this material
	// answers for both.
	if (!isDiffuseBatchable() && DiffuseColor != other.DiffuseColor)
		return false;
	for (u32 i = 0; i < 4; ++i)
		if (MaterialTypeParams[i] != other.MaterialTypeParams[i])
			return false;
	for (u32 i = 0; i < 4; ++i)
		if (getTexture(i) != other.getTexture(i))
			return false;
	return true;
}

bool SMaterial::operator==(const SMaterial& other) const
{
	// Both are refreshed before the comparison, since a stale hash could make equal materials look
	// different.
	updateHashValue();
	other.updateHashValue();
	if (HashValue != other.HashValue)
		return false;
	if (MaterialType != other.MaterialType || AmbientColor != other.AmbientColor ||
	    DiffuseColor != other.DiffuseColor || EmissiveColor != other.EmissiveColor ||
	    SpecularColor != other.SpecularColor)
		return false;
	if (Shininess != other.Shininess || Thickness != other.Thickness)
		return false;
	if (RenderFlags != other.RenderFlags || Funcs != other.Funcs)
		return false;
	for (u32 i = 0; i < 4; ++i)
		if (MaterialTypeParams[i] != other.MaterialTypeParams[i])
			return false;
	// The texture matrices are not part of the hash, so a difference in them shows up only here.
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (TextureLayer[i].getTexture() != other.TextureLayer[i].getTexture() ||
		    !TextureLayer[i].textureMatrixMatches(other.TextureLayer[i]))
			return false;
	return true;
}

bool SMaterial::operator<(const SMaterial& other) const
{
	updateHashValue();
	other.updateHashValue();
	// The type part has the highest bits and the textures come next, so sorting brings materials
	// with the same type code and critical flags together, and within these the same texture hash.
	if (HashValue != other.HashValue)
		return HashValue < other.HashValue;

	const s32 key = static_cast<s32>((RenderFlags & EMF_CRITICAL_MASK) | (static_cast<u32>(MaterialType) << 4));
	const s32 otherKey =
	    static_cast<s32>((other.RenderFlags & EMF_CRITICAL_MASK) | (static_cast<u32>(other.MaterialType) << 4));
	if (key != otherKey)
		return key < otherKey;

	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
	{
		// The full address separates textures whose low 32 bits, the ones hashed, are equal.
		const uintptr_t a = reinterpret_cast<uintptr_t>(TextureLayer[i].getTexture());
		const uintptr_t b = reinterpret_cast<uintptr_t>(other.TextureLayer[i].getTexture());
		if (a != b)
			return a < b;
	}

	u8 mine[FieldRunBytes];
	u8 theirs[FieldRunBytes];
	packFieldRun(*this, RenderFlags, mine);
	packFieldRun(other, other.RenderFlags, theirs);
	// If the batchable bits differ, the first four bytes of the runs already do, so taking the
	// length from this material cannot change the result.
	const u32 compared = isDiffuseBatchable() ? FieldRunBytesWithoutDiffuse : FieldRunBytes;
	// The least significant byte comes first, so the order is consistent but not numeric: a word
	// of 256 sorts before a word of 1.
	return memcmp(mine, theirs, compared) < 0;
}
} // namespace video
} // namespace zaz
