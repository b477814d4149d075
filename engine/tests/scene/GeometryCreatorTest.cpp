// Procedural meshes: sphere, cylinder, cone, arrow and hill-plane tables, refused arguments, and terrain
// built from height maps that ImageMagick makes.
#include "CGeometryCreator.h"
#include "IImage.h"
#include "IMeshBuffer.h"
#include "MeshFixtures.h"
#include "SMesh.h"
#include "SceneTestSupport.h"
#include "../io/FileTestSupport.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zaz
{
namespace test
{
namespace
{
using scene::CGeometryCreator;
using scene::SMesh;

const video::SColor RED(255, 255, 0, 0);
const video::SColor BLUE(255, 0, 0, 255);

TEST(GeometryCreator, SphereLayout)
{
	// Three rings of 4 + 1 vertices and two poles make 17. Two bands between the rings give 2 * 4
	// * 2 = 16 triangles and the pole caps 2 * 4 = 8, together 72 indices.
	SMesh* mesh = CGeometryCreator::createSphereMesh(2, 4, 3);
	const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
	ASSERT_EQ(b->getVertexCount(), 17u);
	const std::vector<u16> idx = indicesOf(*b);
	ASSERT_EQ(idx.size(), 72u);
	EXPECT_EQ(std::vector<u16>(idx.begin(), idx.begin() + 6), (std::vector<u16>{5, 0, 1, 5, 1, 6}));
	// The bands fill the first 48 indices. After them each segment adds a triangle to the top
	// pole, vertex 15, and one to the bottom pole, vertex 16.
	EXPECT_EQ(std::vector<u16>(idx.begin() + 48, idx.begin() + 54), (std::vector<u16>{15, 1, 0, 10, 11, 16}));
	EXPECT_EQ(std::vector<u16>(idx.end() - 6, idx.end()), (std::vector<u16>{15, 4, 3, 13, 10, 16}));
	// Ring 0 lies a third of the way from pole to pole, at 60 degrees: 2 * cos(60) = 1.
	EXPECT_NEAR(vertexOf(b, 0).Pos.Y, 1.0f, 1e-5f);
	EXPECT_NEAR(vertexOf(b, 0).TCoords.Y, 1.0f / 3.0f, 1e-6f);
	// The last ring, vertices 10 to 14, falls on the bottom pole itself, so its five positions
	// coincide.
	for (u32 i = 10; i < 15; ++i)
		EXPECT_TRUE(vertexOf(b, i).Pos.equals(core::vector3df(0, -2, 0), 1e-5f)) << i;
	// Each ring ends in a seam vertex: its first vertex again, at the far edge of the texture.
	for (u32 ring = 0; ring < 3; ++ring)
	{
		const video::S3DVertex& first = vertexOf(b, ring * 5);
		const video::S3DVertex& seam = vertexOf(b, ring * 5 + 4);
		EXPECT_EQ(seam.Pos, first.Pos) << ring;
		EXPECT_EQ(seam.Normal, first.Normal) << ring;
		EXPECT_EQ(seam.TCoords, core::vector2d<f32>(1.0f, first.TCoords.Y)) << ring;
		EXPECT_LT(vertexOf(b, ring * 5 + 3).TCoords.X, 1.0f) << ring;
	}
	EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-2, -2, -2));
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(2, 2, 2));
	mesh->drop();

	struct SCountCase
	{
		u32 x, y, vertices;
	};
	// The expected count is (x + 1) * y + 2, with the larger count cut until the product fits
	// 32767. For 300 x 120, 32767 / 120 leaves 273 columns: 273 * 120 + 2 = 32762. For 100 x 400,
	// 32767 / 101 leaves 324 rings: 101 * 324 + 2 = 32726. Counts of 0 and 1 are both raised to 2,
	// giving 3 * 2 + 2 = 8.
	for (const SCountCase& c : {SCountCase{0, 1, 3 * 2 + 2}, SCountCase{300, 120, 32762}, SCountCase{100, 400, 32726},
	                           // the budget cuts one count to 1 segment: as it stands
	                           SCountCase{65536, 12000, 2 * 12000 + 2}, SCountCase{12000, 12000, 12001 * 2 + 2},
	                           // counts whose 32-bit product wraps (to 0 for 65536 x 65536), or that the
	                           // budget would cut to 0, keep 1 segment of the cut one
	                           SCountCase{65536, 65536, 32767 * 1 + 2}, SCountCase{70000, 65536, 2 * 16383 + 2},
	                           SCountCase{0xFFFFFFFFu, 2, 32767 / 2 * 2 + 2}})
	{
		SMesh* m = CGeometryCreator::createSphereMesh(1, c.x, c.y);
		const scene::IMeshBuffer* sphere = m->getMeshBuffer(0);
		EXPECT_EQ(sphere->getVertexCount(), c.vertices) << c.x << "x" << c.y;
		// An index cut to 16 bits or computed from the uncut counts would show here as one past
		// the last vertex.
		for (u16 i : indicesOf(*sphere))
			ASSERT_LT(i, sphere->getVertexCount()) << c.x << "x" << c.y;
		m->drop();
	}
}

