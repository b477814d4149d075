// Meshes from files: the loader order, the mesh cache in front of the loaders, and the failure messages.
#include "../LogCapture.h"
#include "CSceneManagerExtensions.h"
#include "SceneFileSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Feeds the scene manager's getMesh files from the fixture and checks the result against three
// records: the calls noted by counting loaders, the mesh cache and the captured log. A test adds
// its loaders first, because the order of adding decides who is asked first, and then asks for a
// mesh by path or by open file. The pointer from addLoader is borrowed, so it is good only while
// the scene manager lives.
class MeshLoading : public SceneFileFixture
{
protected:
	//! A loader added to the scene manager, which holds the only reference the test does not.
	CountingMeshLoader* addLoader(const char* extension, bool fails = false)
	{
		CountingMeshLoader* loader = new CountingMeshLoader(extension, fails);
		Smgr->addExternalMeshLoader(loader);
		loader->drop();
		return loader;
	}
	LogCapture Log;
};

TEST_F(MeshLoading, SecondRequestComesFromTheCacheWithoutOpeningOrLogging)
{
	CountingMeshLoader* loader = addLoader(".obj");
	const std::string path = file("crate.obj");
	scene::IAnimatedMesh* first = Smgr->getMesh(path.c_str());
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(Log.Lines.size(), 1u);
	EXPECT_EQ(first->getReferenceCount(), 1) << "the cache holds the only reference";

	// With the file gone from disk, a second request can only succeed from the cache. The file is
	// then made again below, because the overload that takes an open file needs one to pass in.
	std::filesystem::remove(path);
	const size_t linesBefore = Log.Lines.size();
	EXPECT_EQ(Smgr->getMesh(path.c_str()), first) << "a removed file is not reopened";
	io::IReadFile* opened = Scene.FileSystem->createAndOpenFile(file("crate.obj").c_str());
	EXPECT_EQ(Smgr->getMesh(opened), first);
	opened->drop();
	EXPECT_EQ(loader->createCount(), 1u);
	EXPECT_EQ(Log.Lines.size(), linesBefore);
}

TEST_F(MeshLoading, LoadersSeeTheNameLowerCasedAndTheCacheFindsItAsAskedFor)
{
	CountingMeshLoader* loader = addLoader(".obj");
	const std::string path = file("Crate.OBJ");
	scene::IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	std::string lowered = path;
	// The whole path is lowered, folders included, because the loader is offered the full name.
	// Only A to Z change: 'C' - 'A' + 'a' gives 'c', so Crate.OBJ becomes crate.obj.
	for (char& c : lowered)
		c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
	EXPECT_EQ(loader->OfferedNames.back(), lowered);
	EXPECT_EQ(Smgr->getMeshCache()->getMeshByFilename(path.c_str()), mesh);
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 1u);
}

TEST_F(MeshLoading, TheLastAddedLoaderHasTheFirstSayOverTheBuiltInOnes)
{
	FakeBinarySceneRuntime* runtime = new FakeBinarySceneRuntime();
	scene::CSceneManagerExtensions::setBinarySceneRuntime(runtime);
	// An empty extension makes these loaders take level.bdae too, so only the order of adding
	// decides which one makes the mesh.
	CountingMeshLoader* earlier = addLoader("");
	CountingMeshLoader* later = addLoader("");
	scene::IAnimatedMesh* mesh = Smgr->getMesh(file("level.bdae").c_str());

	ASSERT_EQ(later->Made.size(), 1u);
	EXPECT_EQ(mesh, later->Made[0]);
	EXPECT_EQ(earlier->createCount(), 0u);
	EXPECT_TRUE(runtime->FileNames.empty()) << "the binary scene loader was not asked";
	EXPECT_EQ(nodeCount(), 0u);
	// The runtime is set through a static call and not on this scene manager, so it is cleared
	// before the test gives up its reference.
	scene::CSceneManagerExtensions::setBinarySceneRuntime(nullptr);
	runtime->drop();
}

TEST_F(MeshLoading, AFailingLoaderLetsTheNextOneReadTheFileFromTheStart)
{
	CountingMeshLoader* reader = addLoader(".obj");
	CountingMeshLoader* failing = addLoader(".obj", true);
	CountingMeshLoader* other = addLoader(".3ds", true);
	io::IReadFile* opened = Scene.FileSystem->createAndOpenFile(file("crate.obj").c_str());
	// Moving off the start makes the check meaningful: both loaders must record position 0, which
	// shows a rewind before the first attempt and another after the failed one.
	opened->seek(3);
	scene::IAnimatedMesh* mesh = Smgr->getMesh(opened);
	opened->drop();

	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(failing->StartPositions, std::vector<long>{0});
	EXPECT_EQ(reader->StartPositions, std::vector<long>{0});
	EXPECT_EQ(other->createCount(), 0u) << "a loader that does not take the name is not asked to load";
}

TEST_F(MeshLoading, FailuresGiveNullOneErrorLineAndLeaveTheCacheAlone)
{
	addLoader(".obj", true);
	struct Case
	{
		const char* name;
		bool exists;
		const char* message;
	};
	// The last two cases share a message but fail differently: the failing loader takes broken.obj
	// and gives nothing, while it does not take unknown.xyz at all.
	const Case cases[] = {
	    {"missing.obj", false, "Could not load mesh, because file could not be opened."},
	    {"broken.obj", true, "Could not load mesh, file format seems to be unsupported"},
	    {"unknown.xyz", true, "Could not load mesh, file format seems to be unsupported"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log.Lines.clear();
		Log.Levels.clear();
		const std::string path = c.exists ? file(c.name) : Folder / c.name;
		EXPECT_EQ(Smgr->getMesh(path.c_str()), nullptr);
		ASSERT_EQ(Log.Lines.size(), 1u);
		EXPECT_NE(Log.Lines[0].find(c.message), std::string::npos) << Log.Lines[0];
		EXPECT_EQ(Log.Levels[0], ELL_ERROR);
		EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 0u);
	}
	// A bare nullptr would fit both overloads of getMesh, so the cast picks the one under test.
	EXPECT_EQ(Smgr->getMesh(static_cast<io::IReadFile*>(nullptr)), nullptr);
	scene::SAnimatedMesh* unnamed = new scene::SAnimatedMesh();
	Smgr->getMeshCache()->addMesh(nullptr, unnamed);
	unnamed->drop();
	EXPECT_EQ(Smgr->getMesh(static_cast<const c8*>(nullptr)), nullptr) << "not the mesh filed under no name";
}

TEST_F(MeshLoading, ANullLoaderIsIgnoredAndAnAddedOneIsHeldUntilTheSceneManagerGoes)
{
	Smgr->addExternalMeshLoader(nullptr);
	CountingMeshLoader* loader = new CountingMeshLoader(".obj");
	Smgr->addExternalMeshLoader(loader);
	// One reference is the test's and one the scene manager's. Loading a mesh must not add a
	// third.
	EXPECT_EQ(loader->getReferenceCount(), 2);
	EXPECT_NE(Smgr->getMesh(file("crate.obj").c_str()), nullptr);
	EXPECT_EQ(loader->getReferenceCount(), 2);
	loader->drop();
}
} // namespace
} // namespace test
} // namespace zaz
