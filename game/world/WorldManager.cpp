// WorldManager: creation and destruction, the incremental level load and the level's release.
#include "world/WorldManager.h"

#include "audio/SoundManager.h"
#include "camera/AnimatedCamera.h"
#include "camera/ChaseCamera.h"
#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "effects/Arrow.h"
#include "effects/ComplexSkyBoxColladaFactory.h"
#include "effects/SceneNodeTraverseTools.h"
#include "effects/Shadow.h"
#include "effects/SunGlowSceneNode.h"
#include "npc/NPC.h"
#include "npc/NPCFX.h"
#include "replay/ReplayManager.h"
#include "skate/Skater.h"
#include "skate/SkaterResource.h"
#include "world/AnimatedTriggerObject.h"
#include "world/Collectable.h"
#include "world/ObjectMapScanner.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/SpawnPoints.h"
#include "world/World.h"
#include "world/WorldDescriptor.h"
#include "world/WorldFileList.h"
#include "world/WorldSceneTools.h"

#include "CEmptySceneNode.h"
#include "IVideoDriver.h"
#include "ICameraSceneNode.h"
#include "IBatchSceneNode.h"
#include "ISceneManager.h"
#include "collada/CColladaDatabase.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using zaz::scene::ISceneNode;

// Builds a level in numbered steps and tears it down again. Step 0 makes the scene managers; the
// cameras, collision world, area collision, sky, skater, area scenes, characters and effects
// follow, in an order where later steps use what earlier ones made. The per-area arrays share one
// index, the area's position in the world list. The last step sets m_isDoneLoading, and Unload
// releases the level and puts the step counter back to 0 so that another can be loaded.
WorldManager* WorldManager::s_worldManager = nullptr;
// While this is empty, CreateSkater makes the collision ghost but no skater, which is why later
// steps test m_skater.
WorldManager::SkaterFactory WorldManager::s_skaterFactory;

namespace
{
//! The object maps whose PRS records fill the challenge spawn table, in reading order.
const char* const s_challengeSpawnMaps[] = {"./wonderland.gmap", "./background.gmap", "./beach.gmap",
	"./construction.gmap", "./factory.gmap", "./factoryInside.gmap", "./lombardst.gmap", "./nuclear.gmap",
	"./nuclearInside.gmap", "./residential.gmap", "./roads.gmap"};

//! The half extents of the skater's collision box, and its ghost's filter.
const btVector3 s_skaterHalfExtents(18, 35, 40);
constexpr int COLLISION_FLAG_CHARACTER_OBJECT = 16;
constexpr short FILTER_CHARACTER = 32;
// Bits 1 and 2 together, Bullet's default and static groups: the ghost is paired with objects of
// those two groups.
constexpr short FILTER_DEFAULT_AND_STATIC = 3;
//! Half size of the box around the tutorial exit.
constexpr float TUTORIAL_EXIT_REACH = 700.0f;
//! The speed effects draw in this layer, before the rest.
constexpr int SPEED_EFFECT_LAYER = -900;
constexpr float SUN_GLOW_SIZE = 40960.0f;
constexpr int NPC_FX_BLEND_MS = 200;

ReplayManager* replayManager()
{
	return Application::GetInstance().m_replayManager;
}

//! Which special area a status name makes an area; the first match wins.
struct SpecialArea
{
	// Looked for anywhere in the area's name, case-sensitively.
	const char* mark;
	// A pointer to member, so that one loop over the table can set whichever id field belongs to
	// the mark.
	int WorldManager::*id;
};
const SpecialArea s_specialAreas[] = {{"ROADS", &WorldManager::m_roadId},
	{"FCTYINS", &WorldManager::m_factoryInsideId}, {"PPLTINS", &WorldManager::m_nuclearInsideId},
	{"BGND", &WorldManager::m_buildingsId}};
} // namespace

// ---- instance

WorldManager* WorldManager::CreateInstance(zaz::scene::ISceneManager* sceneManager)
{
	// A second call returns the existing manager and ignores its argument.
	if (!s_worldManager)
		s_worldManager = new WorldManager(sceneManager);
	return s_worldManager;
}

void WorldManager::DestroyInstance()
{
	delete s_worldManager;
	s_worldManager = nullptr;
}

