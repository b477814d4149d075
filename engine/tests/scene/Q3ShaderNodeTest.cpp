// The Quake 3 shader node over a driver that records every draw: stages, depth writing, render passes,
// texture matrices and vertex changes at given times, and the node's independence of the level mesh.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CQ3LevelMesh.h"
#include "CQuake3ShaderSceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
struct SDraw
{
	video::SMaterial material;
	std::vector<video::S3DVertex> vertices;
	//! The wrap mode of the texture of layer 0 as it was drawn.
	u8 wrap;
};

class DrawRecordingNullDriver : public SceneNullDriver
{
public:
	using SceneNullDriver::SceneNullDriver;
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	void drawMeshBuffer(const scene::IMeshBuffer* buffer) override
	{
		const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
		video::ITexture* texture = Material.getTexture(0);
		Draws.push_back({Material, std::vector<video::S3DVertex>(v, v + buffer->getVertexCount()),
		                 texture ? texture->WrapS : u8(255)});
	}
	video::SMaterial Material;
	std::vector<SDraw> Draws;
};

class Q3ShaderNode : public ::testing::Test
{
protected:
	Q3ShaderNode()
	    : FileSystem(io::createFileSystem()), Driver(new DrawRecordingNullDriver(FileSystem, 480, 320)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr))
	{
	}
	~Q3ShaderNode() override
	{
		for (scene::quake3::SShader& shader : Shaders)
			shader.VarGroup->drop();
		Lightmap->drop();
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	void SetUp() override
	{
		ASSERT_TRUE(runPython(Folder, "import os, struct\n"
		                              "os.makedirs('textures/x')\n"
		                              "for n in 'abcd':\n"
		                              "    open('textures/x/%s.tga' % n, 'wb').write(struct.pack('<BBBHHBHHHHBB', "
		                              "0, 0, 2, 0, 0, 0, 0, 0, 1, 1, 24, 0x20) + bytes(3))\n"));
		ASSERT_TRUE(FileSystem->addFolderFileArchive(Folder.Path.c_str(), false, false));
		Lightmap = new FakeTexture("level.bsp.lightmap.0", core::dimension2d<s32>(128, 128));
	}

	//! The one shader of script, parsed.
	const scene::quake3::SShader* shader(const std::string& script)
	{
		core::array<scene::quake3::SVarGroupList*> blocks;
		scene::quake3::parseScript(script.c_str(), u32(script.size()), blocks);
		EXPECT_EQ(blocks.size(), 1u);
		Shaders.push_back({0, blocks[0]->VariableGroup[0].Variable[0].name, blocks[0]});
		return &Shaders.back();
	}

	//! A level buffer: a quad in the plane z = 0 around (cx, 0, 0), lightmapped, vertex colour (10, 20, 30).
	scene::CMeshBuffer<video::S3DVertex2TCoords>* quad(f32 cx = 0)
	{
		auto* buffer = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
		const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
		for (const auto& c : corners)
		{
			video::S3DVertex2TCoords v;
			v.Pos.set(cx + c[0], c[1], 0);
			v.Normal.set(0, 0, -1);
			v.Color = video::SColor(255, 10, 20, 30);
			v.TCoords.set((c[0] + 1) / 2, (1 - c[1]) / 2);
			v.TCoords2.set(0.25f + (c[0] + 1) / 4, 0.5f);
			buffer->Vertices.push_back(v);
		}
		const u16 indices[] = {0, 2, 1, 0, 3, 2};
		for (u16 i : indices)
			buffer->Indices.push_back(i);
		buffer->Material.setTexture(1, Lightmap);
		return buffer;
	}

	scene::CQuake3ShaderSceneNode* node(const std::string& script, f32 cx = 0)
	{
		scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer = quad(cx);
		scene::ISceneNode* made = Smgr->addQuake3SceneNode(buffer, shader(script));
		buffer->drop();
		return static_cast<scene::CQuake3ShaderSceneNode*>(made);
	}

	//! Draws node in pass at time ms and returns what reached the driver.
	std::vector<SDraw> draw(scene::CQuake3ShaderSceneNode* n, u32 ms,
	                        scene::E_SCENE_NODE_RENDER_PASS pass = scene::ESNRP_SOLID)
	{
		Driver->Draws.clear();
		n->OnAnimate(ms);
		Smgr->setSceneNodeRenderPass(pass);
		n->render(nullptr);
		return Driver->Draws;
	}

	static std::string textureName(const video::SMaterial& material)
	{
		return material.getTexture(0) ? material.getTexture(0)->getName().c_str() : "";
	}

	ScratchFolder Folder;
	io::IFileSystem* FileSystem;
	DrawRecordingNullDriver* Driver;
	scene::CSceneManager* Smgr;
	FakeTexture* Lightmap = nullptr;
	//! The parsed shaders, where the nodes' records come from.
	std::deque<scene::quake3::SShader> Shaders;
};

