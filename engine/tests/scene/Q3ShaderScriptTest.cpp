// Quake 3 shader scripts: blocks and groups as parsed, the readers of their values, and the shader lists
// of a level mesh that read each script once.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CQ3LevelMesh.h"
#include "IQ3Shader.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using namespace scene::quake3;

//! The blocks of text, each as "group: name=content; ..." lines, and the lists released.
std::vector<std::string> parsed(const std::string& text)
{
	core::array<SVarGroupList*> blocks;
	// The length is passed on its own, so the zero byte case really offers the parser the text
	// behind that byte.
	parseScript(text.data(), u32(text.size()), blocks);
	std::vector<std::string> out;
	for (u32 b = 0; b < blocks.size(); ++b)
	{
		std::string block;
		for (u32 g = 0; g < blocks[b]->VariableGroup.size(); ++g)
		{
			// The group's index goes into the text, so a comparison also pins the order: group 0
			// is the shader's name, group 1 its own keys, and each nested block follows in the
			// order it opens. Three deep, "a b" lands in group 3 although its block closes first.
			block += std::to_string(g) + ":";
			const SVarGroup& group = blocks[b]->VariableGroup[g];
			for (u32 v = 0; v < group.Variable.size(); ++v)
				block += std::string(" ") + group.Variable[v].name.c_str() + "=" + group.Variable[v].content.c_str() + ";";
			// A group without variables still leaves its number: "s\n{\n}\n" comes out as "0: s=;
			// 1: ".
			block += " ";
		}
		out.push_back(block);
		// parseScript leaves the caller a reference to each list. The names and contents are
		// already copied into block, so the list can go here.
		blocks[b]->drop();
	}
	return out;
}

TEST(Q3ShaderScript, BlocksSplitIntoNameKeysAndStages)
{
	const struct
	{
		const char* what;
		// A std::string and not a plain pointer, because one case holds a zero byte and needs its
		// length of 13 kept.
		std::string text;
		std::vector<std::string> blocks;
	} cases[] = {
	    {"CR LF lines", "textures/a/b\r\n{\r\nmap $lightmap\r\n}\r\n", {"0: textures/a/b=; 1: map=$lightmap; "}},
	    {"LF lines", "textures/a/b\n{\nmap $lightmap\n}\n", {"0: textures/a/b=; 1: map=$lightmap; "}},
	    {"keys around stages, upper case lowered, quotes kept whole",
	     "S\n{\nCull None\n{\nmap A.tga\n}\nsurfaceparm \"Trans  X\"\n{\nmap b.tga\n}\n}\n",
	     {"0: s=; 1: cull=none; surfaceparm=trans  x; 2: map=a.tga; 3: map=b.tga; "}},
	    {"comments and a lone slash", "// head\ns\n{\n/ map x // tail\n}\n", {"0: s=; 1: map=x; "}},
	    {"a slash before a letter is dropped", "s\n{\n/map x\n}\n", {"0: s=; 1: map=x; "}},
	    {"a slash before a star is dropped too: /* opens no comment", "s /* c */\n{\nmap x\n}\n",
	     {"0: s=* c */; 1: map=x; "}},
	    {"blocks three deep close back to their parents", "s\n{\n{\n{\na b\n}\nc d\n}\ne f\n}\nt\n{\n}\n",
	     {"0: s=; 1: e=f; 2: c=d; 3: a=b; ", "0: t=; 1: "}},
	    {"an unclosed block and text after the last block are dropped", "s\n{\n}\ntail words\nu\n{\nx y\n",
	     {"0: s=; 1: "}},
	    {"a stray closing brace", "}\ns\n{\n}\n", {"0: s=; 1: "}},
	    {"a zero byte ends the text", std::string("s\n{\n}\n\0t\n{\n}\n", 13), {"0: s=; 1: "}},
	    {"nothing", "", {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(parsed(c.text), c.blocks);
	}
}

// A word of 4 MB is read whole, in one pass over its bytes: appended a byte at a time, each byte copied the
// word so far (8 TB of copies here).
TEST(Q3ShaderScript, AWordOfFourMegabytesIsReadWhole)
{
	const std::string word(4u << 20, 'w');
	const std::vector<std::string> blocks = parsed("s\n{\nmap " + word + "\n}\n");
	// The check must stop the test, as blocks[0] below exists only if a block was parsed.
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0], "0: s=; 1: map=" + word + "; ");
}