WorldManager::WorldManager(zaz::scene::ISceneManager* sceneManager)
	: m_defaultSceneManager(sceneManager)
{
	m_firstFunctionIdx = RegisterScriptTable(*this, s_functions);
	trans.setIdentity();
	// The spawn tables are static and outlive a manager, so old rows are cleared before the maps
	// are read. A row named in two maps keeps the pose from the one later in the list.
	ChallengeSpawnPoint::ResetSpawnPoints();
	for (const char* map : s_challengeSpawnMaps)
		ChallengeSpawnPoint::InitSpawnPoints(map);
	HelicopterSpawnPoint::InitHelicopterSpawnPoints("./beach.gmap");
	RoofTopSpawnPoint::InitRoofTopSpawnPoints("./lombardst.gmap");
	AnimatedTriggerObject::SetHost(&m_triggerHost);
}

WorldManager::~WorldManager()
{
	// Another host may have been installed since the constructor ran. Only this manager's own is
	// taken out, because it is a member and ends with the manager.
	if (&AnimatedTriggerObject::Host() == &m_triggerHost)
		AnimatedTriggerObject::SetHost(nullptr);
}

// ---- incremental load

void WorldManager::Load(const char* worldListFile)
{
	// The counter is a member, so Load goes on from the step it holds. It moves on before the
	// result is tested, so a failed step is not tried again until Unload puts it back to 0.
	while (!m_isDoneLoading)
		if (LoadIncremental(worldListFile, m_currentLoadingStep++) < 0)
			break;
}

// With n areas, steps 3 to n + 2 load collision, n + 3 the sky, n + 4 the skater, n + 5 to 2n + 4
// the area scenes, and the single steps run from 2n + 5 on. For n = 2 that is collision at 3 and
// 4, sky 5, skater 6, scenes 7 and 8, assembly 9, and FinishLoading at 16.
int WorldManager::LoadIncremental(const char* worldListFile, int step)
{
	m_firstDraw = true;
	if (step == 0)
		return ResetLevel() ? 0 : -1;
	if (!m_lodRenderingPass[0].m_sceneManager)
	{
		Logs::error("World load: the level has no scene manager (its first step did not run); it is not loaded");
		return -1;
	}
	if (step == 1)
	{
		CreateCameras();
		return 0;
	}
	if (step == 2)
	{
		CreateCollisionWorld();
		return 0;
	}
	// The list is read anew at each step from 3 on, and n decides what a step number means, so the
	// file must stay the same during a load. A refused list gives n = 0: step 3 is then the sky,
	// and the level goes on without areas.
	const WorldFileList list(worldListFile);
	const int n = list.fileListSize;
	m_numArea = n;
	if (step < n + 3)
	{
		const int area = step - 3;
		std::snprintf(m_areaFilenames[area], AREA_FILE_SIZE, "%s", list.fileList[area].c_str());
		LoadAreaCollidable(area, m_areaFilenames[area]);
	}
	else if (step == n + 3)
		LoadSky(list.skyBox.c_str());
	else if (step == n + 4)
	{
		CreateSkater(list.spawnWorld.c_str(), list.spawnPoint.c_str());
		RegisterForReplay(true);
	}
	else if (step < 2 * n + 5)
		LoadAreaScenes(step - n - 5);
	else if (step == 2 * n + 5)
		AssembleScene();
	else if (step == 2 * n + 6)
		CreateChallengeGivers();
	else if (step == 2 * n + 7)
		CreateCharacters();
	else if (step == 2 * n + 8)
		PlaceCameraAndSkater();
	else if (step == 2 * n + 9)
		CreateEffects();
	else if (step == 2 * n + 10)
		StartLevel();
	else if (step == 2 * n + 11)
		SetLightingAndCulling();
	else
		FinishLoading();
	return 0;
}

bool WorldManager::ResetLevel()
{
	if (!m_defaultSceneManager)
	{
		Logs::error("World load: no scene manager to build the level on");
		return false;
	}
	for (int area = 0; area < MAX_AREAS; ++area)
	{
		m_areaStatus[area] = AreaStatus();
		m_areaLowResAABB[area] = zaz::core::aabbox3df(-1, -1, -1, 1, 1, 1);
		m_areaLowResPosition[area] = zaz::core::vector3df();
		m_flyingPositions[area] = zaz::core::vector3df();
		m_flyingMiddleCount[area] = 0;
		m_areaFilenames[area][0] = '\0';
	}
	// These pointers are overwritten without a drop, so a level that is already loaded must go
	// through Unload before step 0 runs again.
	m_sceneManagerBatchCompile = m_defaultSceneManager->createNewSceneManager(false);
	m_lodRenderingPass[0] = LodRenderingPass();
	m_lodRenderingPass[0].m_sceneManager = m_defaultSceneManager->createNewSceneManager(false);
	m_lodRenderingPass[0].m_sceneManager->enableCulling();
	// Collectables wait, hidden, under the level's root while no attach point holds them.
	Collectable::s_detachedParent = m_lodRenderingPass[0].m_sceneManager->getRootSceneNode();
	m_isCutScenePlaying = false;
	m_currentAreaStatusId = -1;
	// The two ids start out unequal; CreateSkater makes them equal once the skater stands in an
	// area.
	m_previousAreaStatusId = -2;
	m_currentCameraZoneInformation = m_currentPlayerZoneInformation = nullptr;
	m_currentPlayerSoundZoneInformation = nullptr;
	m_currentPlayerSpawnZoneInformation = nullptr;
	m_counterBatchLodID = 0;
	m_numArea = 0;
	m_bCollisionUpdateDone = true;
	return true;
}