const char* const TwoStages = "textures/x/two\n{\n{\nmap textures/x/a.tga\n}\n{\nmap textures/x/b.jpg\n"
                              "blendfunc gl_dst_color gl_zero\n}\n}\n";

TEST_F(Q3ShaderNode, EachTexturedStageIsOneDrawAndOnlyTheFirstWritesDepthInTheSolidPass)
{
	scene::CQuake3ShaderSceneNode* n = node(TwoStages);
	ASSERT_NE(n, nullptr);
	EXPECT_STREQ(n->getName(), "textures/x/two");
	EXPECT_EQ(n->getMaterialCount(), 4u);
	const struct
	{
		scene::E_SCENE_NODE_RENDER_PASS pass;
		bool firstWritesDepth;
	} passes[] = {{scene::ESNRP_SOLID, true}, {scene::ESNRP_TRANSPARENT, false}};
	for (const auto& p : passes)
	{
		SCOPED_TRACE(p.pass);
		const std::vector<SDraw> draws = draw(n, 0, p.pass);
		ASSERT_EQ(draws.size(), 2u);
		// The script's extension does not count: b.jpg is found as b.tga.
		EXPECT_EQ(textureName(draws[0].material), "textures/x/a.tga");
		EXPECT_EQ(textureName(draws[1].material), "textures/x/b.tga");
		EXPECT_EQ(draws[0].material.getFlag(video::EMF_ZWRITE_ENABLE), p.firstWritesDepth);
		EXPECT_FALSE(draws[1].material.getFlag(video::EMF_ZWRITE_ENABLE));
		EXPECT_EQ(draws[0].material.MaterialType, video::EMT_SOLID);
		EXPECT_EQ(draws[1].material.MaterialType, video::EMT_ONETEXTURE_BLEND);
		EXPECT_EQ(draws[1].material.MaterialTypeParams[0], f32((4 << 16) | (2 << 8) | 0));
		EXPECT_TRUE(draws[0].material.getFlag(video::EMF_BACK_FACE_CULLING));
		EXPECT_FALSE(draws[0].material.getFlag(video::EMF_LIGHTING));
	}
}

TEST_F(Q3ShaderNode, ItRegistersAsTransparentWhenItsShaderOrFirstStageSaysSo)
{
	const struct
	{
		const char* script;
		bool transparent;
	} cases[] = {
	    {"s/1\n{\nsurfaceparm trans\n{\nmap textures/x/a.tga\n}\n}\n", true},
	    {"s/2\n{\n{\nmap textures/x/a.tga\nblendfunc add\n}\n}\n", true},
	    {"s/3\n{\n{\nmap textures/x/a.tga\nblendfunc gl_one gl_zero\n}\n{\nmap textures/x/b.tga\nblendfunc add\n}\n}\n",
	     false},
	    {"s/4\n{\n{\nblendfunc add\n}\n{\nmap textures/x/a.tga\nblendfunc gl_one gl_zero\n}\n}\n", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.script);
		EXPECT_EQ(node(c.script)->isTransparent(), c.transparent);
	}
}

TEST_F(Q3ShaderNode, StageKeysFollowTheSceneTime)
{
	scene::CQuake3ShaderSceneNode* n = node("s/anim\n{\n{\nanimmap 4 textures/x/a textures/x/b textures/x/c "
	                                        "textures/x/d\ntcmod scroll 0.5 0\nrgbgen wave sin 0.5 0.5 0 1\n}\n}\n");
	ASSERT_NE(n, nullptr);
	const struct
	{
		u32 ms;
		const char* texture;
		f32 scrolled;
	} times[] = {{250, "textures/x/b.tga", 0.125f}, {600, "textures/x/c.tga", 0.3f}, {750, "textures/x/d.tga", 0.375f},
	             {2000, "textures/x/a.tga", 1.0f}};
	for (const auto& at : times)
	{
		SCOPED_TRACE(at.ms);
		const std::vector<SDraw> draws = draw(n, at.ms);
		ASSERT_EQ(draws.size(), 1u);
		EXPECT_EQ(textureName(draws[0].material), at.texture);
		const core::matrix4& m = draws[0].material.TextureLayer[0].getTextureMatrix();
		EXPECT_FLOAT_EQ(m[8], at.scrolled);
		EXPECT_FLOAT_EQ(m[9], 0.f);
		// 255 x (0.5 + 0.5 sin(2 pi t)), rounded down, in every channel.
		const f32 level = std::floor(255.f * (0.5f + 0.5f * std::sin(6.2831853f * at.ms / 1000.f)));
		EXPECT_NEAR(f32(draws[0].vertices[0].Color.getRed()), level, 1.f);
		EXPECT_EQ(draws[0].vertices[0].Color.getAlpha(), draws[0].vertices[0].Color.getRed());
	}
}

