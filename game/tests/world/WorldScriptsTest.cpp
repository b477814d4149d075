// The world's script functions called from compiled code and by name, and the world's replay bits of the
// collectables.
#include "LevelTestSupport.h"
#include "script/ScriptTestSupport.h"

#include "camera/AnimatedCamera.h"
#include "camera/ChaseCamera.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "events/IEventReceiver.h"
#include "io/BufferStream.h"
#include "world/World.h"
#include "world/SceneNodeInformation.h"
#include "world/Collectable.h"

#include <functional>
#include <memory>
#include <set>

namespace
{
// A manager without a loaded level is enough for these tests: they set the few fields a script
// function reads, call the function, and check what it changed. Objects lent to the world must be
// taken back before TearDown destroys it.
class WorldScripts : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		// The map is built from what the folder holds at this moment and has to exist before
		// FileManager::Init. The manager is created after both.
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		leveltest::quiet([this] { world = WorldManager::CreateInstance(smgr); });
		// The slow motion of the fades changes this factor on the shared Application, so it is set
		// here and again in TearDown to keep one test from slowing the next.
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
	}
	void TearDown() override
	{
		// The world is taken down first, while the script and file managers it was working with
		// still exist.
		WorldManager::DestroyInstance();
		Automat::DestroyMgr();
		FileManager::Destroy();
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
	}
	std::vector<Token> call(const char* name, std::vector<Token> args, std::vector<std::pair<const char*, Token>> kwargs = {})
	{
		return callFunction(*world, name, std::move(args), std::move(kwargs));
	}
	WorldManager* world = nullptr;
};

TEST_F(WorldScripts, CompiledCodeReachesTheWorldsFunctionsAndTheBaseOnes)
{
	// The number is pushed first and the call then takes one argument from the stack, so 700
	// arrives as the positional time, just as from a compiled script.
	run(*world, Code().number(700).call("FadeIn", 1));
	EXPECT_FLOAT_EQ(world->m_fadeInTime, 700);
	EXPECT_EQ(run(*world, Code().call("IsFading", 0)).number, 1.0f);
	// The base runner's functions still answer through the world.
	EXPECT_EQ(run(*world, Code().call("GetWorld", 0)).type, Token::PTR);
	// This fixes the function's place in the world's table, 13 after the first one. A function
	// added or moved ahead of it shifts the index and fails here.
	EXPECT_EQ(world->m_globalFunctionIdx[Automat::FindFunction("GetStringFromId")], world->m_firstFunctionIdx + 13);
}

TEST_F(WorldScripts, FadeArgumentsAreReadByNameElseFromTheFirstPositionalOne)
{
	// The factor is stored as a percentage: 25 becomes the update speed 0.25 expected below. The
	// table is written before the constants object is made, so that the object finds it.
	app.write("system_pycst.bin", fixtures::ConstantTableWriter().group("Player", {{"bailSpeedFactor", 25}}).bytes());
	leveltest::quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
	Application::GetInstance().m_pydataConstants = constants.get();
	struct Case
	{
		const char* what;
		std::vector<Token> args;
		std::vector<std::pair<const char*, Token>> kwargs;
		float time;
		zaz::u32 rgb;
		float speed;
	};
	// A bare 500 serves as the time, as the colour 0x0001F4, and as a slow motion that is not
	// zero, hence the speed 0.25. Naming slowMotion as 0 switches it off even though 300 is given
	// by position. A colour passed as text is not read as a number, so the default white is used.
	const Case cases[] = {
		// Time, colour and slow motion all read the one positional argument.
		{"a bare time", {Token::Number(500)}, {}, 500, 500, 0.25f},
		{"nothing", {}, {}, 1000, 0xFFFFFF, 1.0f},
		{"by name", {}, {{"time", Token::Number(250)}, {"color", Token::Number(0xFF0000)}}, 250, 0xFF0000, 1.0f},
		{"names before the position", {Token::Number(300)}, {{"color", Token::Number(0x00FF00)},
			{"slowMotion", Token::Number(0)}}, 300, 0x00FF00, 1.0f},
		{"a colour given as text", {}, {{"color", Token::String("0xFF123457")}}, 1000, 0xFFFFFF, 1.0f},
	};
	for (const Case& c : cases)
	{
		// A row with slow motion leaves 0.25 behind, so the factor is reset before each call.
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
		call("FadeIn", c.args, c.kwargs);
		EXPECT_FLOAT_EQ(world->m_fadeInTime, c.time) << c.what;
		// The mask removes the alpha byte, because the scripts' colours are compared by red, green
		// and blue alone.
		EXPECT_EQ(world->m_fadeInColor.toA8R8G8B8() & 0xFFFFFF, c.rgb) << c.what;
		EXPECT_FLOAT_EQ(Application::GetInstance().m_updateSpeedFactor, c.speed) << c.what << ": slow motion";
	}
	call("FadeOut", {Token::Number(300)});
	EXPECT_FLOAT_EQ(world->m_fadeOutTime, 300);
	EXPECT_EQ(world->m_fadeOutColor.toA8R8G8B8() & 0xFFFFFF, 300u) << "the colour falls back to the time too";
	call("FadeOut", {});
	EXPECT_EQ(world->m_fadeOutColor.toA8R8G8B8() & 0xFFFFFF, 0u) << "black by default";
}