void WorldManager::CreateCameras()
{
	zaz::scene::ISceneManager* level = GetLevelSceneManager();
	if (!level)
		return;
	m_chaseCamera = new ChaseCamera(level);
	m_animatedCamera = new AnimatedCamera(level, "./ANIM_CAMERA.bdae");
	// Registering in this early step puts the camera first in each replay frame, ahead of the
	// skater and the objects that join in RegisterForReplay.
	if (ReplayManager* replay = replayManager())
		replay->Register(m_chaseCamera);
	m_currentCamera = m_chaseCamera;
}

void WorldManager::RegisterForReplay(bool on)
{
	ReplayManager* replay = replayManager();
	if (!replay)
		return;
	// The skater and its board joined when the skater was made: each frame holds the camera, the skater, the
	// board, the world's collected bits and the sound commands, in that order.
	IReplayable* const joiners[] = {this, Application::GetInstance().m_soundManager};
	if (on)
	{
		for (IReplayable* joiner : joiners)
			replay->Register(joiner);
		return;
	}
	// CreateCameras registered the camera, but it is taken off here with the others, because
	// Unload deletes it right after this call.
	replay->Unregister(m_chaseCamera);
	for (IReplayable* joiner : joiners)
		replay->Unregister(joiner);
}

void WorldManager::LoadSky(const char* skyFile)
{
	static ComplexSkyBoxColladaFactory skyFactory;
	m_skyBox = nullptr;
	// The sky's own factory is tried first. When it builds nothing, the fallback below tries the
	// default factory and at worst gives an empty node, so AssembleScene can add m_skyBox without
	// testing it.
	if (skyFile && *skyFile)
		m_skyBox = zaz::collada::CColladaDatabase::constructScene(skyFile, &skyFactory);
	if (!m_skyBox)
		m_skyBox = SafeConstructScene(skyFile); // logs and stands an empty node in
	SceneNodeTraverseTools::SetMaterialFlag(m_skyBox, zaz::video::EMF_LIGHTING, false);
	m_skyBoxNode = SceneNodeTraverseTools::FindSceneNode(m_skyBox, "SKY_skybox");
	zaz::video::IVideoDriver* driver = GetLevelSceneManager()->getVideoDriver();
	m_textureSunGlow = driver ? driver->getTexture("./add_glow.tga") : nullptr;
	if (ISceneNode* sun = SceneNodeTraverseTools::FindSceneNode(m_skyBox, "sun"))
	{
		// The sun node only marks a place: it is hidden, and its absolute position is brought up
		// to date before the glow is put there.
		sun->setVisible(false);
		sun->updateAbsolutePosition(true);
		m_sunGlow = new SunGlowSceneNode(-1, m_textureSunGlow, sun->getAbsolutePosition(),
			zaz::core::dimension2df(SUN_GLOW_SIZE, SUN_GLOW_SIZE));
	}
	if (m_skyBoxNode)
		m_skyBoxNode->setPosition(zaz::core::vector3df(0, 0, 0));
}

void WorldManager::ReleaseSky()
{
	DestroyScene(m_skyBox);
	DestroyScene(m_sunGlow);
	// This node was found inside m_skyBox and belongs to that scene, so it is cleared and not
	// released by itself.
	m_skyBoxNode = nullptr;
	// The driver is reached through the level's scene manager, so Unload must call this before it
	// drops that manager.
	zaz::scene::ISceneManager* level = GetLevelSceneManager();
	zaz::video::IVideoDriver* driver = level ? level->getVideoDriver() : nullptr;
	// The texture goes after the glow node that was made with it.
	if (driver && m_textureSunGlow)
		driver->removeTexture(m_textureSunGlow);
	m_textureSunGlow = nullptr;
}