TEST_F(Q3ShaderNode, TexCoordModifiersMultiplyInTheirOrder)
{
	scene::CQuake3ShaderSceneNode* n =
	    node("s/m\n{\n{\nmap textures/x/a.tga\ntcmod scale 2 3\ntcmod turb 0 1 0 1\ntcmod rotate 90\n}\n}\n");
	const std::vector<SDraw> draws = draw(n, 1000);
	ASSERT_EQ(draws.size(), 1u);
	const core::matrix4& m = draws[0].material.TextureLayer[0].getTextureMatrix();
	// Scale applied to the rotated coordinate: (u, v) -> rotate about (0.5, 0.5) by 90 degrees -> scale (2, 3).
	// (1, 0.5) rotates to (0.5, 1), which scales to (1, 3).
	const f32 u = 1.f, v = 0.5f;
	EXPECT_NEAR(m[0] * u + m[4] * v + m[8], 1.f, 1e-5f);
	EXPECT_NEAR(m[1] * u + m[5] * v + m[9], 3.f, 1e-5f);

	// The same matrix applied to the work buffer's coordinates, clamped to [0, 1] or not: vertex 2 has (1, 0),
	// which turns to (1, 1) and scales to (2, 3).
	n->transformtex(m, 1);
	EXPECT_NEAR(n->getWorkBuffer().Vertices[2].TCoords.X, 2.f, 1e-5f);
	EXPECT_NEAR(n->getWorkBuffer().Vertices[2].TCoords.Y, 3.f, 1e-5f);
	draw(n, 1000);
	n->transformtex(m, 0);
	EXPECT_FLOAT_EQ(n->getWorkBuffer().Vertices[2].TCoords.X, 1.f);
	EXPECT_FLOAT_EQ(n->getWorkBuffer().Vertices[2].TCoords.Y, 1.f);
}

// A stretch scales about the texture's centre by one over its wave; a wave at 0 leaves the texture.
TEST_F(Q3ShaderNode, AStretchScalesAboutTheTexturesCentre)
{
	const struct
	{
		const char* script;
		f32 u, v;
	} cases[] = {
	    // One over 2 about (0.5, 0.5): (1, 0.5) -> (0.75, 0.5), (0, 0) -> (0.25, 0.25).
	    {"s/st\n{\n{\nmap textures/x/a.tga\ntcmod stretch sin 2 0 0 1\n}\n}\n", 0.25f, 0.25f},
	    {"s/st0\n{\n{\nmap textures/x/a.tga\ntcmod stretch sin 0 0 0 1\n}\n}\n", 0.f, 0.f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.script);
		const std::vector<SDraw> draws = draw(node(c.script), 1000);
		ASSERT_EQ(draws.size(), 1u);
		const core::matrix4& m = draws[0].material.TextureLayer[0].getTextureMatrix();
		EXPECT_NEAR(m[8], c.u, 1e-5f);
		EXPECT_NEAR(m[9], c.v, 1e-5f);
		EXPECT_NEAR(m[0] * 1.f + m[4] * 0.5f + m[8], c.u == 0.f ? 1.f : 0.75f, 1e-5f);
		EXPECT_NEAR(m[1] * 1.f + m[5] * 0.5f + m[9], 0.5f, 1e-5f);
	}
}