TEST(GeometryCreator, CylinderConeAndArrow)
{
	SMesh* open = CGeometryCreator::createCylinderMesh(2, 5, 4, RED, false);
	const scene::IMeshBuffer* b = open->getMeshBuffer(0);
	// Tessellation 4 makes 8 columns of two vertices and one cap centre: 8 * 2 + 1 = 17. The sides
	// take 16 triangles and that cap 8, so an open cylinder still has one end closed.
	ASSERT_EQ(b->getVertexCount(), 17u);
	EXPECT_EQ(b->getIndexCount(), 24u * 3);
	EXPECT_FLOAT_EQ(vertexOf(b, 2).TCoords.X, 0.125f);
	EXPECT_FLOAT_EQ(vertexOf(b, 4).TCoords.X, 0.25f);
	EXPECT_EQ(vertexOf(b, 16).TCoords, core::vector2d<f32>(1, 1));
	open->drop();

	SMesh* closed = CGeometryCreator::createCylinderMesh(2, 5, 4, RED, true, 0.5f);
	b = closed->getMeshBuffer(0);
	// Closing adds one centre vertex and 8 triangles. The last argument moves the top by 0.5 along
	// X, which takes the box to 2 + 0.5 = 2.5.
	ASSERT_EQ(b->getVertexCount(), 18u);
	EXPECT_EQ(b->getIndexCount(), 32u * 3);
	EXPECT_EQ(vertexOf(b, 17).Pos, core::vector3df(0.5f, 5, 0));
	EXPECT_FLOAT_EQ(closed->getBoundingBox().MaxEdge.X, 2.5f);
	closed->drop();

	SMesh* cone = CGeometryCreator::createConeMesh(1, 2, 3, RED, BLUE);
	b = cone->getMeshBuffer(0);
	// Tessellation 3 makes 6 rim vertices, then the tip at 6 and the base centre at 7; 6 side and
	// 6 base triangles. The two colours tell tip from base.
	ASSERT_EQ(b->getVertexCount(), 8u);
	EXPECT_EQ(b->getIndexCount(), 12u * 3);
	EXPECT_EQ(vertexOf(b, 6).Pos, core::vector3df(0, 2, 0));
	EXPECT_EQ(vertexOf(b, 7).Color, BLUE);
	EXPECT_EQ(vertexOf(b, 6).Color, RED);
	cone->drop();

	SMesh* arrow = CGeometryCreator::createArrowMesh(4, 8, 1.0f, 0.6f, 0.05f, 0.3f, RED, BLUE);
	ASSERT_EQ(arrow->getMeshBufferCount(), 2u);
	// Buffer 1 is the head: it starts where the 0.6 long shaft ends and reaches the full height of
	// 1.0.
	EXPECT_FLOAT_EQ(arrow->getMeshBuffer(1)->getBoundingBox().MinEdge.Y, 0.6f);
	EXPECT_FLOAT_EQ(arrow->getBoundingBox().MaxEdge.Y, 1.0f);
	arrow->drop();
}