void WorldManager::CreateSkater(const char* spawnWorld, const char* spawnPoint)
{
	m_poShape = new btBoxShape(s_skaterHalfExtents);
	m_ghostObject = new btPairCachingGhostObject();
	m_ghostObject->setCollisionShape(m_poShape);
	m_ghostObject->setCollisionFlags(COLLISION_FLAG_CHARACTER_OBJECT);
	m_ghostObject->activate(true);
	m_ghostObject->setActivationState(DISABLE_DEACTIVATION); // never deactivated
	// The dynamics world of step 2 must exist by now, and the shape must already be set, since
	// Bullet works out the object's bounds from it on adding.
	m_dynamicsWorld->addCollisionObject(m_ghostObject, FILTER_CHARACTER, FILTER_DEFAULT_AND_STATIC);
	if (!s_skaterFactory)
		return;
	SkaterSpawn spawn;
	spawn.animation = "./ANIM_SKATER.bdae";
	spawn.spawnWorld = spawnWorld;
	spawn.spawnPoint = spawnPoint;
	spawn.camera = m_chaseCamera;
	spawn.ghost = m_ghostObject;
	spawn.box = m_poShape;
	m_skater = s_skaterFactory(spawn);
	if (!m_skater)
		return;
	ISceneNode* root = m_skater->GetRootSceneNode();
	WorldSceneTools::SetMaterialTypeWhereLine(root, "mask", zaz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	m_skater->PlaceOnGround(m_dynamicsWorld);
	root->updateAbsolutePosition(true);
	// Looked up after the skater is grounded and its position updated, with 20 added to z: a root
	// at z 100 is looked up at 120. Both ids get the same value, so standing at the start does not
	// count as a change of area.
	m_currentAreaStatusId = m_previousAreaStatusId =
		GetAreaStatusId(root->getAbsolutePosition() + zaz::core::vector3df(0, 0, 20));
}

void WorldManager::LoadAreaScenes(int area)
{
	const char* name = m_areaFilenames[area];
	// The slots below are emptied, not released: what an earlier level kept in them must already
	// have gone through UnloadArea.
	m_areaStatus[area].m_bIsLoaded = false;
	m_batchSceneNode[area] = nullptr;
	m_areaFreeRide[area] = m_areaFx[area] = m_areaCollectable[area] = nullptr;
	m_areaTransparent[area] = m_areaOpaque[area] = nullptr;
	m_defaultStaticSceneNodeList[area].clear();
	m_defaultStaticLodSceneNodeList[area].clear();
	m_defaultStaticBillboardSceneNodeList[area].clear();
	m_defaultStaticBillboard360SceneNodeList[area].clear();
	m_batchLodInformationList[area].clear();
	RefreshAreaStaticMeshes(area, name);
	if (!m_batchSceneNode[area])
	{
		// An area that is not loaded still gets an (empty) batch node, so later code need not test for one.
		m_areaOpaque[area] = new zaz::scene::CEmptySceneNode(-1);
		CreateBatchSceneNodeInformation(area);
		DestroyScene(m_areaOpaque[area]);
	}
	LoadArea(area, name);
	// The tutorial exit lies in the information scene of the world's second area, once that is loaded.
	const int tutorialArea = 1;
	if (std::strstr(name, "wonderland") && area >= tutorialArea && m_areaInformation[tutorialArea])
	{
		if (ISceneNode* exit = SceneNodeTraverseTools::FindSceneNode(m_areaInformation[tutorialArea], "tutoriel"))
		{
			exit->updateAbsolutePosition(false);
			const zaz::core::vector3df at = exit->getAbsolutePosition();
			const zaz::core::vector3df reach(TUTORIAL_EXIT_REACH, TUTORIAL_EXIT_REACH, TUTORIAL_EXIT_REACH);
			// More than one area can get here, so the box of an earlier pass is deleted first.
			// With an exit at x 1000 the new box spans 300 to 1700 in x, and likewise in y and z.
			delete m_leaveTutorialBox;
			m_leaveTutorialBox = new zaz::core::aabbox3df(at - reach, at + reach);
		}
	}
}

void WorldManager::LoadArea(int area, const char* descriptorFile)
{
	zaz::collada::CColladaDatabase::OptimizeSceneNodes = false;
	if (descriptorFile && *descriptorFile)
	{
		const WorldDescriptor descriptor(descriptorFile);
		const bool background = descriptor.areaName.find("BGND") != std::string::npos;
		// The background area has an empty node in place of its low-resolution scene, so the slot
		// still holds a node for the code below.
		m_areaLowRes[area] = background ? SafeConstructScene("") : SafeConstructScene(descriptor.ultralowresMap.c_str());
		m_areaInformation[area] = SafeConstructScene(descriptor.informationMap.c_str());
		SafeConstructAdditionnalsObjects(descriptor.gameplayMap.c_str(), m_triggerFx[area]);
		m_areaSplines[area] = SafeConstructScene(descriptor.splineMap.c_str());
		m_areaChallenges[area] = SafeConstructScene(descriptor.challengeMap.c_str());
		const bool career = World::GetInstance().m_gameType == World::GAME_TYPE_CAREER;
		// Outside career mode the NPC scene is an empty node, in step with CreateChallengeGivers,
		// which makes no effects then.
		m_areaNPC[area] = SafeConstructScene(career ? descriptor.npcMap.c_str() : "");
	}
	else
	{
		m_areaLowRes[area] = SafeConstructScene("");
		m_areaInformation[area] = SafeConstructScene("");
		m_areaSplines[area] = SafeConstructScene("");
		m_areaChallenges[area] = SafeConstructScene("");
		m_areaNPC[area] = SafeConstructScene("");
		// With no file this only sets the area's trigger table to nulls, which UnloadArea relies
		// on when it deletes every slot.
		SafeConstructAdditionnalsObjects(nullptr, m_triggerFx[area]);
	}
	// Stored boxes cover only the nodes' own geometry; the scenes' boxes must hold their whole contents.
	for (ISceneNode* scene : {m_areaLowRes[area], m_areaInformation[area], m_areaSplines[area], m_areaChallenges[area],
		     m_areaNPC[area]})
		SceneNodeTraverseTools::ReconstructBoundingBox(scene);
	CollectSceneNodeInformation(area);
}

void WorldManager::AssembleScene()
{
	CollectResBatchSceneNodeInformation();
	SetupRegularSceneNode();
	CreateShadowAndArrow();
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	if (m_skater)
		root->addChild(m_skater->GetRootSceneNode());
	// CreateShadowAndArrow has just made both objects, so only their scene nodes are tested.
	for (ISceneNode* node : {m_shadow->GetSceneNode(), m_arrow->GetSceneNode()})
		if (node)
			root->addChild(node);
	if (m_chaseCamera && m_chaseCamera->GetCamera())
		root->addChild(m_chaseCamera->GetCamera());
	// LoadSky leaves a sky node in every case, while the glow exists only when the sky scene holds
	// a node named "sun".
	root->addChild(m_skyBox);
	if (m_sunGlow)
		root->addChild(m_sunGlow);
	zaz::collada::CColladaDatabase::OptimizeSceneNodes = false;
	if (CControlManager* controls = Application::GetInstance().m_controlMan)
		controls->setCameraProxy(this);
}

void WorldManager::CreateShadowAndArrow()
{
	m_shadow = new Shadow();
	m_arrow = new Arrow();
}

void WorldManager::CreateChallengeGivers()
{
	if (World::GetInstance().m_gameType != World::GAME_TYPE_CAREER)
		return;
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	for (NPCFX*& effect : m_NPCFX)
	{
		effect = new NPCFX();
		effect->SetAnim("npc_fx", true, NPC_FX_BLEND_MS, 1.0f);
		if (ISceneNode* node = effect->GetSceneNode())
		{
			node->setVisible(true);
			root->addChild(node);
			node->setAutomaticCulling(zaz::scene::EAC_FRUSTUM_BOX);
		}
	}
}

void WorldManager::CreateCharacters()
{
	// The two generic characters, unless the player is one of them: then another stands in for it.
	const int character = World::GetInstance().m_character;
	// A player of character 6 meets 0 and 7, a player of 7 meets 6 and 4, and any other meets 6
	// and 7.
	const unsigned ids[NPC_COUNT] = {character == 6 ? 0u : 6u, character == 7 ? 4u : 7u};
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	for (int i = 0; i < NPC_COUNT; ++i)
	{
		const SkaterResource* resource = GetSkaterResource(ids[i]);
		// A missing resource passes an empty file name, not a null one, and both slots are filled
		// either way.
		m_NPC[i] = new NPC(resource ? resource->m_daeFile : "");
		if (ISceneNode* node = m_NPC[i]->GetSceneNode())
		{
			root->addChild(node);
			node->setAutomaticCulling(zaz::scene::EAC_FRUSTUM_BOX);
		}
	}
}

void WorldManager::DeleteChallengeGivers()
{
	for (NPCFX*& effect : m_NPCFX)
	{
		delete effect;
		effect = nullptr;
	}
	for (NPC*& character : m_NPC)
	{
		delete character;
		character = nullptr;
	}
	// Cleared together with the effects, so that it cannot go on pointing at a deleted one.
	m_currentNPCFX = nullptr;
	m_currentNumNPC = 0;
}

void WorldManager::PlaceCameraAndSkater()
{
	// The camera was made in step 1, before the collision world of step 2, so it is handed the
	// world only now.
	if (m_chaseCamera)
		m_chaseCamera->m_collisionWorld = m_dynamicsWorld;
	PlaceShadow();
	PlaceGuideArrow(false);
}

void WorldManager::CreateEffects()
{
	ISceneNode* board = m_skater ? m_skater->GetSkateboardRootSceneNode() : nullptr;
	m_grindEffect = new SimpleAnimatedWorldObject(-1);
	m_grindEffect->Load("./FX_spark.bdae", "./FX_spark.bdae");
	// The spark hangs from the skateboard and so moves with it; without a board it goes under the
	// level's root. It starts hidden in both cases.
	if (ISceneNode* spark = m_grindEffect->GetSceneNode())
	{
		(board ? board : GetLevelSceneManager()->getRootSceneNode())->addChild(spark);
		spark->setVisible(false);
	}
	const char* const speedFiles[] = {"./SFX_speedEffect1.bdae", "./SFX_speedEffect2.bdae"};
	// Addresses of the two members, so that one loop can build both effects and store each in its
	// own field.
	SimpleAnimatedWorldObject** speedEffects[] = {&m_sfxSpeedEffect1, &m_sfxSpeedEffect2};
	for (int i = 0; i < 2; ++i)
	{
		SimpleAnimatedWorldObject* effect = new SimpleAnimatedWorldObject(-1);
		effect->Load(speedFiles[i], speedFiles[i]);
		// Called without testing the load, since SetAnim does nothing when no animator was built.
		effect->SetAnim("AUTO_SceneAnims_Range", true, 1.0f);
		*speedEffects[i] = effect;
		ISceneNode* root = effect->GetSceneNode();
		if (!root)
			continue;
		// Drawn over everything, without depth.
		SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_ZBUFFER, false);
		SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_ZWRITE_ENABLE, false);
		SceneNodeTraverseTools::SetRenderingLayer(root, SPEED_EFFECT_LAYER);
		GetLevelSceneManager()->getRootSceneNode()->addChild(root);
		root->setVisible(false);
	}
	m_prevCutScenePlaying = false;
	m_currentSpeedEffect = m_prevSpeedEffect = nullptr;
	m_prevSfxSpeedEffectTimer = m_sfxSpeedEffectTimer = -1.0f;
}

