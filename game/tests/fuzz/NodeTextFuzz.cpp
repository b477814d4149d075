// Fuzz target: any bytes as the user text of a level node (read as a collision body's surface kinds and as
// the node's game record) and as an object map of spawn points.
#include "FuzzAppFolder.h"

#include "world/SceneNodeInformation.h"
#include "world/SpawnPoints.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include "CEmptySceneNode.h"

#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
class TextNode : public zaz::scene::CEmptySceneNode
{
public:
	explicit TextNode(std::string text) : CEmptySceneNode(-1), m_text(std::move(text)) {}
	// The pointer leads into the node's own string, so it is valid only while the node lives.
	const zaz::c8* getUserPropertyStr() const override { return m_text.c_str(); }

private:
	std::string m_text;
};

class CountingSkater : public IWorldSkater
{
public:
	zaz::scene::ISceneNode* GetRootSceneNode() override { return &m_root; }
	zaz::scene::ISceneNode* GetSkateboardRootSceneNode() override { return nullptr; }
	ITargetable* GetTargetable() override { return nullptr; }
	void PlaceOnGround(btCollisionWorld*) override {}
	zaz::core::vector3df GetWorldPosition() const override { return {}; }
	zaz::core::vector3df GetPreviousWorldPosition() const override { return {}; }
	zaz::scene::CEmptySceneNode m_root{-1};
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Made at the first input and kept for the whole process, as is the skater, so later inputs
	// run against the same world.
	static WorldManager* world = WorldManager::CreateInstance(nullptr);
	static CountingSkater skater;
	world->m_skater = &skater;
	// The copy adds the terminator that the raw input lacks. Readers of c_str() stop at the first
	// zero byte, so input "P=2", 0, "x" is read as "P=2".
	const std::string text(reinterpret_cast<const char*>(data), size);
	btVector3 direction(0, 0, 0);
	std::unique_ptr<colObjectProperty> property(colObjectProperty::FromUserText(text.c_str(), 0, &direction));
	TextNode* node = new TextNode(text);
	node->setGameData(new SceneNodeInformation());
	world->ProcessSceneNodeInformation(node);
	// The record is found through the node, so it has to be deleted before the node's reference is
	// dropped.
	delete WorldManager::GetInformation(node);
	node->drop();
	world->m_skater = nullptr;

	fuzz_app_folder::write("spawns.gmap", data, size);
	ChallengeSpawnPoint::InitSpawnPoints("spawns.gmap");
	HelicopterSpawnPoint::InitHelicopterSpawnPoints("spawns.gmap");
	RoofTopSpawnPoint::InitRoofTopSpawnPoints("spawns.gmap");
	// Storing into a volatile keeps the compiler from discarding the read of the parsed
	// properties.
	volatile size_t sink = property->m_properties.size();
	(void)sink;
	return 0;
}