TEST(GeometryCreator, UnbuildableArgumentsGiveNull)
{
	EXPECT_EQ(CGeometryCreator::createCylinderMesh(1, 1, 0, RED, true), nullptr);
	EXPECT_EQ(CGeometryCreator::createConeMesh(1, 1, 0, RED, RED), nullptr);
	// One part that cannot be built refuses the whole arrow, even though the cone's tessellation
	// of 8 is fine.
	EXPECT_EQ(CGeometryCreator::createArrowMesh(0, 8, 1, 0.5f, 0.1f, 0.2f, RED, RED), nullptr);
	// At four vertices per step this would need about 80000, more than 16-bit indices can address.
	EXPECT_EQ(CGeometryCreator::createCylinderMesh(1, 1, 20000, RED, true), nullptr);
	const core::dimension2df one(1, 1);
	EXPECT_EQ(CGeometryCreator::createHillPlaneMesh(one, core::dimension2du(0, 3), nullptr, 0, one, one), nullptr);
	// 300 tiles a side need 301 * 301 = 90601 vertices, again too many for 16-bit indices.
	EXPECT_EQ(CGeometryCreator::createHillPlaneMesh(one, core::dimension2du(300, 300), nullptr, 0, one, one),
	          nullptr);
	// Hills on a plane of no width or depth would divide by its zero centre: it is built flat.
	for (const core::dimension2df size : {core::dimension2df(0, 1), core::dimension2df(1, 0)})
	{
		SMesh* flat = CGeometryCreator::createHillPlaneMesh(size, core::dimension2du(3, 2), nullptr, 5, one, one);
		ASSERT_NE(flat, nullptr);
		const scene::IMeshBuffer* b = flat->getMeshBuffer(0);
		ASSERT_EQ(b->getVertexCount(), 12u);
		for (u32 i = 0; i < b->getVertexCount(); ++i)
			EXPECT_EQ(b->getPosition(i).Y, 0.0f) << i;
		flat->drop();
	}
	// A plane whose extent is no finite number is not built; hills of a height or count that is no finite
	// number leave it flat.
	const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
	// 1e38 is finite by itself, but four tiles of it make 4e38, above the largest float of about
	// 3.4e38. The check has to look at the whole extent and not just the tile size.
	for (const core::dimension2df size : {core::dimension2df(1e38f, 1), core::dimension2df(1, nan)})
		EXPECT_EQ(CGeometryCreator::createHillPlaneMesh(size, core::dimension2du(4, 4), nullptr, 5, one, one), nullptr);
	struct Hills
	{
		f32 height;
		core::dimension2df count;
	} flatHills[] = {{inf, one}, {nan, one}, {5, core::dimension2df(nan, 1)}, {5, core::dimension2df(1, inf)}};
	for (const Hills& hills : flatHills)
	{
		SMesh* flat = CGeometryCreator::createHillPlaneMesh(one, core::dimension2du(3, 2), nullptr, hills.height,
		                                                    hills.count, one);
		ASSERT_NE(flat, nullptr);
		const scene::IMeshBuffer* b = flat->getMeshBuffer(0);
		for (u32 i = 0; i < b->getVertexCount(); ++i)
			EXPECT_EQ(b->getPosition(i).Y, 0.0f) << hills.height << " " << i;
		flat->drop();
	}
	// A count of hills near the float range still gives heights within the hill height.
	SMesh* dense = CGeometryCreator::createHillPlaneMesh(one, core::dimension2du(3, 2), nullptr, 5,
	                                                     core::dimension2df(3e38f, 3e38f), one);
	ASSERT_NE(dense, nullptr);
	// A comparison with NaN is false, so this also fails for a height that is no number, not only
	// for one that is too large.
	for (u32 i = 0; i < dense->getMeshBuffer(0)->getVertexCount(); ++i)
		EXPECT_LE(std::fabs(dense->getMeshBuffer(0)->getPosition(i).Y), 5.0f) << i;
	dense->drop();
	// The largest square grid that fits: 256 * 256 = 65536 vertices, whose last index 65535 is the
	// highest a u16 holds.
	SMesh* largest = CGeometryCreator::createHillPlaneMesh(one, core::dimension2du(255, 255), nullptr, 0, one, one);
	ASSERT_NE(largest, nullptr);
	EXPECT_EQ(largest->getMeshBuffer(0)->getVertexCount(), 65536u);
	largest->drop();
}