TEST_F(WorldScripts, SpeedEffectsRespawnAndItsQuestions)
{
	SimpleAnimatedWorldObject first(-1), second(-1);
	world->m_sfxSpeedEffect1 = &first;
	world->m_sfxSpeedEffect2 = &second;
	// The first argument chooses the effect and the second gives its time. Without arguments, as
	// in the next call, the first effect runs and the timer stays at -1.
	call("StartSFXSpeedEffect", {Token::Number(2), Token::Number(1500)});
	EXPECT_EQ(world->m_currentSpeedEffect, &second);
	EXPECT_FLOAT_EQ(world->m_sfxSpeedEffectTimer, 1500);
	call("StartSFXSpeedEffect", {});
	EXPECT_EQ(world->m_currentSpeedEffect, &first);
	EXPECT_FLOAT_EQ(world->m_sfxSpeedEffectTimer, -1) << "no time limit";
	call("StopSFXSpeedEffect", {});
	EXPECT_EQ(world->m_currentSpeedEffect, nullptr);
	// Both effects are locals of this test. The world must let go of them before TearDown destroys
	// it, when they no longer exist.
	world->m_sfxSpeedEffect1 = world->m_sfxSpeedEffect2 = nullptr;

	EXPECT_EQ(numberResult(call("IsRespawn", {})), 0.0f);
	// A respawn is a fade in followed by a fade out, so the one colour named here has to reach
	// both.
	call("Respawn", {}, {{"color", Token::Number(0x00FF00)}});
	EXPECT_EQ(numberResult(call("IsRespawn", {})), 1.0f);
	EXPECT_EQ(world->m_fadeInColor.toA8R8G8B8() & 0xFFFFFF, 0x00FF00u);
	EXPECT_EQ(world->m_fadeOutColor.toA8R8G8B8() & 0xFFFFFF, 0x00FF00u);
	// Covered between a finished fade in and the fade out: not fading.
	world->FadeIn(100, 0, true);
	// A step of 0.2 seconds is 200 milliseconds, longer than the fade in of 100, so the fade is
	// over after this single update.
	world->UpdateFades(0.2f);
	EXPECT_EQ(numberResult(call("IsFading", {})), 0.0f);
}

