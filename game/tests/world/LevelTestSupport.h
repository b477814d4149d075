// Test support for the level load: a folder holding a synthetic level, the constant tables it needs, the
// scene manager the world manager builds on, and a skater of one empty node.
#ifndef GAME_TESTS_WORLD_LEVEL_TEST_SUPPORT_H
#define GAME_TESTS_WORLD_LEVEL_TEST_SUPPORT_H

#include "ColladaTestSupport.h"
#include "core/Application.h"
#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "fixtures/SyntheticLevelWriter.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"
#include "world/IWorldSkater.h"
#include "world/World.h"
#include "world/WorldManager.h"

#include "CEmptySceneNode.h"
#include "CSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace leveltest
{
constexpr int PRS = 12;
constexpr int TRIGGER = 11;

//! A skater of one empty node standing at `position`; counts its placements on the ground.
class FakeSkater : public IWorldSkater
{
public:
	explicit FakeSkater(const zaz::core::vector3df& position) : m_root(new zaz::scene::CEmptySceneNode(-1))
	{
		m_root->setPosition(position);
		m_root->updateAbsolutePosition(false);
	}
	~FakeSkater() override { m_root->drop(); }
	zaz::scene::ISceneNode* GetRootSceneNode() override { return m_root; }
	zaz::scene::ISceneNode* GetSkateboardRootSceneNode() override { return nullptr; }
	ITargetable* GetTargetable() override { return nullptr; }
	void PlaceOnGround(btCollisionWorld*) override { ++m_placements; }
	zaz::core::vector3df GetWorldPosition() const override { return m_position; }
	zaz::core::vector3df GetPreviousWorldPosition() const override { return m_oldPos; }

	zaz::core::vector3df m_position;
	zaz::core::vector3df m_oldPos;
	zaz::scene::ISceneNode* m_root;
	int m_placements = 0;
};

//! The scene of the pieces with every mesh's positions stored packed (16-bit with a scale and an offset).
inline std::vector<uint8_t> packedScene(const std::vector<fixtures::level::Piece>& pieces)
{
	fixtures::bdae::Scene scene = fixtures::level::piecesScene(pieces);
	for (fixtures::bdae::Geometry& geometry : scene.geometries)
	{
		const fixtures::bdae::Mesh floats = geometry.mesh;
		fixtures::bdae::Vertices vertices;
		const std::vector<float>& xyz = floats.sources[0].floats;
		for (size_t i = 0; i + 2 < xyz.size(); i += 3)
			vertices.positions.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
		geometry.mesh = fixtures::bdae::quantisedMesh(vertices, floats.buffers[0].indices, "m");
	}
	return fixtures::bdae::writeBdae(scene);
}

//! Captures standard error and output while f runs; answers what was written.
template <class F>
std::string quiet(F f)
{
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	f();
	return testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
}

//! A level folder (the game's and the engine's working folder) with the constants the load reads.
class LevelFolder
{
public:
	//! With a driver the scenes are built and drawn with it; without, with a null driver.
	explicit LevelFolder(zaz::video::IVideoDriver* driver = nullptr) : device(driver)
	{
		app.write("system_pycst.bin", fixtures::ConstantTableWriter()
			.group("GameObjectType", {{"PRS", PRS}, {"AnimatedTriggerObject", TRIGGER}})
			.group("Player", {{"Gravity", 980}})
			.bytes());
		quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
		Application::GetInstance().m_pydataConstants = constants.get();
		smgr = new zaz::scene::CSceneManager(device.getVideoDriver(), device.getFileSystem(), nullptr);
		World::GetInstance().m_gameType = World::GAME_TYPE_CAREER;
	}
	~LevelFolder()
	{
		WorldManager::SetSkaterFactory(nullptr);
		WorldManager::DestroyInstance();
		smgr->drop();
		Application::GetInstance().m_pydataConstants = nullptr;
	}

	//! Writes every file of the level where both the game and the engine read it.
	void write(const fixtures::level::Level& level)
	{
		for (const auto& file : fixtures::level::levelFiles(level))
			write(file.first, file.second);
	}
	//! Writes one file where both the game and the engine read it (replacing the level's own).
	void write(const std::string& name, const std::vector<uint8_t>& bytes)
	{
		app.write(name, bytes);
		zaz::test::saveBytes(folder / name, bytes);
	}

	//! Loads the level one step per call, as the in-game state does; answers the number of calls.
	int load(WorldManager& world)
	{
		int calls = 0;
		while (!world.m_isDoneLoading && calls < 1000)
		{
			world.LoadIncremental("./skateworld.array", world.m_currentLoadingStep++);
			++calls;
		}
		return calls;
	}

	TempAppFolder app;
	zaz::test::WorkingFolder folder;
	zaz::test::ColladaTestDevice device;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	zaz::scene::CSceneManager* smgr = nullptr;
};
} // namespace leveltest

#endif
