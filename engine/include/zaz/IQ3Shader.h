// zaz::scene::quake3: the records of parsed Quake 3 shader scripts and entity text, and the functions that
// read their values (blend functions, culling, depth test, waves, numbers, texture lists).
#ifndef ZAZ_I_Q3_SHADER_H
#define ZAZ_I_Q3_SHADER_H

#include "EMaterialTypes.h"
#include "IReferenceCounted.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{
namespace quake3
{
//! The value of a key that a group does not hold.
extern const core::stringc zazEmptyStringc;

//! One line of a block: its first word and the rest, both lower case. Valid when the name is not empty.
struct SVariable
{
	core::stringc name;
	core::stringc content;

	bool isValid() const { return name.size() != 0; }
	void clear()
	{
		name = "";
		content = "";
	}
};

//! The lines of one brace level, in order.
struct SVarGroup
{
	core::array<SVariable> Variable;

	//! The first variable named name, or -1.
	s32 getIndex(const c8* name) const;
	//! The content of the first variable named name; zazEmptyStringc when there is none.
	const core::stringc& get(const c8* name) const;
	//! True when a variable has that name and exactly that content.
	bool holds(const c8* name, const c8* content) const;
};

//! One parsed block: group 0 the lines before its opening brace (a shader's name line), group 1 the lines
//! directly inside its braces (a shader's own keys, an entity's keys), groups 2 and on its nested blocks
//! (a shader's stages) in the order they open. Shared by reference count.
struct SVarGroupList : public IReferenceCounted
{
	core::array<SVarGroup> VariableGroup;

	//! Group index, or null when the block has fewer groups.
	const SVarGroup* group(u32 index) const { return index < VariableGroup.size() ? &VariableGroup[index] : nullptr; }
	//! The key's value in group index; empty when the group or the key is missing.
	const core::stringc& get(u32 index, const c8* key) const;
};

//! A named block: a shader of a script or an entity of a level.
struct SShader
{
	s32 id = 0;
	core::stringc name;
	//! One reference held by whoever owns the record.
	SVarGroupList* VarGroup = nullptr;

	bool operator<(const SShader& other) const { return name < other.name; }
	bool operator==(const SShader& other) const { return name == other.name; }
};

//! How a stage blends; start every record as {EMT_SOLID, 4, 0, false}, then apply "blendfunc" and
//! "alphafunc" with getBlendFunc.
struct SBlendFunc
{
	video::E_MATERIAL_TYPE materialType = video::EMT_SOLID;
	s32 modulation = 4;
	//! The material's first type parameter.
	f32 param = 0.f;
	bool transparent = false;
};

//! The working values of one stage's animation keys.
struct SModifierFunction
{
	s32 modifier = -2;
	s32 operation = -2;
	//! 0 sine, 1 cosine, 2 square, 3 triangle, 4 sawtooth, 5 inverse sawtooth.
	s32 waveform = 0;
	//! Where texture coordinates come from: 8 texture, 9 lightmap, 10 environment.
	s32 texCoordGen = 8;
	f32 base = 0.f;
	f32 amplitude = 1.f;
	f32 phase = 0.f;
	f32 frequency = 1.f;
	//! A per-vertex phase factor of the vertex deformations.
	f32 spread = 1.f;

	//! The wave at time t (seconds).
	f32 evaluate(f32 t) const;
};

//! Index of the word at pos in list (whole, case-sensitive word), pos moved past it and one separator;
//! -2 and pos unchanged when no entry matches.
s32 matchKeyword(const core::stringc& text, u32& pos, const c8* const* list, u32 count);

//! Updates blend from a "blendfunc" or "alphafunc" value; an empty or unknown value changes nothing.
void getBlendFunc(const core::stringc& value, SBlendFunc& blend);
//! False when the value begins with "none" or "disable" (culling off); true otherwise.
bool isDisabled(const core::stringc& value);
//! The depth comparison (E_COMPARE_FUNC) a "depthfunc" value asks for; less-or-equal by default.
u32 getDepthFunction(const core::stringc& value);
//! The number at pos ('-', digits, '.', digits, 'e', exponent after a fraction); pos moves past it and
//! one separator. Text that is no number reads 0; pos never goes past the end of the text.
f32 getAsFloat(const core::stringc& text, u32& pos);
//! Reads a wave function word and its base, amplitude, phase and frequency.
void getModifierFunc(SModifierFunction& fill, const core::stringc& text, u32& pos);
//! One entry per space-separated name from pos: the texture of the name's stem with ".jpg", else ".tga",
//! or null. The textures stay the driver's.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& names, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver);

//! Parses script text into its complete top-level blocks (one reference each, for the caller). Lines end
//! at line feeds or carriage returns; "//" and "/* */" comments are skipped; quoted text is one word.
//! Blocks nest to any depth; text after the last complete block and an unclosed block are dropped.
void parseScript(const c8* text, u32 size, core::array<SVarGroupList*>& blocks);
} // namespace quake3
} // namespace scene
} // namespace zaz

#endif
