// Shadow volume nodes through a recording driver: volumes per light, caps for the depth-fail method, lights
// out of range, outward winding, the parent's frame, 32-bit indices, and the animated mesh node driving them.
#include "AnimatedMeshNodeSupport.h"
#include "CDynamicMeshBuffer.h"
#include "CShadowVolumeSceneNode.h"
#include "IAnimatedMeshSceneNode.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::CShadowVolumeSceneNode;

// Makes the lights that tests hand straight to the driver, without a light node. Positions are in
// world space: the shadow node brings them into its parent's frame, so with the fixture's parent
// at (0, 0, 10) a light at (0, 0, 20) stands 10 above the triangle. The radius also decides which
// lights are near enough to cast.
video::SLight lightAt(const core::vector3df& position, f32 radius = 100.0f, bool castShadows = true)
{
	video::SLight light;
	light.Position = position;
	light.Radius = radius;
	light.CastShadows = castShadows;
	return light;
}

// Looks for a point anywhere in a volume, so that tests do not depend on the order in which its
// triangles are written.
bool contains(const std::vector<core::vector3df>& vertices, const core::vector3df& v)
{
	for (const core::vector3df& w : vertices)
		if (w.equals(v, 1e-4f))
			return true;
	return false;
}

//! A triangle (0,0,0), (1,0,0), (0,1,0) facing +Z, under a parent at (0, 0, 10).
class ShadowVolumes : public ::testing::Test
{
protected:
	ShadowVolumes()
	    : FileSystem(io::createFileSystem()), Driver(new PassRecordingDriver(FileSystem)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr)), Mesh(new scene::SMesh())
	{
		auto* buffer = makeTriangleBuffer(video::EMT_SOLID);
		Mesh->addMeshBuffer(buffer);
		buffer->drop();
		Parent = Smgr->addEmptySceneNode();
		Parent->setPosition(core::vector3df(0, 0, 10));
		// Nothing is drawn in most of these tests, so the parent's world matrix has to be brought
		// up to date by hand; the volumes are built and placed from it.
		Parent->updateAbsolutePosition(false);
	}
	~ShadowVolumes() override
	{
		Mesh->drop();
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	// The parent holds the new node, so the returned pointer must not be dropped. A null parent
	// stands for the fixture's Parent, which is why a node without a parent has to be built
	// directly.
	CShadowVolumeSceneNode* addShadow(bool zfail, f32 infinity = 1.0f, scene::ISceneNode* parent = nullptr)
	{
		CShadowVolumeSceneNode* shadow =
		    new CShadowVolumeSceneNode(Mesh, parent ? parent : Parent, Smgr, -1, zfail, infinity);
		shadow->drop();
		return shadow;
	}
	void updateAndRender(CShadowVolumeSceneNode* shadow)
	{
		// Forgets earlier draws but keeps the lights added so far. The update must come before
		// render, which passes on the volumes it built.
		Driver->clear();
		shadow->updateShadowVolumes();
		shadow->render(nullptr);
	}
	std::vector<size_t> trianglesPerVolume() const
	{
		std::vector<size_t> counts;
		// An empty volume counts as 0 triangles, which differs from no volume at all, where the
		// list has no entry.
		for (const auto& volume : Driver->Volumes)
			counts.push_back(volume.size() / 3);
		return counts;
	}

	io::IFileSystem* FileSystem;
	PassRecordingDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::SMesh* Mesh;
	scene::ISceneNode* Parent;
};

struct LightCase
{
	const char* name;
	bool zfail;
	std::vector<video::SLight> lights;
	// One entry for each volume expected, in light order: {0} is a volume without triangles, {} is
	// no volume.
	std::vector<size_t> triangles;
};

class ShadowVolumesPerLight : public ShadowVolumes, public ::testing::WithParamInterface<LightCase>
{
};