TEST(GeometryCreator, HillPlaneGridFacesUp)
{
	// With a hill height of 0 the plane is flat for either count, so both must give the same grid
	// and upright normals.
	for (const core::dimension2df hills : {core::dimension2df(0, 0), core::dimension2df(1, 1)})
	{
		SMesh* mesh = CGeometryCreator::createHillPlaneMesh(core::dimension2df(10, 20), core::dimension2du(3, 2),
		                                                    nullptr, 0, hills, core::dimension2df(1, 1));
		const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
		ASSERT_EQ(b->getVertexCount(), 12u);
		// The plane is centred on the origin: 3 tiles of 10 run from -15 to 15 and 2 tiles of 20
		// from -20 to 20.
		EXPECT_EQ(vertexOf(b, 0).Pos, core::vector3df(-15, 0, -20));
		EXPECT_EQ(vertexOf(b, 11).Pos, core::vector3df(15, 0, 20));
		const std::vector<u16> idx = indicesOf(*b);
		// Vertices run along Z first, three to a column, so vertex 3 is the X neighbour of vertex
		// 0. The order 0, 1, 3 turns from +Z to +X, whose cross product points to +Y.
		EXPECT_EQ(std::vector<u16>(idx.begin(), idx.begin() + 6), (std::vector<u16>{0, 1, 3, 1, 4, 3}));
		for (u32 i = 0; i < 12; ++i)
			EXPECT_EQ(vertexOf(b, i).Normal, core::vector3df(0, 1, 0)) << i;
		// V runs against Z: it is 1 at the lowest Z and 0 at the highest.
		EXPECT_EQ(vertexOf(b, 0).TCoords, core::vector2d<f32>(0, 1));
		EXPECT_EQ(b->getHardwareMappingHint_Vertex(), scene::EHM_NEVER) << "only the terrain sets a hint";
		EXPECT_TRUE(vertexOf(b, 11).TCoords.equals(core::vector2d<f32>(1, 0)));
		mesh->drop();
	}
}

class TerrainFromImages : public ::testing::Test, protected SceneFixture
{
protected:
	//! An image made by ImageMagick from its own drawing commands.
	video::IImage* magickImage(const std::string& name, const std::string& spec)
	{
		const std::string path = Folder / name;
		// EXPECT and not ASSERT, since a gtest ASSERT cannot leave a function that returns a
		// value. The tests therefore check the height map pointer themselves.
		EXPECT_TRUE(runCommand("convert " + spec + " " + path)) << spec;
		return Driver->createImageFromFile(path.c_str());
	}
	// Builds with cells of 2 by 3 units, from which the tests derive their positions. The texture
	// image is made and dropped within the call; the caller keeps the height map and must drop the
	// returned mesh, which is null when the block size is refused.
	SMesh* terrain(video::IImage* heightmap, f32 maxHeight, const core::dimension2di& block)
	{
		video::IImage* texture = magickImage("texture.png", "-size 10x8 xc:'rgb(0,128,255)'");
		SMesh* mesh = CGeometryCreator::createTerrainMesh(texture, heightmap, core::dimension2df(2, 3), maxHeight,
		                                                  Driver, block, false);
		texture->drop();
		return mesh;
	}
	ScratchFolder Folder;
};