void WorldManager::DeleteEffects()
{
	for (SimpleAnimatedWorldObject** effect : {&m_grindEffect, &m_sfxSpeedEffect1, &m_sfxSpeedEffect2})
	{
		delete *effect;
		*effect = nullptr;
	}
	m_currentSpeedEffect = nullptr;
}

void WorldManager::StartLevel()
{
	// Bullet calls this for each overlapping pair from its broad phase, so from here on
	// customNearCallback decides which pairs go on to contact tests.
	m_dispatcher->setNearCallback(&WorldManager::customNearCallback);
	// Recording starts only now, after the camera, the skater and the other objects have
	// registered in earlier steps.
	if (ReplayManager* replay = replayManager())
		replay->SwitchState(ReplayManager::RECORD);
	if (CheatManager* cheats = Application::GetInstance().m_cheatManager)
		cheats->Enable(true);
	if (m_chaseCamera && m_skater)
		m_chaseCamera->SetTarget(m_skater->GetTargetable());
	// The skater's model keeps its exporter's empty pivots, lights and cameras: none of them is needed.
	if (m_skater)
		SceneNodeTraverseTools::RemoveUselessNodes(m_skater->GetRootSceneNode());
}

void WorldManager::SetLightingAndCulling()
{
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	// Runs after the steps that add nodes and before the characters are taken off the root below,
	// so that they get these settings too.
	SceneNodeTraverseTools::SetMaterialFlag(root, zaz::video::EMF_LIGHTING, false);
	SceneNodeTraverseTools::SetCulling(root, zaz::scene::EAC_FRUSTUM_BOX);
	GetLevelSceneManager()->enableCulling();
	// The characters are shown only when a challenge giver takes them.
	for (NPC* character : m_NPC)
		if (character && character->GetSceneNode())
			character->GetSceneNode()->remove();
}

