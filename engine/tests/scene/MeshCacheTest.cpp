// CMeshCache: case-insensitive lookup, duplicates, removal, renaming, index bounds and releasing unused meshes.
#include "CMeshCache.h"
#include "MeshFixtures.h"
#include "SAnimatedMesh.h"

#include <gtest/gtest.h>

using namespace zaz;
using namespace zaz::scene;

namespace
{
//! An animated mesh with one empty frame; the caller holds its reference.
SAnimatedMesh* newAnimatedMesh()
{
	SMesh* frame = new SMesh();
	SAnimatedMesh* mesh = new SAnimatedMesh(frame);
	// The animated mesh holds the frame by a reference of its own, so the one from creation is
	// given back here and the frame goes when the mesh goes.
	frame->drop();
	return mesh;
}

// The fixture keeps one reference to each of three meshes, which makes every count above 1 a
// reference taken by the cache.
class MeshCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (SAnimatedMesh*& m : Meshes)
			m = newAnimatedMesh();
	}
	void TearDown() override
	{
		// The cache must go first: the counts below are back at 1 only when its remaining entries
		// have been released.
		Cache->drop();
		for (SAnimatedMesh* m : Meshes)
		{
			EXPECT_EQ(m->getReferenceCount(), 1) << "the cache gave back every reference it took";
			m->drop();
		}
	}

	CMeshCache* Cache = new CMeshCache();
	SAnimatedMesh* Meshes[3];
};
} // namespace

TEST_F(MeshCacheTest, LookupIgnoresTheCaseOfAsciiLetters)
{
	Cache->addMesh("Media/Skater.BDAE", Meshes[0]);
	EXPECT_EQ(Meshes[0]->getReferenceCount(), 2);
	for (const c8* name : {"Media/Skater.BDAE", "media/skater.bdae", "MEDIA/SKATER.bdae"})
		EXPECT_EQ(Cache->getMeshByFilename(name), Meshes[0]) << name;
	// Names are lowered when they are added, so the stored name differs from the one given.
	EXPECT_STREQ(Cache->getMeshFilename(Meshes[0]), "media/skater.bdae");
	// A frame inside the animated mesh finds the same entry as the animated mesh itself.
	EXPECT_STREQ(Cache->getMeshFilename(Meshes[0]->getMesh(0)), "media/skater.bdae");
	EXPECT_TRUE(Cache->isMeshLoaded("MEDIA/skater.BDAE"));
	EXPECT_FALSE(Cache->isMeshLoaded("media/skater"));
	EXPECT_EQ(Cache->getMeshByFilename(nullptr), nullptr);
}

TEST_F(MeshCacheTest, EmptyCacheAndIndexBounds)
{
	EXPECT_EQ(Cache->getMeshByFilename("a"), nullptr);
	Cache->addMesh("a", Meshes[0]);
	// The count is the first index past the end, the nearest one that must be refused.
	const u32 count = Cache->getMeshCount();
	EXPECT_EQ(Cache->getMeshByIndex(count), nullptr);
	EXPECT_EQ(Cache->getMeshFilename(count), nullptr);
	EXPECT_FALSE(Cache->setMeshFilename(count, "x"));
	EXPECT_EQ(Cache->getMeshIndex(Meshes[1]), -1);
	EXPECT_EQ(Cache->getMeshFilename(Meshes[1]), nullptr);
	EXPECT_FALSE(Cache->setMeshFilename(Meshes[1], "x"));
}

TEST_F(MeshCacheTest, DuplicatesAndRemoval)
{
	Cache->addMesh("same", Meshes[0]);
	Cache->addMesh("same", Meshes[1]);
	Cache->addMesh("other", Meshes[0]);
	EXPECT_EQ(Cache->getMeshCount(), 3u);
	IAnimatedMesh* found = Cache->getMeshByFilename("same");
	// Nothing fixes the order of two entries with equal names, so either mesh is a right answer.
	EXPECT_TRUE(found == Meshes[0] || found == Meshes[1]);

	// One reference belongs to the fixture and one to each of the mesh's two entries.
	EXPECT_EQ(Meshes[0]->getReferenceCount(), 3);
	const s32 firstIndex = Cache->getMeshIndex(Meshes[0]);
	// The name is copied because the entry that owns it is about to be removed.
	const core::stringc firstName = Cache->getMeshFilename(static_cast<u32>(firstIndex));
	Cache->removeMesh(Meshes[0]);
	EXPECT_EQ(Meshes[0]->getReferenceCount(), 2);
	EXPECT_EQ(Cache->getMeshCount(), 2u);
	EXPECT_NE(Cache->getMeshFilename(Meshes[0]), nullptr) << "only the first entry of the mesh goes";
	EXPECT_STRNE(Cache->getMeshFilename(Meshes[0]), firstName.c_str());

	Cache->removeMesh(static_cast<const IMesh*>(Meshes[1]->getMesh(0)));
	EXPECT_EQ(Cache->getMeshIndex(Meshes[1]), -1);
	// Neither a null pointer nor a mesh that was never added may take an entry away, so the one
	// left over from the first removal stays.
	Cache->removeMesh(static_cast<const IAnimatedMesh*>(nullptr));
	Cache->removeMesh(Meshes[2]);
	EXPECT_EQ(Cache->getMeshCount(), 1u);
}

TEST_F(MeshCacheTest, RenamingSortsAgainAndKeepsTheGivenCase)
{
	Cache->addMesh("b", Meshes[0]);
	Cache->addMesh("c", Meshes[1]);
	EXPECT_EQ(Cache->getMeshByFilename("c"), Meshes[1]);
	EXPECT_TRUE(Cache->setMeshFilename(Meshes[1], "a"));
	EXPECT_EQ(Cache->getMeshByFilename("a"), Meshes[1]);
	// As "c" the mesh came after "b". Under its new name it must move to the front, or a search
	// that relies on sorted entries could miss it.
	EXPECT_EQ(Cache->getMeshIndex(Meshes[1]), 0);

	EXPECT_TRUE(Cache->setMeshFilename(Meshes[0]->getMesh(0), "Upper"));
	EXPECT_EQ(Cache->getMeshByFilename("Upper"), nullptr) << "lookups lower the name, renames do not";
	EXPECT_GE(Cache->getMeshIndex(Meshes[0]), 0);
	EXPECT_STREQ(Cache->getMeshFilename(Meshes[0]), "Upper");
}

TEST_F(MeshCacheTest, ClearUnusedKeepsMeshesHeldElsewhere)
{
	SAnimatedMesh* onlyCached = newAnimatedMesh();
	Cache->addMesh("only", onlyCached);
	// The cache now holds the last reference, so clearing unused meshes destroys this one and the
	// pointer must not be used again.
	onlyCached->drop();
	Cache->addMesh("held", Meshes[0]);
	SAnimatedMesh* second = newAnimatedMesh();
	Cache->addMesh("second", second);
	second->drop();

	Cache->clearUnusedMeshes();
	EXPECT_EQ(Cache->getMeshCount(), 1u);
	EXPECT_EQ(Cache->getMeshByFilename("held"), Meshes[0]);
	EXPECT_EQ(Cache->getMeshByFilename("only"), nullptr);

	// Unlike clearUnusedMeshes, this also releases the mesh that is held elsewhere, which lives on
	// with the fixture's reference.
	Cache->clear();
	EXPECT_EQ(Cache->getMeshCount(), 0u);
	EXPECT_EQ(Meshes[0]->getReferenceCount(), 1);
}