TEST_F(Q3ShaderNode, DeformationsMoveVerticesAlongTheirNormals)
{
	const f32 pi2 = 6.2831853f;
	// The quad's vertices lie around (20, 0, 0): the node keeps them around its position, so the
	// vertex (21, 1, 0) is (1, 1, 0) in the node, with texture coordinate u = 1.
	const struct
	{
		const char* script;
		f32 t;
		f32 moved;
	} cases[] = {
	    {"s/w\n{\ndeformvertexes wave 100 sin 0 4 0 1\n{\nmap textures/x/a.tga\n}\n}\n", 0.3f,
	     4 * std::sin(pi2 * ((1 + 1 + 0) / 100.f + 0.3f))},
	    {"s/b\n{\ndeformvertexes bulge 2 3 1\n{\nmap textures/x/a.tga\n}\n}\n", 0.5f,
	     2 + 3 * std::sin(pi2 * (1 / 2.f + 0.1f * 0.5f))},
	    // A wave without spread and a bulge without width move every vertex alike, not by infinity.
	    {"s/w0\n{\ndeformvertexes wave 0 sin 0 4 0 1\n{\nmap textures/x/a.tga\n}\n}\n", 0.3f,
	     4 * std::sin(pi2 * 0.3f)},
	    {"s/b0\n{\ndeformvertexes bulge 0 3 1\n{\nmap textures/x/a.tga\n}\n}\n", 0.5f,
	     3 * std::sin(pi2 * 0.05f)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.script);
		scene::CQuake3ShaderSceneNode* n = node(c.script, 20);
		EXPECT_EQ(n->getPosition(), core::vector3df(20, 0, 0));
		EXPECT_EQ(n->getBoundingBox().getCenter(), core::vector3df(0, 0, 0));
		const std::vector<SDraw> draws = draw(n, u32(std::lround(c.t * 1000)));
		ASSERT_EQ(draws.size(), 1u);
		// Vertex 2 is the corner (1, 1, 0) with normal (0, 0, -1).
		EXPECT_NEAR(draws[0].vertices[2].Pos.X, 1.f, 1e-5f);
		EXPECT_NEAR(draws[0].vertices[2].Pos.Y, 1.f, 1e-5f);
		EXPECT_NEAR(draws[0].vertices[2].Pos.Z, -c.moved, 1e-4f);
	}
}

TEST_F(Q3ShaderNode, AutospriteTurnsEachGroupOfFourVerticesToTheCamera)
{
	scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer = quad();
	// Two vertices after the last group of four, at the quad's centre.
	buffer->Vertices.push_back(buffer->Vertices[0]);
	buffer->Vertices.push_back(buffer->Vertices[0]);
	buffer->Vertices[4].Pos.set(0, 0, 0);
	buffer->Vertices[5].Pos.set(0, 0, 0);
	auto* n = static_cast<scene::CQuake3ShaderSceneNode*>(
	    Smgr->addQuake3SceneNode(buffer, shader("s/a\n{\ndeformvertexes autosprite\n{\nmap textures/x/a.tga\n}\n}\n")));
	buffer->drop();
	ASSERT_EQ(draw(n, 0)[0].vertices[0].Pos, core::vector3df(-1, -1, 0)) << "no camera, no change";
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	Smgr->drawAll();
	const std::vector<SDraw> draws = draw(n, 0);
	ASSERT_EQ(draws.size(), 1u);
	// The quad spans 2 in y and nothing in z: its corners go up and down the camera's up, (0, 1, 0).
	const core::vector3df expected[] = {{0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}};
	for (u32 i = 0; i < 6; ++i)
	{
		EXPECT_NEAR(draws[0].vertices[i].Pos.X, expected[i].X, 1e-5f) << i;
		EXPECT_NEAR(draws[0].vertices[i].Pos.Y, expected[i].Y, 1e-5f) << i;
		EXPECT_NEAR(draws[0].vertices[i].Pos.Z, expected[i].Z, 1e-5f) << i;
	}
	EXPECT_NEAR(std::fabs(draws[0].vertices[0].Normal.Z), 1.f, 1e-5f) << "facing along the view";
	EXPECT_EQ(draws[0].vertices[5].Normal, core::vector3df(0, 0, -1));
}

TEST_F(Q3ShaderNode, ALightmapStageDrawsTheLightmapWithItsCoordinatesAndTheNextStageTheTexture)
{
	scene::CQuake3ShaderSceneNode* n =
	    node("s/l\n{\n{\nmap $lightmap\nrgbgen identity\n}\n{\nmap textures/x/a.tga\nrgbgen vertex\n}\n}\n");
	const std::vector<SDraw> draws = draw(n, 0);
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_EQ(draws[0].material.getTexture(0), Lightmap);
	EXPECT_FLOAT_EQ(draws[0].vertices[2].TCoords.X, 0.75f);
	EXPECT_FLOAT_EQ(draws[0].vertices[2].TCoords.Y, 0.5f);
	EXPECT_EQ(draws[0].vertices[2].Color.toA8R8G8B8(), 0xFFFFFFFFu);
	EXPECT_EQ(textureName(draws[1].material), "textures/x/a.tga");
	EXPECT_FLOAT_EQ(draws[1].vertices[2].TCoords.X, 1.f);
	EXPECT_FLOAT_EQ(draws[1].vertices[2].TCoords.Y, 0.f);
	EXPECT_EQ(draws[1].vertices[2].Color.toA8R8G8B8(), 0xFF0A141Eu);
}