// A quote of 4 MB, and a line of a million words, are read whole: each built a character or a word at a
// time copied the text so far.
TEST(Q3ShaderScript, AQuoteAndALineOfWordsOfFourMegabytesAreReadWhole)
{
	const std::string quote(4u << 20, 'q');
	// The first word has no blank before it, so the line is 2 + 999,999 x 3 = 2,999,999 characters
	// long and must come back with the same single blanks.
	std::string words;
	for (int i = 0; i < 1000000; ++i)
		words += i ? " ab" : "ab";
	// The quotation marks belong to the script and not to the value: the expected content has
	// none.
	const std::vector<std::string> blocks = parsed("s\n{\nmap \"" + quote + "\"\nwords " + words + "\n}\n");
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0], "0: s=; 1: map=" + quote + "; words=" + words + "; ");
}

TEST(Q3ShaderScript, BlendFunctionsFollowTheirTable)
{
	const f32 oneOver255 = 1.f / 255.f;
	// The source factor sits in bits 8 and up and the destination factor in the lowest ones:
	// gl_dst_color gives 2 and gl_zero 0, so the value is 262144 + 512 = 262656, which an f32
	// holds exactly. The row with gl_one_minus_dst_color gl_one packs 3 and 1 the same way.
	const f32 filter = f32((4 << 16) | (2 << 8) | 0);
	const struct
	{
		const char* blendfunc;
		const char* alphafunc;
		video::E_MATERIAL_TYPE type;
		f32 param;
		// Kept apart from type and param because it does not follow from them: "filter" and
		// "gl_dst_color gl_zero" give the same type and the same 262656, yet the second alone
		// counts as transparent.
		bool transparent;
	} cases[] = {
	    {"", "", video::EMT_SOLID, 0.f, false},
	    {"unknown words", "", video::EMT_SOLID, 0.f, false},
	    {"gl_one gl_zero", "", video::EMT_SOLID, 0.f, false},
	    {"gl_one gl_one", "", video::EMT_TRANSPARENT_ADD_COLOR, 0.f, true},
	    {"gl_src_alpha gl_one_minus_src_alpha", "", video::EMT_TRANSPARENT_ALPHA_CHANNEL, oneOver255, true},
	    {"add", "", video::EMT_TRANSPARENT_ADD_COLOR, 0.f, true},
	    {"filter", "", video::EMT_ONETEXTURE_BLEND, filter, false},
	    {"blend", "", video::EMT_TRANSPARENT_ALPHA_CHANNEL, oneOver255, true},
	    {"", "ge128", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, true},
	    {"", "gt0", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, oneOver255, true},
	    {"add", "ge128", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, true},
	    {"gl_dst_color gl_zero", "", video::EMT_ONETEXTURE_BLEND, filter, true},
	    {"gl_src_color gl_zero", "", video::EMT_ONETEXTURE_BLEND, f32((4 << 16) | (4 << 8)), false},
	    {"gl_dst_color", "", video::EMT_ONETEXTURE_BLEND, -2.f, true},
	    {"gl_one_minus_dst_color gl_one", "", video::EMT_ONETEXTURE_BLEND, f32((4 << 16) | (3 << 8) | 1), true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.blendfunc) + " / " + c.alphafunc);
		// Each case needs a fresh record, since both calls write into it. An empty or unknown text
		// leaves what is there, and an alpha test replaces the blend before it: "add" followed by
		// "ge128" ends as the alpha reference type with 0.5.
		SBlendFunc blend;
		getBlendFunc(c.blendfunc, blend);
		getBlendFunc(c.alphafunc, blend);
		EXPECT_EQ(blend.materialType, c.type);
		EXPECT_FLOAT_EQ(blend.param, c.param);
		EXPECT_EQ(blend.transparent, c.transparent);
	}
}

TEST(Q3ShaderScript, CullingAndDepthKeywords)
{
	const struct
	{
		const char* value;
		bool cullingOn;
		u32 depth;
	} cases[] = {{"", true, video::ECFN_LEQUAL},        {"none", false, video::ECFN_LEQUAL},
	             {"disable", false, video::ECFN_LEQUAL}, {"back", true, video::ECFN_LEQUAL},
	             {"nonesuch", true, video::ECFN_LEQUAL}, {"equal", true, video::ECFN_EQUAL},
	             {"lequal", true, video::ECFN_LEQUAL}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		// isDisabled answers true while culling stays on. "none" and "disable" turn it off; empty
		// text and words it does not know leave it on.
		EXPECT_EQ(isDisabled(c.value), c.cullingOn);
		// The same words go to the depth reader, where "equal" alone changes the result and the
		// rest fall back to less or equal.
		EXPECT_EQ(getDepthFunction(c.value), c.depth);
	}
}