TEST_F(WorldScripts, TheReplayFieldRecordsTheFirst64CollectablesOfTheLiveArea)
{
	world->m_currentAreaId = 0;
	std::vector<std::unique_ptr<Collectable>> owned;
	leveltest::quiet([&] {
		for (int i = 0; i < 70; ++i)
		{
			// No model of this name is written, and none is needed: the test works with the
			// collected flags alone. The log lines about it are swallowed by quiet.
			owned.emplace_back(new Collectable("./none.bdae"));
			world->m_attachableObjectList.push_back(owned.back().get());
		}
	});
	for (int i = 0; i < 70; ++i)
		owned[i]->SetCollected(i == 0 || i == 9 || i == 63 || i == 64, 0);
	// Collectable 5 is collected in area 1 while area 0 is live. If the recording mixed up the
	// areas, the first byte would be 0x21 instead of 0x01.
	owned[5]->SetCollected(true, 1); // another area: not the live one
	// Eight bytes hold one bit for each of the first 64 collectables.
	zaz::u8 bytes[8] = {};
	BufferStream record(Stream::MODE_WRITE, sizeof(bytes), bytes);
	world->UpdateRecordReplay(record);
	// Collectable i is bit i % 8 of byte i / 8, counted from the lowest bit. So 0 gives 0x01 in
	// byte 0, 9 gives 0x02 in byte 1, and 63 gives 0x80 in byte 7. Number 64 is collected too but
	// has no bit.
	const zaz::u8 expected[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0x80};
	EXPECT_EQ(std::vector<zaz::u8>(bytes, bytes + 8), std::vector<zaz::u8>(expected, expected + 8));

	// Played back: the recorded bits win for the first 64; the 65th keeps its own state.
	for (int i = 0; i < 70; ++i)
		owned[i]->SetCollected(i == 3 || i == 64 || i == 65, 0);
	// The states were changed before this on purpose: 3 is now collected though its recorded bit
	// is clear, and 0, 9 and 63 are not though theirs are set. Playback must therefore both set
	// and clear.
	BufferStream playback(Stream::MODE_READ, sizeof(bytes), bytes);
	world->UpdatePlaybackReplay(playback);
	for (int i = 0; i < 70; ++i)
	{
		const bool expectedState = i == 0 || i == 9 || i == 63 || i == 64 || i == 65;
		EXPECT_EQ(owned[i]->IsCollected(0), expectedState) << "collectable " << i;
	}
	EXPECT_EQ(world->CalculateReplaySize(), 8);
	// The list holds plain pointers to collectables that this test owns and frees on return,
	// before the world is destroyed.
	world->m_attachableObjectList.clear();
}
} // namespace

namespace
{
//! Counts the multiplier bonus events raised.
class BonusCounter : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		// The receiver can be given any event, so the cast picks out the bonus and leaves the
		// others uncounted.
		if (const auto* bonus = dynamic_cast<const EvTrickMultBonus*>(event))
		{
			++count;
			multiplier = bonus->m_multiplier;
			comboLock = bonus->m_comboLockTimer;
		}
		return false;
	}
	int count = 0;
	float multiplier = 0;
	float comboLock = 0;
};

//! Skater of a collect challenge, who takes whatever it is asked to.
class CollectingSkater : public leveltest::FakeSkater
{
public:
	CollectingSkater() : FakeSkater(zaz::core::vector3df()) {}
	// The tests change this type between calls: 3 makes the taken set count, while with another
	// value such as 1 the world shows the challenge's pickups regardless of it.
	int GetCurrentChallengeType() const override { return challengeType; }
	void CollectObject(zaz::scene::ISceneNode* node) override { taken.insert(node); }
	bool HasCollected(zaz::scene::ISceneNode* node) const override { return taken.count(node) > 0; }
	int challengeType = 3;
	std::set<zaz::scene::ISceneNode*> taken;
};

class Collectables : public WorldScripts
{
protected:
	void SetUp() override
	{
		// The base goes first because it creates the world that the lines below fill in.
		WorldScripts::SetUp();
		zaz::test::saveBytes(folder / "pickup.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene(
			{{"coin", "", {{0, 0, 0}, {10, 10, 10}}, {}, {}}})));
		world->m_skater = &skater;
		world->m_currentAreaId = 0;
	}
	// The order matters. The world lets go of the skater and the list, the collectables let go of
	// their nodes, then the nodes and their information are freed, and the world is destroyed
	// last.
	void TearDown() override
	{
		world->m_skater = nullptr;
		world->m_attachableObjectList.clear();
		for (auto& collectable : owned)
			collectable->SetAttachNode(nullptr, 0);
		for (zaz::scene::ISceneNode* node : points)
		{
			// The information was made with new in this fixture and is found through the node, so
			// it is deleted before the node's pointer to it is cleared and the node's reference
			// dropped.
			delete WorldManager::GetInformation(node);
			node->setGameData(nullptr);
			node->drop();
		}
		WorldScripts::TearDown();
	}
	//! A pickup of `challengeId` attached at `at` in area 0.
	Collectable* pickup(int challengeId, bool freeRide, const zaz::core::vector3df& at)
	{
		auto* node = new zaz::scene::CEmptySceneNode(-1);
		node->setPosition(at);
		auto* info = new SceneNodeInformation();
		info->m_isPickup = true;
		info->m_isFreeRide = freeRide;
		info->m_challengeId = challengeId;
		node->setGameData(info);
		points.push_back(node);
		leveltest::quiet([&] { owned.emplace_back(new Collectable("./pickup.bdae")); });
		owned.back()->SetAttachNode(node, 0);
		EXPECT_EQ(owned.back()->GetAttachNode(), node);
		// The world gets a plain pointer while owned keeps the collectable alive, which is why
		// TearDown clears the world's list.
		world->m_attachableObjectList.push_back(owned.back().get());
		return owned.back().get();
	}
	CollectingSkater skater;
	std::vector<std::unique_ptr<Collectable>> owned;
	std::vector<zaz::scene::ISceneNode*> points;
};