TEST_F(Q3ShaderNode, EnvironmentCoordinatesNeedACamera)
{
	scene::CQuake3ShaderSceneNode* n =
	    node("s/e\n{\n{\nmap $lightmap\n}\n{\nmap textures/x/a.tga\ntcgen environment\n}\n}\n", 20);
	// Without a camera the second stage keeps the lightmap coordinates the first one wrote.
	std::vector<SDraw> draws = draw(n, 0);
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_FLOAT_EQ(draws[1].vertices[2].TCoords.X, 0.75f);
	EXPECT_FLOAT_EQ(draws[1].vertices[2].TCoords.Y, 0.5f);
	// With one, the coordinates follow the direction from the eye: the corners of the quad, which the camera
	// faces where it stands, spread symmetrically around the centre of the texture.
	n->updateAbsolutePosition(false);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(20, 0, -10), core::vector3df(20, 0, 0));
	Smgr->drawAll();
	draws = draw(n, 0);
	const core::vector2df a = draws[1].vertices[0].TCoords, c = draws[1].vertices[2].TCoords;
	EXPECT_NEAR(a.X + c.X, 1.f, 1e-4f);
	EXPECT_NEAR(a.Y + c.Y, 1.f, 1e-4f);
	EXPECT_GT(std::fabs(a.X - c.X), 0.01f);
	EXPECT_GT(std::fabs(a.Y - c.Y), 0.01f);
}

TEST_F(Q3ShaderNode, ClampedStagesClampTheirTextureWhenTheyDraw)
{
	scene::CQuake3ShaderSceneNode* n =
	    node("s/c\n{\n{\nclampmap textures/x/a.tga\n}\n{\nmap textures/x/a.tga\n}\n}\n");
	const std::vector<SDraw> draws = draw(n, 0);
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_EQ(draws[0].material.getTexture(0), draws[1].material.getTexture(0));
	EXPECT_EQ(draws[0].wrap, video::ETC_CLAMP);
	EXPECT_EQ(draws[1].wrap, video::ETC_REPEAT);
	// Materials: the stage's texture, none for the groups without one.
	EXPECT_EQ(n->getMaterial(2)->getTexture(0), draws[0].material.getTexture(0));
	EXPECT_EQ(n->getMaterial(0)->getTexture(0), nullptr);
}

TEST_F(Q3ShaderNode, BuffersOfOtherKindsAndMissingShadersMakeNoNode)
{
	const scene::quake3::SShader* s = shader("s/x\n{\n{\nmap textures/x/a.tga\n}\n}\n");
	scene::CMeshBuffer<video::S3DVertex2TCoords>* level = quad();
	EXPECT_EQ(Smgr->addQuake3SceneNode(level, nullptr), nullptr);
	level->drop();
	auto* plain = new scene::CMeshBuffer<video::S3DVertex>();
	LogCapture log;
	EXPECT_EQ(Smgr->addQuake3SceneNode(plain, s), nullptr);
	EXPECT_FALSE(log.Lines.empty());
	plain->drop();
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
}

TEST_F(Q3ShaderNode, TheNodeOutlivesTheLevelMeshItsShaderCameFrom)
{
	ASSERT_TRUE(runPython(Folder, "import os\nos.makedirs('scripts', exist_ok=True)\n"
	                              "open('scripts/x.shader', 'w').write('textures/x/glow\\n{\\n{\\nmap textures/x/a.tga\\n}\\n}\\n')\n"
	                              "open('scripts/more.shader', 'w').write(''.join('more/%d\\n{\\n}\\n' % i for i in range(50)))\n"));
	scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(FileSystem, Smgr);
	const scene::quake3::SShader* glow = level->getShader("textures/x/glow", false);
	ASSERT_NE(glow, nullptr);
	scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer = quad();
	scene::CQuake3ShaderSceneNode* n =
	    static_cast<scene::CQuake3ShaderSceneNode*>(Smgr->addQuake3SceneNode(buffer, glow));
	buffer->drop();
	// More scripts grow the level's shader list; then the level goes.
	level->getShader("scripts/more.shader", true);
	EXPECT_EQ(level->getShader("textures/x/glow", false), glow) << "records stay where they are";
	level->drop();
	const std::vector<SDraw> draws = draw(n, 0);
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(textureName(draws[0].material), "textures/x/a.tga");
}
} // namespace
} // namespace test
} // namespace zaz
