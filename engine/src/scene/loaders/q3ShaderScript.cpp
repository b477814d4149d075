// zaz::scene::quake3: the shader script tokenizer and block parser, and the readers of script values.
#include "IQ3Shader.h"

#include "EMaterialFlags.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "fast_atof.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace quake3
{
// Looks up variables in parsed script groups and turns their text values into blend modes, depth
// tests, wave functions and textures. The value readers work left to right over one string:
// matchKeyword, getAsFloat and getTextures take a position by reference and move it on, so their
// calls must follow the order of the words. Words are compared exactly with lower-case lists,
// which suits parseScript, as it lowers the text it stores. The empty string here is what a failed
// lookup returns by reference, so it has to outlive every caller.
const core::stringc zazEmptyStringc;

namespace
{
const c8* const BlendWords[] = {"gl_zero",
                                "gl_one",
                                "gl_dst_color",
                                "gl_one_minus_dst_color",
                                "gl_src_color",
                                "gl_one_minus_src_color",
                                "gl_src_alpha",
                                "gl_one_minus_src_alpha",
                                "gl_dst_alpha",
                                "gl_one_minus_dst_alpha",
                                "gl_src_alpha_sat",
                                "add",
                                "filter",
                                "blend",
                                "ge128",
                                "gt0"};
// These values are indices into BlendWords, so both lists must change together. The indices of the
// gl_ words are also packed into blend.param as numbers, which makes their order matter beyond
// this file.
enum E_BLEND_WORD
{
	EBW_ZERO = 0,
	EBW_ONE = 1,
	EBW_DST_COLOR = 2,
	EBW_SRC_COLOR = 4,
	EBW_SRC_ALPHA = 6,
	EBW_ONE_MINUS_SRC_ALPHA = 7,
	EBW_ADD = 11,
	EBW_FILTER,
	EBW_BLEND,
	EBW_GE128,
	EBW_GT0
};
const c8* const DisablingWords[] = {"none", "disable"};
const c8* const DepthWords[] = {"lequal", "equal"};
const c8* const WaveWords[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
const c8* const TextureExtensions[] = {".jpg", ".tga"};

template <size_t N>
s32 match(const core::stringc& text, u32& pos, const c8* const (&list)[N])
{
	return matchKeyword(text, pos, list, N);
}

const f32 OneOver255 = 1.f / 255.f;
const f64 TwoPi = 6.283185307179586;
} // namespace

// When a name occurs more than once in the group, the first one wins; -1 means that there is none.
s32 SVarGroup::getIndex(const c8* name) const
{
	for (u32 i = 0; i < Variable.size(); ++i)
		if (Variable[i].name == name)
			return static_cast<s32>(i);
	return -1;
}

const core::stringc& SVarGroup::get(const c8* name) const
{
	const s32 index = getIndex(name);
	return index < 0 ? zazEmptyStringc : Variable[u32(index)].content;
}

// Unlike get, this looks at every variable of that name, so a repeated one is found by its content
// even when it is not the first.
bool SVarGroup::holds(const c8* name, const c8* content) const
{
	for (u32 i = 0; i < Variable.size(); ++i)
		if (Variable[i].name == name && Variable[i].content == content)
			return true;
	return false;
}

const core::stringc& SVarGroupList::get(u32 index, const c8* key) const
{
	const SVarGroup* g = group(index);
	return g ? g->get(key) : zazEmptyStringc;
}

// An entry matches only as a whole word, ended by a space or the end of the text. In "gl_one
// gl_zero" the first call returns 1 and moves pos to 7, the second returns 0 and moves pos to 14,
// the length, and a third returns -2. Without a match pos stays where it was.
s32 matchKeyword(const core::stringc& text, u32& pos, const c8* const* list, u32 count)
{
	const u32 length = text.size();
	if (pos >= length)
		return -2;
	for (u32 k = 0; k < count; ++k)
	{
		const core::stringc entry(list[k]);
		const u32 m = entry.size();
		if (pos + m > length || (pos + m < length && text[pos + m] != ' '))
			continue;
		if (text.subString(pos, static_cast<s32>(m)) == entry)
		{
			pos = pos + m + 1 < length ? pos + m + 1 : length;
			return static_cast<s32>(k);
		}
	}
	return -2;
}

// Single words such as "add" settle the mode alone; otherwise two words name the source and
// destination factors. If the first word is unknown or missing, blend keeps what it held.
void getBlendFunc(const core::stringc& value, SBlendFunc& blend)
{
	u32 pos = 0;
	const s32 src = match(value, pos, BlendWords);
	if (src < 0)
		return;
	const s32 dst = match(value, pos, BlendWords);
	switch (src)
	{
	case EBW_ADD:
		blend.materialType = video::EMT_TRANSPARENT_ADD_COLOR;
		blend.transparent = true;
		return;
	case EBW_FILTER:
		blend.materialType = video::EMT_ONETEXTURE_BLEND;
		// The factors are packed as small integers, here 262144 + 512 + 0 = 262656, which a float
		// holds exactly.
		blend.param = f32((4 << 16) | (EBW_DST_COLOR << 8) | EBW_ZERO);
		blend.transparent = false;
		return;
	case EBW_BLEND:
		blend.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		blend.param = OneOver255;
		blend.transparent = true;
		return;
	case EBW_GE128:
		blend.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
		blend.param = 0.5f;
		blend.transparent = true;
		return;
	case EBW_GT0:
		blend.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
		blend.param = OneOver255;
		blend.transparent = true;
		return;
	default:
		break;
	}
	if (src == EBW_ONE && dst == EBW_ZERO)
	{
		blend.materialType = video::EMT_SOLID;
		blend.transparent = false;
	}
	else if (src == EBW_ONE && dst == EBW_ONE)
	{
		blend.materialType = video::EMT_TRANSPARENT_ADD_COLOR;
		blend.transparent = true;
	}
	else if (src == EBW_SRC_ALPHA && dst == EBW_ONE_MINUS_SRC_ALPHA)
	{
		blend.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		blend.param = OneOver255;
		blend.transparent = true;
	}
	else
	{
		// The general pair, packed as the one-texture blend renderer reads it back; a missing second
		// word stands as -2 in all the bits it covers.
		blend.materialType = video::EMT_ONETEXTURE_BLEND;
		blend.param = f32((blend.modulation << 16) | (src << 8) | dst);
		blend.transparent = !(src == EBW_SRC_COLOR && dst == EBW_ZERO);
	}
}

// Returns false when the value starts with the word "none" or "disable", and true for an empty
// value or other text. Go by this result, not by the name.
bool isDisabled(const core::stringc& value)
{
	u32 pos = 0;
	return value.size() == 0 || match(value, pos, DisablingWords) < 0;
}

u32 getDepthFunction(const core::stringc& value)
{
	u32 pos = 0;
	return match(value, pos, DepthWords) == 1 ? video::ECFN_EQUAL : video::ECFN_LEQUAL;
}

f32 getAsFloat(const core::stringc& text, u32& pos)
{
	const u32 length = text.size();
	if (pos >= length)
		return 0.f;
	// The engine's number reader; the string's terminator ends a number at the text's end.
	const c8* start = text.c_str() + pos;
	f32 value;
	const u32 read = static_cast<u32>(core::fast_atof_move(start, value) - start);
	// Steps over the number and the one separator after it: in "0.5 1" the first call moves pos
	// from 0 to 4, the second to 5, the length. From there on 0 is returned.
	pos = core::min_(pos + read + 1, length);
	return value;
}

// An empty text leaves fill untouched. An unknown wave word counts as 0, the sine, and numbers
// missing at the end of the text are read as 0.
void getModifierFunc(SModifierFunction& fill, const core::stringc& text, u32& pos)
{
	if (text.size() == 0)
		return;
	const s32 wave = match(text, pos, WaveWords);
	fill.waveform = wave < 0 ? 0 : wave;
	fill.base = getAsFloat(text, pos);
	fill.amplitude = getAsFloat(text, pos);
	fill.phase = getAsFloat(text, pos);
	fill.frequency = getAsFloat(text, pos);
}

f32 SModifierFunction::evaluate(f32 t) const
{
	f32 x = (t + phase) * frequency;
	// Keeps the fraction of the cycle, also for negative values: -0.25 becomes 0.75. With t 1,
	// phase 0.25 and frequency 2, x goes from 2.5 to 0.5.
	x -= std::floor(x);
	switch (waveform)
	{
	case 0:
		return base + amplitude * f32(std::sin(TwoPi * x));
	case 1:
		return base + amplitude * f32(std::cos(TwoPi * x));
	case 2:
		return x < 0.5f ? base + amplitude : base - amplitude;
	case 3:
		return x < 0.5f ? base + amplitude * (2.f * x - 1.f) : base + amplitude * (2.f - 2.f * x);
	case 4:
		return base + amplitude * x;
	case 5:
		return base + amplitude * (1.f - x);
	default:
		return base;
	}
}

namespace
{
// The extension in the script is only cut off, not used: "a.tga" tries "a.jpg" first and then
// "a.tga". A file that exists but gives no texture lets the next extension have its turn.
video::ITexture* loadStemTexture(const core::stringc& word, io::IFileSystem* fileSystem,
                                 video::IVideoDriver* driver)
{
	const s32 dot = word.findLast('.');
	const core::stringc stem = dot < 0 ? word : word.subString(0, dot);
	for (const c8* extension : TextureExtensions)
	{
		const core::stringc candidate = stem + extension;
		if (fileSystem && driver && fileSystem->existFile(candidate))
			if (video::ITexture* texture = driver->getTexture(candidate))
				return texture;
	}
	return nullptr;
}
} // namespace

// Adds one entry for each name between spaces, null when no texture is found, so an entry's index
// stays the place of its name in the list. An empty list of names still adds one entry.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& names, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
	textures.clear();
	const u32 length = names.size();
	if (pos > length)
		pos = length;
	for (;;)
	{
		const s32 space = names.findNext(' ', pos);
		const u32 end = space < 0 ? length : u32(space);
		textures.push_back(loadStemTexture(names.subString(pos, s32(end - pos)), fileSystem, driver));
		if (space < 0)
		{
			pos = length;
			return;
		}
		pos = end + 1;
	}
}
} // namespace quake3
} // namespace scene
} // namespace zaz