void WorldManager::FinishLoading()
{
	// Intended: wrong result: an earlier level's special areas were kept for this one: in its area of the same number the factory
	// fan played and the sky was hidden as inside an interior.
	m_roadId = m_factoryInsideId = m_nuclearInsideId = m_buildingsId = -1;
	for (int area = 0; area < m_numArea; ++area)
		for (const SpecialArea& special : s_specialAreas)
			if (std::strstr(m_areaStatus[area].m_areaName, special.mark))
			{
				// An area named "BGND_ROADS" would set m_roadId and leave m_buildingsId alone.
				// When two areas bear the same mark, the later one overwrites the earlier.
				this->*special.id = area;
				break;
			}
	// The skater is held through a base pointer; when it is not a Skater, or there is none, the
	// controls get no target.
	if (CControlManager* controls = Application::GetInstance().m_controlMan)
		if (Skater* skater = dynamic_cast<Skater*>(m_skater))
			controls->setTarget(skater);
	m_bCollisionUpdateDone = false;
	UpdateCollision(m_currentCamera ? m_currentCamera->GetCameraNode() : nullptr, 400, true);
	// Set last, since this is what ends the loop in Load.
	m_isDoneLoading = true;
}

// ---- scenes

ISceneNode* WorldManager::SafeConstructScene(const char* sceneFile)
{
	// A null or empty name is the ordinary case of an area without that scene and gives an empty
	// node with no log line; only a named file that fails is logged. Either way the caller gets a
	// node to own and to release through DestroyScene.
	if (sceneFile && *sceneFile)
	{
		if (ISceneNode* scene = zaz::collada::CColladaDatabase::constructScene(sceneFile,
			    &zaz::collada::CColladaDatabase::DefaultFactory))
			return scene;
		char line[512];
		std::snprintf(line, sizeof(line), "World: the scene %.400s cannot be built; an empty node stands for it", sceneFile);
		Logs::warning(line);
	}
	return new zaz::scene::CEmptySceneNode(-1);
}

