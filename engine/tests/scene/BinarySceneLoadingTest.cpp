// Binary scenes: loadColladaScene and the binary scene loader build through the registered runtime,
// attach a file's scene once, and leave the scene parameters as they found them on every path.
#include "../LogCapture.h"
#include "CColladaBinaryFileLoader.h"
#include "CSceneManagerExtensions.h"
#include "SceneFileSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Loading switches this parameter on while the runtime builds a scene, so the tests compare its
// state before and after a load.
const c8* const InstancesParameter = "COLLADA_CreateSceneInstances";

//! The parameter's state: "absent", "false" or "true".
std::string instancesParameter(scene::ISceneManager* smgr)
{
	io::IAttributes* parameters = smgr->getParameters();
	// Existence is asked first so that a parameter left behind as false is told from one that is
	// absent.
	if (!parameters->existsAttribute(InstancesParameter))
		return "absent";
	return parameters->getAttributeAsBool(InstancesParameter) ? "true" : "false";
}

void setInstancesParameter(scene::ISceneManager* smgr, const std::string& state)
{
	// The null string takes the attribute out again, which the case loop relies on when it goes
	// back to "absent" after "true". The cast selects the string overload.
	if (state == "absent")
		smgr->getParameters()->setAttribute(InstancesParameter, static_cast<const c8*>(nullptr));
	else
		smgr->getParameters()->setAttribute(InstancesParameter, state == "true");
}

class BinarySceneLoading : public SceneFileFixture
{
protected:
	void TearDown() override
	{
		// The registration is static and outlives the fixture, so it is cleared before the
		// fixture's reference goes; otherwise the next test would start with this runtime
		// registered.
		scene::CSceneManagerExtensions::setBinarySceneRuntime(nullptr);
		Runtime->drop();
	}
	void registerRuntime() { scene::CSceneManagerExtensions::setBinarySceneRuntime(Runtime); }

	bool logged(const std::string& text, ELOG_LEVEL level) const
	{
		// Lines and Levels run in parallel: the text and the level must match at the same index,
		// so the right words at the wrong level do not count.
		for (size_t i = 0; i < Log.Lines.size(); ++i)
			if (Log.Lines[i].find(text) != std::string::npos && Log.Levels[i] == level)
				return true;
		return false;
	}

	// Holds the fixture's own reference, dropped in TearDown. A test that needs the runtime has to
	// register it itself.
	FakeBinarySceneRuntime* Runtime = new FakeBinarySceneRuntime();
	LogCapture Log;
};

TEST_F(BinarySceneLoading, SceneIsBuiltWithItsAnimatorUnattachedWhateverTheCaseOfTheExtension)
{
	registerRuntime();
	const std::string path = file("Level.BDAE");
	scene::ISceneNode* root = Smgr->loadColladaScene(path.c_str());
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getParent(), nullptr);
	EXPECT_EQ(root->getReferenceCount(), 1) << "the caller holds the only reference";
	EXPECT_EQ(root->getAnimators().getSize(), 1u);
	// One entry means the runtime was asked once, and it saw true although this test never set the
	// parameter.
	EXPECT_EQ(Runtime->InstancesParameterSeen, std::vector<bool>{true});
	EXPECT_EQ(nodeCount(), 0u);
	EXPECT_TRUE(logged("Loaded mesh", ELL_INFORMATION));
	root->drop();
}