TEST_F(Collectables, InCareerTheChallengesPickupsShowAndAreTakenInReach)
{
	// "CollectableRange" is missing here (0): nothing is ever in reach, so the skater takes pickups only
	// when the test says so.
	Collectable* mine = pickup(4, false, {100, 0, 0});
	Collectable* mineTaken = pickup(4, false, {200, 0, 0});
	Collectable* other = pickup(7, false, {300, 0, 0});
	// The first two start hidden and the other challenge's pickup starts shown. For mine and other
	// this is the opposite of the state expected below, so the update has to change both.
	for (Collectable* c : {mine, mineTaken, other})
		c->SetCollected(c != other, 0);
	// The skater already holds this pickup, so the update must leave it hidden although its
	// challenge id matches.
	skater.taken.insert(mineTaken->GetAttachNode());
	world->UpdateCollectables(4);
	EXPECT_FALSE(mine->IsCollected(0)) << "the challenge's pickup appears";
	EXPECT_TRUE(mineTaken->IsCollected(0)) << "taken by the challenge: stays hidden";
	EXPECT_TRUE(other->IsCollected(0)) << "another challenge's pickup disappears";
	// Outside the collect challenge the challenge's pickups are simply shown.
	skater.challengeType = 1;
	world->UpdateCollectables(4);
	EXPECT_FALSE(mineTaken->IsCollected(0));
	// A negative id changes nothing.
	other->SetCollected(false, 0);
	world->UpdateCollectables(-1);
	EXPECT_FALSE(other->IsCollected(0));
	// Off every area (the skater falling off the park) the pickups are left alone, without a log line a frame.
	const int area = world->m_currentAreaId;
	world->m_currentAreaId = -1;
	EXPECT_EQ(leveltest::quiet([&] { world->UpdateCollectables(4); }), "");
	world->m_currentAreaId = area;
}

TEST_F(Collectables, AChallengeShowsItsOwnPickupsAndHidesThemAgain)
{
	Collectable* mine = pickup(4, false, {100, 0, 0});
	Collectable* other = pickup(7, false, {200, 0, 0});
	// The steps run one after another on the same two pickups, so each begins with the state the
	// step before it left. The first does nothing and shows that a new pickup starts as collected,
	// which means hidden.
	const struct
	{
		const char* what;
		std::function<void()> call;
		bool mineCollected, otherCollected;
	} steps[] = {
		{"made", [] {}, true, true},
		{"challenge 4 starts", [this] { world->InitCollectables(4); }, false, true},
		{"challenge 4 ends", [this] { world->UninitCollectables(4); }, true, true},
		{"all shown", [this] { world->ResetCollectables(false); }, false, false},
		{"all hidden", [this] { world->ResetCollectables(true); }, true, true},
	};
	for (const auto& step : steps)
	{
		step.call();
		EXPECT_EQ(mine->IsCollected(0), step.mineCollected) << step.what;
		EXPECT_EQ(other->IsCollected(0), step.otherCollected) << step.what;
	}
}