int WorldManager::SafeConstructAdditionnalsObjects(const char* fileName, AnimatedTriggerObject** table)
{
	// Done before any early return, so slots past the returned count are null however the reading
	// ends. Old entries are not deleted here.
	std::fill(table, table + AnimatedTriggerObject::MAX_PER_MAP, nullptr);
	if (!fileName || !*fileName)
		return 0;
	const int triggerType = ObjectMapScanner::GameObjectType("AnimatedTriggerObject");
	ObjectMapScanner map(fileName);
	int count = 0;
	while (map.Next())
	{
		if (map.PeekType() != triggerType)
			continue;
		// Tested before an object is built: exactly MAX_PER_MAP objects fit, and the warning comes
		// only when one more trigger record follows.
		if (count == AnimatedTriggerObject::MAX_PER_MAP)
		{
			char line[512];
			std::snprintf(line, sizeof(line), "Object map %s holds more than %d trigger objects: the others are left out",
				fileName, AnimatedTriggerObject::MAX_PER_MAP);
			Logs::warning(line);
			break;
		}
		AnimatedTriggerObject* object = new AnimatedTriggerObject(map.Reader());
		// The object has just read itself from the shared reader, so damage shows only now. The
		// half-read object is deleted, and those before it stay in the table.
		if (!map.IsValid())
		{
			delete object;
			break;
		}
		table[count++] = object;
	}
	return count;
}

SimpleAnimatedWorldObject* WorldManager::SafeConstructAnimatedScene(const char* sceneFile, const char* animFile,
	const char* clip)
{
	if (!sceneFile || !*sceneFile)
		return nullptr;
	SimpleAnimatedWorldObject* object = new SimpleAnimatedWorldObject(-1);
	// The result is not tested, because the calls below do nothing without an animator. The caller
	// gets null only when no scene file is named.
	object->Load(sceneFile, animFile);
	object->SetAnim(clip ? clip : "AUTO_SceneAnims_Range", true, 1.0f);
	object->PlayCurAnimFromStart();
	return object;
}

void WorldManager::DestroyScene(ISceneNode*& scene)
{
	// The parameter is a reference to the caller's own pointer, so clearing it leaves no field
	// pointing at a released scene.
	WorldSceneTools::ReleaseScene(scene);
	scene = nullptr;
}

// ---- release