TEST_F(BinarySceneLoading, EveryPathOfLoadColladaSceneRestoresTheInstancesParameter)
{
	enum Setup
	{
		NoRuntime,
		RuntimeBuilds,
		RuntimeFails
	};
	struct Case
	{
		const char* name;
		// When false, only the path is formed and no file is put there, which reaches the
		// could-not-open message.
		bool exists;
		Setup setup;
		const char* message;
		bool loads;
	};
	const Case cases[] = {
	    {"a.bdae", true, NoRuntime, "no binary scene runtime is registered", false},
	    {"a.bdae", true, RuntimeBuilds, "Loaded mesh", true},
	    {"a.bdae", true, RuntimeFails, "Could not load mesh, file format seems to be unsupported", false},
	    {"a.dae", true, RuntimeBuilds, "Could not load mesh, file format seems to be unsupported", false},
	    {"gone.bdae", false, RuntimeBuilds, "Could not load mesh, because file could not be opened.", false},
	};
	for (const Case& c : cases)
	{
		for (const std::string before : {"absent", "false", "true"})
		{
			SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.setup) + " " + before);
			scene::CSceneManagerExtensions::setBinarySceneRuntime(c.setup == NoRuntime ? nullptr : Runtime);
			Runtime->BuildsScenes = c.setup == RuntimeBuilds;
			setInstancesParameter(Smgr, before);
			// Cleared for each load, so that the single line expected below can only come from
			// this one.
			Log.Lines.clear();
			Log.Levels.clear();
			const std::string path = c.exists ? file(c.name) : Folder / c.name;
			scene::ISceneNode* root = Smgr->loadColladaScene(path.c_str());
			EXPECT_EQ(root != nullptr, c.loads);
			EXPECT_EQ(instancesParameter(Smgr), before);
			ASSERT_EQ(Log.Lines.size(), 1u);
			EXPECT_NE(Log.Lines[0].find(c.message), std::string::npos) << Log.Lines[0];
			EXPECT_EQ(Log.Levels[0], c.loads ? ELL_INFORMATION : ELL_ERROR);
			if (root)
				root->drop();
		}
	}
	// Runtime is shared by all 15 loads. Two cases reach it, a.bdae building and a.bdae failing,
	// each from three starting states: 2 x 3 = 6. The .dae name, the absent file and the
	// unregistered runtime add nothing.
	EXPECT_EQ(Runtime->FileNames.size(), 6u) << "the runtime is asked only for existing .bdae files";
	EXPECT_EQ(Smgr->loadColladaScene(static_cast<io::IReadFile*>(nullptr)), nullptr);
}

TEST_F(BinarySceneLoading, AskingForABinarySceneMeshAttachesItsSceneAndMakesNoMesh)
{
	registerRuntime();
	const std::string path = file("district.bdae");
	// Null does not mean nothing happened here: the scene is attached to the root as a side effect
	// of the request.
	EXPECT_EQ(Smgr->getMesh(path.c_str()), nullptr);
	ASSERT_EQ(Smgr->getRootSceneNode()->getChildren().getSize(), 1u);
	scene::ISceneNode* scene = *Smgr->getRootSceneNode()->getChildren().begin();
	EXPECT_EQ(scene->getReferenceCount(), 1) << "the root holds the only reference";
	EXPECT_EQ(scene->getAnimators().getSize(), 1u);
	// The error is logged even though the scene was attached, because the request still ends
	// without a mesh.
	EXPECT_TRUE(logged("Could not load mesh, file format seems to be unsupported", ELL_ERROR));
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 0u);
	// Nothing was cached, so a second request loads and attaches the scene again.
	EXPECT_EQ(Smgr->getMesh(path.c_str()), nullptr);
	EXPECT_EQ(Runtime->FileNames.size(), 2u);
	EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().getSize(), 2u);
}

TEST_F(BinarySceneLoading, WithoutARuntimeOrASceneTheLoaderAttachesNothing)
{
	for (bool withRuntime : {false, true})
	{
		SCOPED_TRACE(withRuntime);
		scene::CSceneManagerExtensions::setBinarySceneRuntime(withRuntime ? Runtime : nullptr);
		// Matters only in the second turn, where a registered runtime that builds nothing must
		// leave the same result as having none.
		Runtime->BuildsScenes = false;
		// Without this the second turn could pass on the error line logged by the first.
		Log.Lines.clear();
		Log.Levels.clear();
		EXPECT_EQ(Smgr->getMesh(file("district.bdae").c_str()), nullptr);
		EXPECT_EQ(nodeCount(), 0u);
		EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 0u);
		EXPECT_TRUE(logged("Could not load mesh, file format seems to be unsupported", ELL_ERROR));
	}
}

TEST_F(BinarySceneLoading, TheLoaderTakesOnlyBinarySceneNamesAndMakesNoStandAloneScenes)
{
	scene::CColladaBinaryFileLoader loader(Smgr, Scene.FileSystem);
	EXPECT_STREQ(loader.getDebugName(), "CColladaFileLoader");
	// The extension may stand anywhere in the name, not just at its end.
	EXPECT_TRUE(loader.isALoadableFileExtension("levels/a.bdae.gz"));
	// Case counts here, whereas loadColladaScene accepts Level.BDAE.
	EXPECT_FALSE(loader.isALoadableFileExtension("a.BDAE"));
	EXPECT_FALSE(loader.isALoadableFileExtension("a.dae"));
	// Registered so that the empty FileNames below shows createScene never asks the runtime,
	// rather than having none to ask.
	registerRuntime();
	io::IReadFile* opened = Scene.FileSystem->createAndOpenFile(file("a.bdae").c_str());
	EXPECT_EQ(loader.createScene(opened), nullptr);
	opened->drop();
	EXPECT_TRUE(Runtime->FileNames.empty());
}
} // namespace
} // namespace test
} // namespace zaz