TEST_F(Collectables, InFreeRideAPickupInReachGivesOneBonusAndRespawnsLater)
{
	// The constant tables are read straight from the folder, not through the resource map: written now,
	// they load with the constants object made below.
	app.write("Gameplay_pycst.bin", fixtures::ConstantTableWriter()
		.group("Challenge", {{"CollectableRange", 150}})
		.group("Player", {{"CollectableMultBonus", 2}, {"FreerideCollectableRespawnTime", 3000}})
		.bytes());
	leveltest::quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
	Application::GetInstance().m_pydataConstants = constants.get();
	EventManager bus;
	BonusCounter bonuses;
	bus.attach(EventId::EvTrickMultBonus, &bonuses);
	Application::GetInstance().m_eventManager = &bus;
	// The skater stands at the origin and the range is 150. The pickup at 100 is in reach and the
	// one at 1000 is not. The third, at 50, is the nearest, but it is not marked for free ride and
	// must stay untouched.
	Collectable* nearOne = pickup(-1, true, {100, 0, 0});
	Collectable* farOne = pickup(-1, true, {1000, 0, 0});
	Collectable* careerOnly = pickup(-1, false, {50, 0, 0});
	for (Collectable* c : {nearOne, farOne, careerOnly})
		c->SetCollected(false, 0);
	world->UpdateFreeRideCollectables(0.016f);
	// The second update finds the skater still beside the same pickup. The count stays at 1
	// because a collected pickup gives nothing more until it has respawned.
	world->UpdateFreeRideCollectables(0.016f);
	EXPECT_EQ(bonuses.count, 1) << "one bonus for the one pickup in reach";
	EXPECT_FLOAT_EQ(bonuses.multiplier, 2) << "CollectableMultBonus";
	EXPECT_FLOAT_EQ(bonuses.comboLock, 5);
	EXPECT_TRUE(nearOne->IsCollected(0));
	EXPECT_FALSE(farOne->IsCollected(0));
	EXPECT_FALSE(careerOnly->IsCollected(0));
	// The timer starts at 3000 milliseconds, and each update lasts 16, so at least 2968 are left
	// after the two. The looser limit of 2900 does not depend on whether the first update already
	// counts down.
	EXPECT_GT(nearOne->m_attachInfo[0].respawnTimer, 2900);
	// It comes back once its respawn time has run out.
	skater.m_position = zaz::core::vector3df(5000, 0, 0);
	// The skater has been moved to 5000 first, or the pickup would be in reach again as soon as it
	// came back. The step of 3.1 seconds exceeds the 3000 milliseconds of the respawn time.
	world->UpdateFreeRideCollectables(3.1f);
	EXPECT_FALSE(nearOne->IsCollected(0));
	// The bus is a local, so the shared Application must forget it before the test returns.
	Application::GetInstance().m_eventManager = nullptr;
	bus.detach(EventId::EvTrickMultBonus, &bonuses);
}
} // namespace