TEST_F(TerrainFromImages, BlocksShareBordersAndGetNamedTextures)
{
	video::IImage* heightmap =
	    magickImage("height.png", "-size 5x4 xc:'rgb(100,100,100)' -fill white -draw 'point 4,3'");
	ASSERT_NE(heightmap, nullptr);
	// Neighbouring blocks share a border, so blocks of 3 advance by 2 samples. Five columns give
	// starts at 0, 2 and 4, four rows give 0 and 2: six blocks, 2 * 2 = 4 units apart in X and 2 *
	// 3 = 6 in Z.
	SMesh* mesh = terrain(heightmap, 51, core::dimension2di(3, 3));
	heightmap->drop();
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 6u);
	const core::vector3df origins[6] = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {0, 0, 6}, {4, 0, 6}, {8, 0, 6}};
	for (u32 i = 0; i < 6; ++i)
	{
		SCOPED_TRACE(i);
		const scene::IMeshBuffer* b = mesh->getMeshBuffer(i);
		const core::vector3df& p = vertexOf(b, 0).Pos;
		// Height is set to 0 here, so that only the block's place on the ground is compared.
		EXPECT_EQ(core::vector3df(p.X, 0, p.Z), origins[i]);
		// Blocks 2 and 5 start at the last column and are one vertex wide, which leaves no cell to
		// make triangles from. They still count as buffers and get a texture and hints.
		EXPECT_EQ(b->getIndexCount() == 0, i == 2 || i == 5);
		EXPECT_EQ(b->getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
		EXPECT_EQ(b->getHardwareMappingHint_Index(), scene::EHM_STATIC);
		video::ITexture* texture = b->getMaterial().getTexture(0);
		ASSERT_NE(texture, nullptr);
		const std::string name = texture->getName().c_str();
		EXPECT_EQ(name.substr(0, 7), "terrain");
		EXPECT_EQ(name.substr(name.size() - 2), "_" + std::to_string(i));
	}
	// Grey 100 of 255 scaled to a maximum of 51 gives 100 * 51 / 255 = 20; the white pixel gives
	// the full 51.
	EXPECT_NEAR(vertexOf(mesh->getMeshBuffer(0), 0).Pos.Y, 20.0f, 1e-4f);
	const scene::IMeshBuffer* corner = mesh->getMeshBuffer(5);
	// The white pixel (4, 3) is the last sample of both directions, hence the last vertex of the
	// last block.
	EXPECT_NEAR(vertexOf(corner, corner->getVertexCount() - 1).Pos.Y, 51.0f, 1e-4f);
	EXPECT_EQ(vertexOf(mesh->getMeshBuffer(0), 0).Normal, core::vector3df(0, 1, 0));
	mesh->drop();
}

TEST_F(TerrainFromImages, MissingImagesAndStuckBlockSizesAreRefused)
{
	EXPECT_EQ(CGeometryCreator::createTerrainMesh(nullptr, nullptr, core::dimension2df(1, 1), 1, Driver,
	                                              core::dimension2di(3, 3), false),
	          nullptr);
	video::IImage* heightmap = magickImage("flat.png", "-size 4x4 xc:black");
	ASSERT_NE(heightmap, nullptr);
	// Capturing starts after the call with null images, so the two lines counted below belong to
	// the two refused block sizes.
	LogCapture log;
	// A block one sample wide would advance by 1 - 1 = 0 and never reach the far side.
	EXPECT_EQ(terrain(heightmap, 10, core::dimension2di(1, 5)), nullptr);
	// 300 * 300 = 90000 vertices exceed 16-bit indices. The size asked for decides, although a 4 x
	// 4 map could never fill such a block.
	EXPECT_EQ(terrain(heightmap, 10, core::dimension2di(300, 300)), nullptr);
	heightmap->drop();
	ASSERT_EQ(log.Lines.size(), 2u);
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
}
} // namespace
} // namespace test
} // namespace zaz