void WorldManager::Unload()
{
	if (CControlManager* controls = Application::GetInstance().m_controlMan)
		controls->unsetTarget();
	// The records hang on scene nodes, so they are freed while those nodes still exist; UnloadArea
	// destroys the scenes further down.
	ReleaseInformationRecords();
	for (int area = 0; area < MAX_AREAS; ++area)
		for (BatchLodInformation*& record : m_batchResInformationList[area])
		{
			// Freed apart from the node records, which point at batch records without owning them.
			delete record;
			record = nullptr;
		}
	// Detached before UnloadArea destroys the attach nodes, and deleted only after it. Until then
	// s_detachedParent must stay set, as it is where unattached collectables wait.
	for (Collectable* collectable : m_attachableObjectList)
		collectable->SetAttachNode(nullptr, 0);
	UnloadArea();
	for (Collectable* collectable : m_attachableObjectList)
		delete collectable;
	m_attachableObjectList.clear();
	Collectable::s_detachedParent = nullptr;
	RegisterForReplay(false);
	delete m_chaseCamera;
	m_chaseCamera = nullptr;
	delete m_animatedCamera;
	m_animatedCamera = nullptr;
	// Goes before the skater, because the spark's node may hang under the skateboard's root.
	DeleteEffects();
	m_currentCamera = nullptr;
	delete m_leaveTutorialBox;
	m_leaveTutorialBox = nullptr;
	ReleaseSky();
	delete m_shadow;
	m_shadow = nullptr;
	delete m_arrow;
	m_arrow = nullptr;
	DeleteChallengeGivers();
	DestroyCollisionWorld();
	delete m_skater;
	m_skater = nullptr;
	m_currentAreaId = -1;
	if (zaz::scene::ISceneManager* level = m_lodRenderingPass[0].m_sceneManager)
	{
		level->getRootSceneNode()->removeAll();
		level->clear();
		level->drop();
	}
	// The cleared scene manager makes LoadIncremental refuse every step but 0 until ResetLevel has
	// made a new one.
	m_lodRenderingPass[0] = LodRenderingPass();
	if (m_sceneManagerBatchCompile)
	{
		m_sceneManagerBatchCompile->clear();
		m_sceneManagerBatchCompile->drop();
		m_sceneManagerBatchCompile = nullptr;
	}
	if (ReplayManager* replay = replayManager())
		replay->SwitchState(ReplayManager::IDLE);
	if (CheatManager* cheats = Application::GetInstance().m_cheatManager)
		cheats->Enable(false);
	m_currentLoadingStep = 0;
	m_isDoneLoading = false;
}

void WorldManager::ReleaseInformationRecords()
{
	for (int area = 0; area < MAX_AREAS; ++area)
	{
		for (ISceneNode* node : m_defaultInfoSceneNodeList[area])
		{
			// The order matters: the record is reached through the node, and the drop may destroy
			// the node, so the drop comes last.
			delete GetInformation(node);
			node->setGameData(nullptr);
			node->drop();
		}
		m_defaultInfoSceneNodeList[area].clear();
		// These lists are only emptied; their nodes get no drop here, unlike those of the list
		// above.
		m_defaultDynamicLodSceneNodeList[area].clear();
		m_zoneMeshSceneNodeList[area].clear();
		m_areaMeshSceneNodeList[area].clear();
		m_spawnZoneMeshSceneNodeList[area].clear();
		m_splineSceneNodeList[area].clear();
		m_npcSceneNodeList[area].clear();
	}
	m_soundZoneMeshSceneNodeList.clear();
}

void WorldManager::UnloadArea()
{
	if (m_lodBatchSceneNode)
	{
		// DestroyScene needs an ISceneNode pointer that it can clear, so a local one is passed and
		// the member is cleared by hand.
		ISceneNode* batch = m_lodBatchSceneNode;
		DestroyScene(batch);
		m_lodBatchSceneNode = nullptr;
	}
	// Walks all MAX_AREAS slots, not just the m_numArea in use, so a load that stopped halfway is
	// released as well.
	for (int area = 0; area < MAX_AREAS; ++area)
	{
		// The batch, static and attached-effect data go first, while the area's scenes still
		// exist.
		DestroyBatchSceneNodeInformation(area);
		DestroyDefaultStaticSceneNodeInformation(area);
		DeleteAttachedEffects(area);
		for (ISceneNode** scene : {&m_areaOpaque[area], &m_areaLowRes[area], &m_areaTransparent[area],
			     &m_areaInformation[area], &m_areaSplines[area], &m_areaChallenges[area], &m_areaNPC[area]})
			DestroyScene(*scene);
		m_lodRenderingPass[0].m_sharedSceneNodeList[area] = nullptr;
		for (SimpleAnimatedWorldObject** object : {&m_areaFx[area], &m_areaFreeRide[area], &m_areaCollectable[area]})
		{
			delete *object;
			*object = nullptr;
		}
		for (AnimatedTriggerObject*& trigger : m_triggerFx[area])
		{
			delete trigger;
			trigger = nullptr;
		}
		m_areaStatus[area].m_bIsLoaded = false;
	}
}