namespace
{
TEST_F(Collectables, EnteringAnAreaHangsItsCollectablesAndLeavingForNoAreaTakesThemDown)
{
	World::GetInstance().m_gameType = World::GAME_TYPE_CAREER;
	Collectable* coin = pickup(-1, true, {0, 0, 0});
	Collectable* challengeCoin = pickup(2, false, {0, 0, 0});
	// Area 1's attach points, named by the collectables' records for area 1.
	auto point = [this](int challengeId) {
		// The node is added to points as well as to the world's list for area 1, so TearDown frees
		// it together with the nodes of area 0.
		auto* node = new zaz::scene::CEmptySceneNode(-1);
		auto* info = new SceneNodeInformation();
		info->m_isPickup = true;
		info->m_challengeId = challengeId;
		node->setGameData(info);
		points.push_back(node);
		world->m_attachableSceneNodeList[1].push_back(node);
		return node;
	};
	zaz::scene::ISceneNode* coinPoint = point(-1);
	zaz::scene::ISceneNode* challengePoint = point(2);
	// A collectable's record names its place by the node's information and not by the node.
	// Entering the area has to search the area's nodes for the one that carries it.
	coin->m_attachInfo[1].sceneNodeInfo = WorldManager::GetInformation(coinPoint);
	challengeCoin->m_attachInfo[1].sceneNodeInfo = WorldManager::GetInformation(challengePoint);
	challengeCoin->SetCollected(false, 1);
	// Challenge givers' places in area 1: one without a giver, one that waits for the valve, three more.
	std::vector<std::unique_ptr<zaz::scene::CEmptySceneNode>> places;
	// Of the six places the first has no giver, with its id of -1, and the second is marked for
	// the valve by the size check below. That leaves the four expected in the count. Repeated ids
	// are counted once per place.
	for (int npcId : {-1, 0, 1, 0, 1, 0})
	{
		places.emplace_back(new zaz::scene::CEmptySceneNode(-1));
		auto* info = new SceneNodeInformation();
		info->m_npcId = npcId;
		info->m_isValveChallengeObj = places.size() == 2;
		places.back()->setGameData(info);
		world->m_npcSceneNodeList[1].push_back(places.back().get());
	}
	world->m_currentAreaId = 1;
	// The current area is set beforehand and the argument is the area being left: here from 0 to
	// 1, and further down from 1 to no area.
	world->EnterArea(0);
	EXPECT_EQ(coin->GetAttachNode(), coinPoint);
	EXPECT_EQ(challengeCoin->GetAttachNode(), challengePoint);
	EXPECT_TRUE(challengeCoin->IsCollected(1)) << "a challenge's pickup starts hidden";
	EXPECT_EQ(world->m_currentNumNPC, 4) << "every giver place counted, the valve's and the empty one left out";

	world->m_currentAreaId = -1;
	world->EnterArea(1);
	EXPECT_EQ(coin->GetAttachNode(), nullptr);
	EXPECT_EQ(challengeCoin->GetAttachNode(), nullptr);
	EXPECT_EQ(world->m_currentNumNPC, 0);
	// The world's lists are emptied before the nodes in them are freed, so the world is not left
	// with pointers to them.
	world->m_attachableSceneNodeList[1].clear();
	world->m_npcSceneNodeList[1].clear();
	for (auto& place : places)
	{
		delete WorldManager::GetInformation(place.get());
		place->setGameData(nullptr);
		// The nodes are reference counted, so each is released from its unique_ptr and dropped
		// instead of being deleted directly.
		place.release()->drop();
	}
}
} // namespace

namespace
{
//! Keeps the dialogs asked for.
class DialogCounter : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		if (const auto* dialog = dynamic_cast<const EvShowDialog*>(event))
			shown.emplace_back(dialog->m_textId, dialog->m_imageId);
		return false;
	}
	std::vector<std::pair<int, int>> shown;
};

TEST_F(WorldScripts, ShowDialogTakesTheImageAfterTheCharactersOwnAndNeedsAText)
{
	EventManager bus;
	DialogCounter dialogs;
	bus.attach(EventId::EvShowDialog, &dialogs);
	Application::GetInstance().m_eventManager = &bus;
	World::GetInstance().m_character = 2;
	// The text id of -1 asks for no text, so this call must raise no event. The expected list
	// therefore starts with 12.
	call("ShowDialog", {Token::Number(-1), Token::Number(5)});
	// The character is 2. Image 5 differs from it and is used as given, while the next call's 2 is
	// the same and gives way to the 6 after it. The last call names no image and is shown with 2.
	call("ShowDialog", {Token::Number(12), Token::Number(5)});
	call("ShowDialog", {Token::Number(13), Token::Number(2), Token::Number(6)}); // the player's own image: the next
	call("ShowDialog", {Token::Number(14)});
	EXPECT_EQ(dialogs.shown, (std::vector<std::pair<int, int>>{{12, 5}, {13, 6}, {14, 2}}));
	Application::GetInstance().m_eventManager = nullptr;
	World::GetInstance().m_character = 0;
	bus.detach(EventId::EvShowDialog, &dialogs);
}

TEST_F(WorldScripts, PlaybackParksTheSpeedEffectAndGivesItBackAfterwards)
{
	SimpleAnimatedWorldObject effect(-1);
	world->m_currentSpeedEffect = &effect;
	world->m_sfxSpeedEffectTimer = 800;
	// Entering playback has to stop the effect and also remember both it and its remaining 800,
	// since leaving playback brings the two back together.
	world->EnterPlaybackReplay();
	EXPECT_EQ(world->m_currentSpeedEffect, nullptr);
	EXPECT_FLOAT_EQ(world->m_sfxSpeedEffectTimer, -1);
	EXPECT_FALSE(world->m_isCutScenePlaying);
	world->ExitPlaybackReplay();
	EXPECT_EQ(world->m_currentSpeedEffect, &effect);
	EXPECT_FLOAT_EQ(world->m_sfxSpeedEffectTimer, 800);
	// The effect is a local, and the pointer restored by the playback's end would outlive it.
	world->m_currentSpeedEffect = nullptr;
}
} // namespace

