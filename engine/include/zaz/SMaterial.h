// zaz::video::SMaterial: how a draw is rendered, with a lazily computed hash that comparisons use first.
#ifndef ZAZ_S_MATERIAL_H
#define ZAZ_S_MATERIAL_H

#include "EMaterialFlags.h"
#include "EMaterialTypes.h"
#include "SColor.h"
#include "SMaterialLayer.h"

namespace zaz
{
namespace video
{
//! Number of texture layers of a material.
const u32 MATERIAL_MAX_TEXTURES = 4;

//! A material is a value: copied freely, its textures kept alive by its layers.
//!
//! Setters only raise change marks in Flags; the hash is computed by the next comparison (or
//! getHashValue). HashValue layout: bits 28-31 a code of the material type, bits 24-27 RenderFlags bits
//! 1-4, bits 12-23 from the texture hash, bits 1-11 from the hash of the remaining fields, and bit 0 the
//! EMF_PER_VERTEX_MATERIAL_COLOR switch. Flags: bit 0 type part stale, bit 1 texture part stale, bit 2
//! remainder part stale, bit 3 diffuse colour set, bit 4 texture matrix animated; a refresh clears bits
//! 0-2. A new material starts with only the remainder part stale, so its type and texture parts read 0
//! until a change marks them: two materials with equal fields but different histories can therefore
//! hold different hashes and compare unequal.
//!
//! Code that writes the fields directly (model loaders, renderers) raises the matching marks in Flags
//! itself and calls checkIfDiffuseIsBatchable after editing colours or switches.
class SMaterial
{
public:
	SMaterial();
	SMaterial(const SMaterial& other);
	//! Copies every field as it is, marks and hash included.
	SMaterial& operator=(const SMaterial& other);

	// ---- switches

	void setFlag(E_MATERIAL_FLAG flag, bool value);
	bool getFlag(E_MATERIAL_FLAG flag) const;
	//! RenderFlags bit 2: set when lighting is off, per-vertex material colour is on, or the diffuse colour
	//! equals the ambient one; batching then lets vertex colours carry the diffuse colour.
	bool isDiffuseBatchable() const { return (RenderFlags & DiffuseBatchableBit) != 0; }
	//! Re-evaluates the diffuse-batchable bit after bulk edits.
	void checkIfDiffuseIsBatchable();

	// ---- fields with change marks (each stores and marks only a different value)

	void setMaterialType(E_MATERIAL_TYPE type);
	//! Layers from MATERIAL_MAX_TEXTURES on are ignored.
	SMaterial& setTexture(u32 layer, ITexture* texture);
	//! Null for layers from MATERIAL_MAX_TEXTURES on.
	ITexture* getTexture(u32 layer) const
	{
		return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].getTexture() : nullptr;
	}
	void setFuncs(u32 funcs);
	void setAmbientColor(const SColor& color);
	void setEmissiveColor(const SColor& color);
	void setSpecularColor(const SColor& color);
	void setDiffuseColor(const SColor& color);
	void setShininess(f32 value);
	void setThickness(f32 value);
	//! Indices from 4 on are ignored.
	void setMaterialTypeParam(u32 index, f32 value);

	// ---- hash and comparisons

	//! Recomputes the stale parts of the hash; nothing when none is stale.
	void updateHashValue() const;
	//! The refreshed hash word, bit 0 included.
	u32 getHashValue() const;

	//! Hash first, then every field; texture matrices per SMaterialLayer::textureMatrixMatches.
	bool operator==(const SMaterial& other) const;
	bool operator!=(const SMaterial& other) const { return !(*this == other); }
	//! Whether draws of the two materials can share one batch: as operator== but texture matrices are not
	//! compared (batching bakes them into the vertices), nor the diffuse colour of a diffuse-batchable
	//! material (vertex colours carry it).
	bool isBatchCompatible(const SMaterial& other) const;
	//! Orders by hash, critical switches and type, textures, then the field bytes; the diffuse colour of a
	//! diffuse-batchable material is ignored, so such materials differing only there sort as equivalent.
	bool operator<(const SMaterial& other) const;

	// ---- fields; RenderFlags to DiffuseColor are hashed and compared as one run of bytes

	mutable u32 HashValue;
	E_MATERIAL_TYPE MaterialType;
	SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
	u32 RenderFlags;
	//! Bits 0-2: depth comparison (E_COMPARE_FUNC); the other bits are carried along uninterpreted.
	u32 Funcs;
	SColor AmbientColor;
	SColor EmissiveColor;
	SColor SpecularColor;
	//! Specular exponent; the specular colour applies only when it is not 0.
	f32 Shininess;
	//! Line and point thickness.
	f32 Thickness;
	f32 MaterialTypeParams[4];
	SColor DiffuseColor;
	mutable u32 Flags;

	//! Change marks in Flags.
	enum E_CHANGE_MARK
	{
		ECM_TYPE_STALE = 1,
		ECM_TEXTURES_STALE = 2,
		ECM_REMAINDER_STALE = 4,
		ECM_DIFFUSE_CHANGED = 8,
		ECM_TEXTURE_MATRIX_ANIMATED = 16,
		ECM_STALE_PARTS = 7
	};

	static constexpr u32 DiffuseBatchableBit = 4;

private:
	void applyDiffuseBatchableRule();
	void markRemainder() { Flags |= ECM_REMAINDER_STALE; }
	template <class T>
	void setRemainderField(T& field, const T& value);
};
} // namespace video
} // namespace zaz

#endif