// The triangle facing a light gives three side quads (six triangles), and two caps with the depth-fail method.
const LightCase LIGHT_CASES[] = {
    {"light above, depth pass", false, {lightAt({0, 0, 20})}, {6}},
    {"light above, depth fail adds caps", true, {lightAt({0, 0, 20})}, {8}},
    {"light below lights no face", false, {lightAt({0, 0, 0})}, {0}},
    {"two lights give two volumes in light order", false, {lightAt({0, 0, 20}), lightAt({3, 0, 20})}, {6, 6}},
    {"a light beyond twice its radius is left out", false, {lightAt({0, 0, 500}), lightAt({0, 0, 20})}, {6}},
    {"a light just inside twice its radius counts", false, {lightAt({0, 0, 209}, 100.0f)}, {6}},
    {"a light that casts no shadows is left out", true, {lightAt({0, 0, 20}, 100.0f, false)}, {}},
    {"a light at the parent's origin still caps", true, {lightAt({0, 0, 10})}, {8}},
};

TEST_P(ShadowVolumesPerLight, TriangleCounts)
{
	const LightCase& c = GetParam();
	// Range is measured in the parent's frame: the light at z = 209 is 199 away, inside twice its
	// radius of 100, while the one at z = 500 is 490 away and left out.
	for (const video::SLight& light : c.lights)
		Driver->addDynamicLight(light);
	CShadowVolumeSceneNode* shadow = addShadow(c.zfail);
	updateAndRender(shadow);
	EXPECT_EQ(trianglesPerVolume(), c.triangles);
	for (bool zfail : Driver->ZFail)
		EXPECT_EQ(zfail, c.zfail);
	// Without a volume there may be no call recorded, and back() on an empty list is undefined.
	if (!c.triangles.empty())
	{
		EXPECT_TRUE(Driver->Calls.back().world.getTranslation().equals(core::vector3df(0, 0, 10)));
	}
}