TEST(Q3ShaderScript, NumbersAreReadOneAfterAnother)
{
	const struct
	{
		const char* text;
		// What successive calls return, which may be more than the text holds: after "3" is used
		// up, further calls read 0.
		std::vector<f32> numbers;
	} cases[] = {{"-1.25e2 3", {-125.f, 3.f}},
	             // An exponent is only read after a fraction: "1e2" reads 1, then 2.
	             {"1e2", {1.f, 2.f}},
	             {"0.5 .25 -.5", {0.5f, 0.25f, -0.5f}},
	             // Text that is no number reads 0 and is passed one character at a time.
	             {"x 7", {0.f, 0.f, 7.f}},
	             {"2.5e-1", {0.25f}},
	             // A capital E ends the number: 1.5, then 2.
	             {"1.5E2", {1.5f, 2.f}},
	             {"3", {3.f, 0.f, 0.f}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		// Each call moves pos behind what it read, so the next one goes on from there. "-1.25e2 3"
		// gives -1.25 x 100 = -125 first and then 3.
		u32 pos = 0;
		for (f32 expected : c.numbers)
			EXPECT_FLOAT_EQ(getAsFloat(c.text, pos), expected);
		// Reading on at the end of the text must not carry pos past it, or the next call would
		// start outside the string.
		EXPECT_LE(pos, core::stringc(c.text).size());
	}
}

TEST(Q3ShaderScript, WavesFollowTheirShapes)
{
	const struct
	{
		// The shape, then base, amplitude, phase and frequency. The phase is added to the time
		// before the frequency multiplies it: "sawtooth 0 1 0.25 2" at 0 is (0 + 0.25) x 2 = 0.5,
		// and with phase 0.5 the product 1 wraps to 0.
		const char* text;
		f32 t;
		// The sine gives 1 + 2 x 1 = 3 at a quarter turn. The triangle climbs from -1 towards 0
		// over the first half, so 0.499 gives -1 + 0.998 = -0.002, and it jumps to 1 at 0.5. Noise
		// yields 0 whatever its base and amplitude.
		f32 value;
	} cases[] = {{"sin 1 2 0 1", 0.25f, 3.f},           {"cos 1 2 0 1", 0.5f, -1.f},
	             {"square 0 1 0 1", 0.2f, 1.f},         {"square 0 1 0 1", 0.7f, -1.f},
	             {"triangle 0 1 0 1", 0.f, -1.f},       {"triangle 0 1 0 1", 0.499f, -0.002f},
	             {"triangle 0 1 0 1", 0.5f, 1.f},       {"sawtooth 0 2 0 1", 0.25f, 0.5f},
	             {"inversesawtooth 0 2 0 1", 0.25f, 1.5f}, {"sawtooth 0 1 0.5 2", 0.f, 0.f},
	             {"sawtooth 0 1 0.25 2", 0.f, 0.5f},    {"noise 1 2 0 1", 0.25f, 0.f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.t));
		SModifierFunction f;
		u32 pos = 0;
		getModifierFunc(f, c.text, pos);
		EXPECT_NEAR(f.evaluate(c.t), c.value, 1e-4f);
	}
}

class Q3ShaderFiles : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The lava shader is written twice, first with a stage and then empty, so a test can tell
		// which block a lookup returns. a.jpg is plain text, which makes the picture loader fail
		// on a file that exists.
		ASSERT_TRUE(runPython(Folder,
		                      "import os\nos.makedirs('scripts')\nos.makedirs('t/x')\n"
		                      "open('t/x/a.tga', 'wb').write(bytes([0, 0, 2] + [0] * 9 + [1, 0, 1, 0, 24, 32, 9, 9, 9]))\n"
		                      "open('t/x/a.jpg', 'wb').write(b'not a picture')\n"
		                      "open('t/x/b.tga', 'wb').write(bytes([0, 0, 2] + [0] * 9 + [1, 0, 1, 0, 24, 32, 9, 9, 9]))\n"
		                      "open('scripts/liquids.shader', 'w').write('textures/liquids/lava\\n{\\n{\\nmap x\\n}\\n}\\n"
		                      "textures/liquids/lava\\n{\\n}\\n')\n"
		                      "open('scripts/pack.shader', 'w').write('one\\n{\\n}\\ntwo\\n{\\n}\\n')\n"));
		// A stem with both pictures, made by ImageMagick.
		ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && convert -size 1x1 xc:red t/x/c.jpg && convert -size 1x1 xc:red t/x/c.tga"));
		ASSERT_TRUE(Scene.FileSystem->addFolderFileArchive(Folder.Path.c_str(), false, false));
	}

	// Declared before Scene and so destroyed after it: the file system that has this folder
	// mounted goes first.
	ScratchFolder Folder;
	SceneFixture Scene;
};