namespace
{
TEST_F(WorldScripts, TheCameraIsInItsDefaultPlaceOnlyWhenTheChaseCameraRestsThere)
{
	std::unique_ptr<ChaseCamera> chase;
	leveltest::quiet([&] { chase.reset(new ChaseCamera(nullptr)); });
	AnimatedCamera animated(nullptr, "");
	world->m_chaseCamera = chase.get();
	// Callable from code like the world's functions, though scripts cannot name it.
	auto inDefaultPlace = [this] {
		// The function answers by pushing on the parameter stack, so its depth is noted first and
		// the answer is read from the slot that was next.
		const int depth = world->m_paramStack.Count();
		world->script_IsCameraInDefaultPosition(CallFunc());
		// If the function pushed nothing, or more than one value, the answer becomes NAN. It
		// equals no number, itself included, so the expectation fails in that case too.
		const float answer = world->m_paramStack.Count() == depth + 1 ? world->m_paramStack.elems[depth].number : NAN;
		// The stack is put back to its earlier depth, or the answers of the former rows would pile
		// up.
		world->m_paramStack.elemCount = depth;
		return answer;
	};
	struct Case
	{
		const char* what;
		std::function<void(ChaseCamera&)> change;
		float answer;
	};
	// Offsets along X, where the resting values are 0 and a millionth is still a float's to tell.
	const zaz::core::vector3df tiny(0.0000005f, 0, 0), small(0.001f, 0, 0);
	const Case cases[] = {
		{"at rest", [](ChaseCamera&) {}, 1},
		{"within a millionth", [&](ChaseCamera& c) { c.m_currentCameraPositionOffset += tiny; }, 1},
		{"target reference off", [&](ChaseCamera& c) { c.m_currentTargetReferencePos += small; }, 0},
		{"position offset off", [&](ChaseCamera& c) { c.m_currentCameraPositionOffset += small; }, 0},
		{"target offset off", [&](ChaseCamera& c) { c.m_currentCameraTargetOffset += small; }, 0},
		{"skate effect running", [](ChaseCamera& c) { c.m_skateCurrentEffectOffset = 1; }, 0},
		{"skate effect aimed", [](ChaseCamera& c) { c.m_skateTargetEffectOffset = -1; }, 0},
		{"dolly zoom", [](ChaseCamera& c) { c.m_dollyZoomOffset = 0.5f; }, 0},
		{"charge", [](ChaseCamera& c) { c.m_chargeOffsetX = 2; }, 0},
		{"the animated camera is current", [&](ChaseCamera&) { world->m_currentCamera = &animated; }, 0},
	};
	for (const Case& c : cases)
	{
		ChaseCamera& camera = *chase;
		// Each row starts with every current value equal to its resting one and all effects at
		// zero. The one change the row makes is then the sole reason for its answer.
		camera.m_targetPos = camera.m_currentTargetReferencePos = zaz::core::vector3df(0, 20, 30);
		camera.m_cameraPositionOffset = camera.m_currentCameraPositionOffset = zaz::core::vector3df(0, -300, 120);
		camera.m_cameraTargetOffset = camera.m_currentCameraTargetOffset = zaz::core::vector3df(0, 40, 60);
		camera.m_skateCurrentEffectOffset = camera.m_skateTargetEffectOffset = 0;
		camera.m_dollyZoomOffset = camera.m_chargeOffsetX = 0;
		// The current camera is restored for each row as well, because the last row replaces it
		// with the animated one.
		world->m_currentCamera = chase.get();
		c.change(camera);
		EXPECT_EQ(inDefaultPlace(), c.answer) << c.what;
	}
	// Both cameras are locals of this test and must be gone from the world before it is destroyed.
	// The last check uses the same state to show that a missing chase camera is answered with 0.
	world->m_chaseCamera = nullptr;
	world->m_currentCamera = nullptr;
	EXPECT_EQ(inDefaultPlace(), 0) << "no level, no chase camera";
}
} // namespace