INSTANTIATE_TEST_SUITE_P(Table, ShadowVolumesPerLight, ::testing::ValuesIn(LIGHT_CASES),
                         [](const ::testing::TestParamInfo<LightCase>& info) {
	                         // GoogleTest allows just letters, digits and underscores in these
	                         // names, so "light above, depth pass" becomes
	                         // "light_above__depth_pass". The cast is needed because isalnum is
	                         // undefined for negative char values.
	                         std::string name = info.param.name;
	                         for (char& ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

TEST_F(ShadowVolumes, TheCappedVolumeIsAClosedPrismWoundCounterClockwiseFromOutside)
{
	// Light 10 above the triangle in the parent's frame, extrusion factor 1: the volume reaches z = -10.
	Driver->addDynamicLight(lightAt({0, 0, 20}));
	updateAndRender(addShadow(true));
	ASSERT_EQ(Driver->Volumes.size(), 1u);
	const std::vector<core::vector3df>& v = Driver->Volumes[0];
	// Eight triangles of three vertices: six for the sides and two for the caps.
	ASSERT_EQ(v.size(), 24u);
	// A far corner is (vertex - light) times the extrusion factor, in the parent's frame. With the
	// light at (0, 0, 10) there, (1, 0, 0) goes to (1, 0, -10).
	for (const core::vector3df& corner : {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0),
	                                      core::vector3df(0, 0, -10), core::vector3df(1, 0, -10),
	                                      core::vector3df(0, 1, -10)})
		EXPECT_TRUE(contains(v, corner)) << corner.X << " " << corner.Y << " " << corner.Z;
	// The prism's centre. The prism is convex, so a triangle wound outwards has a normal pointing
	// away from this point, which makes the dot product below positive.
	const core::vector3df middle(1.0f / 3, 1.0f / 3, -5.0f);
	for (size_t t = 0; t < v.size(); t += 3)
	{
		const core::vector3df normal = (v[t + 1] - v[t]).crossProduct(v[t + 2] - v[t]);
		const core::vector3df centre = (v[t] + v[t + 1] + v[t + 2]) / 3.0f;
		EXPECT_GT(normal.dotProduct(centre - middle), 0.0f) << "triangle " << t / 3;
	}
}

TEST_F(ShadowVolumes, NoMeshOrNoLightDrawsNothing)
{
	updateAndRender(addShadow(true));
	EXPECT_TRUE(Driver->Calls.empty());
	Driver->addDynamicLight(lightAt({0, 0, 20}));
	CShadowVolumeSceneNode* bare = new CShadowVolumeSceneNode(nullptr, Parent, Smgr, -1, true, 1.0f);
	updateAndRender(bare);
	EXPECT_TRUE(Driver->Calls.empty());
	// A node built without a mesh can be given one later; the next update then builds the full
	// capped volume.
	bare->setShadowMesh(Mesh);
	updateAndRender(bare);
	EXPECT_EQ(trianglesPerVolume(), std::vector<size_t>{8});
	bare->drop();
}

TEST_F(ShadowVolumes, WithoutParentTheVolumeStandsInTheNodesOwnFrame)
{
	Driver->addDynamicLight(lightAt({0, 0, 20}));
	CShadowVolumeSceneNode* orphan = new CShadowVolumeSceneNode(Mesh, nullptr, Smgr, -1, false, 1.0f);
	updateAndRender(orphan);
	ASSERT_EQ(trianglesPerVolume(), std::vector<size_t>{6});
	// No parent shifts the light, so it stays 20 above the triangle and the far corner lies at
	// -20, not at -10.
	EXPECT_TRUE(contains(Driver->Volumes[0], core::vector3df(0, 0, -20)));
	orphan->drop();
}

TEST_F(ShadowVolumes, WideIndicesAndLaterBuffersAreReadWhole)
{
	auto* wide = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
	const core::vector3df normal(0, 0, 1);
	for (const core::vector3df& p : {core::vector3df(5, 5, 0), core::vector3df(6, 5, 0), core::vector3df(5, 6, 0)})
		wide->getVertexBuffer().push_back(video::S3DVertex(p, normal, video::SColor(0xFFFFFFFF), {0, 0}));
	for (u32 i : {0u, 1u, 2u})
		wide->getIndexBuffer().push_back(i);
	wide->recalculateBoundingBox();
	Mesh->addMeshBuffer(wide);
	wide->drop();
	Driver->addDynamicLight(lightAt({0, 0, 20}));
	updateAndRender(addShadow(false));
	// Both buffers go into the one volume of the light. Their triangles share no edge, so each
	// adds its own six side triangles.
	ASSERT_EQ(trianglesPerVolume(), std::vector<size_t>{12});
	// The second triangle's far corner is only reached through its third index.
	EXPECT_TRUE(contains(Driver->Volumes[0], core::vector3df(5, 6, 0)));
	EXPECT_TRUE(contains(Driver->Volumes[0], core::vector3df(5, 6, -10)));
}

TEST_F(ShadowVolumes, TheAnimatedMeshNodeUpdatesItsShadowForTheShadowPass)
{
	FrozenClock clock;
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 30), core::vector3df(0, 0, 0));
	Smgr->addLightSceneNode(nullptr, core::vector3df(0.5f, 0.5f, 20), video::SColorf(1, 1, 1), 100.0f);
	scene::SAnimatedMesh* mesh = makeKeyframeMesh(1);
	scene::IAnimatedMeshSceneNode* node = Smgr->addAnimatedMeshSceneNode(mesh);
	mesh->drop();
	// No shadow mesh is passed, so the node has to cast from its own mesh.
	ASSERT_NE(node->addShadowVolumeSceneNode(nullptr, -1, false, 1.0f), nullptr);
	Driver->clear();
	Smgr->drawAll();
	// The mesh must be drawn before its shadow, since the volume is tested against the depth
	// already in the picture.
	EXPECT_EQ(Driver->kinds(), (std::vector<std::string>{"buffer", "shadow"}));
	EXPECT_EQ(trianglesPerVolume(), std::vector<size_t>{6});
}
} // namespace
} // namespace test
} // namespace zaz