TEST_F(Q3ShaderFiles, AScriptIsReadOnceForAllTheShadersOfItsFolder)
{
	// The capture has to start before the first lookup, as the reads are counted from the lines
	// logged by then.
	LogCapture log;
	scene::CQ3LevelMesh level(Scene.FileSystem, Scene.Smgr);
	const SShader* lava = level.getShader("textures/liquids/lava", false);
	ASSERT_NE(lava, nullptr);
	// Name, keys and one stage make 3 groups; the second lava block, without a stage, would have
	// 2.
	EXPECT_EQ(lava->VarGroup->VariableGroup.size(), 3u) << "the first of two blocks of one name";
	EXPECT_EQ(level.getShader("textures\\liquids\\lava", false), lava);
	// Shaders missing from the script give null. The lookup also minds upper and lower case,
	// though the parser lowers the names it stores.
	EXPECT_EQ(level.getShader("textures/liquids/mud", false), nullptr);
	EXPECT_EQ(level.getShader("textures/liquids/LAVA", false), nullptr);
	// Four lookups have gone by, two of them without a result; a miss must not open the script
	// again either.
	u32 reads = 0;
	for (const std::string& line : log.Lines)
		reads += line.find("Loaded shader") != std::string::npos ? 1 : 0;
	EXPECT_EQ(reads, 1u);
	// The id counts the entries: "noshader" first, ids only look at their low 16 bits.
	EXPECT_EQ(level.getShader(u32(lava->id)), lava);
	EXPECT_EQ(level.getShader(u32(lava->id) + 0x10000), lava);
	const u32 first = 0;
	EXPECT_STREQ(level.getShader(first)->name.c_str(), "noshader");
	EXPECT_EQ(level.getShader(0xFFFFu), nullptr);
	// A script read by its own name defines its shaders but is named by none.
	EXPECT_EQ(level.getShader("scripts/pack.shader", true), nullptr);
	// No script is called after "two": it is found because the call above put the shaders of the
	// pack script on the list.
	EXPECT_NE(level.getShader("two", false), nullptr);
}

TEST_F(Q3ShaderFiles, ShaderScriptFilesLoadAsMeshesWithoutGeometry)
{
	// The cast holds because a .shader file loads as a level mesh, one that carries shaders and
	// answers null for its geometry.
	scene::IQ3LevelMesh* mesh =
	    static_cast<scene::IQ3LevelMesh*>(Scene.Smgr->getMesh((Folder / "scripts/pack.shader").c_str()));
	ASSERT_NE(mesh, nullptr);
	for (s32 i = 0; i < 3; ++i)
		EXPECT_EQ(mesh->getMesh(i), nullptr);
	EXPECT_NE(mesh->getShader("one", false), nullptr);
	EXPECT_NE(mesh->getShader("two", false), nullptr);
}

TEST_F(Q3ShaderFiles, TextureListsTryJpgThenTgaForEveryName)
{
	const struct
	{
		const char* names;
		// The endings of the texture names, with an empty string for a null entry. The extension
		// in the script is ignored: c.tga finds c.jpg, which is tried first. A name that is not
		// found keeps its place in the list, and a trailing blank or an empty text adds one null
		// entry.
		std::vector<std::string> textures;
	} cases[] = {{"t/x/a.png", {"t/x/a.tga"}}, // the .jpg there does not decode
	             {"t/x/c.tga", {"t/x/c.jpg"}},
	             {"t/x/b t/x/none.tga", {"t/x/b.tga", ""}},
	             {"t/x/b ", {"t/x/b.tga", ""}},
	             {"", {""}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.names);
		core::array<video::ITexture*> textures;
		u32 pos = 0;
		getTextures(textures, c.names, pos, Scene.FileSystem, Scene.Driver);
		ASSERT_EQ(textures.size(), c.textures.size());
		for (u32 i = 0; i < textures.size(); ++i)
		{
			const std::string name = textures[i] ? textures[i]->getName().c_str() : "";
			// Only the end is compared, so a folder in front of the loaded name does no harm. The
			// minimum keeps the unsigned subtraction from wrapping when the name is shorter than
			// the ending.
			EXPECT_EQ(name.substr(name.size() - std::min(name.size(), c.textures[i].size())), c.textures[i]);
			// An empty ending matches the end of any name, so this second check is what proves
			// that the entry is null.
			EXPECT_EQ(name.empty(), c.textures[i].empty());
		}
	}
}
} // namespace
} // namespace test
} // namespace zaz
