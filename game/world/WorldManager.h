// WorldManager: the owner of the level (areas' scenes, collision world, static batches, cameras, skater),
// which it builds from the world list one step per frame and releases again.
#ifndef GAME_WORLD_WORLD_MANAGER_H
#define GAME_WORLD_WORLD_MANAGER_H

#include "replay/IReplayable.h"
#include "script/ScriptFunction.h"
#include "script/SkateScriptWrapper.h"
#include "world/BatchLodInformation.h"
#include "world/IWorldSkater.h"
#include "world/SceneNodeInformation.h"
#include "world/WorldTriggerHost.h"
#include "world/ZoneInformation.h"

#include "SColor.h"
#include "quaternion.h"
#include "aabbox3d.h"
#include "zazTypes.h"
#include "vector3d.h"

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AnimatedCamera;
class BufferStream;
struct CallFunc;
class AnimatedTriggerObject;
class Arrow;
class NPC;
class NPCFX;
class Shadow;
class Collectable;
class ChaseCamera;
class GenericCamera;
class ISoundManager;
class ITargetable;
class SimpleAnimatedWorldObject;
class btBoxShape;
class btBroadphaseInterface;
class btBroadphasePair;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDispatcherInfo;
class btGhostPairCallback;
class btPairCachingGhostObject;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleIndexVertexArray;

namespace zaz
{
namespace scene
{
class IBatchSceneNode;
class IMeshBuffer;
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

class WorldManager : public SkateScriptWrapper, public IReplayable
{
public:
	// ---- capacities of a level
	static constexpr int MAX_AREAS = 12;
	static constexpr int MAX_TRIGGERS_PER_AREA = 8;
	static constexpr int AREA_TEXT_SIZE = 16;
	static constexpr int AREA_FILE_SIZE = 256;
	static constexpr int MAX_FLYING_MIDDLE = 3;

	using NodeList = std::vector<zaz::scene::ISceneNode*>;
	//! Makes the player's skater (null: a level without one); installed by the game.
	using SkaterFactory = std::function<IWorldSkater*(const SkaterSpawn&)>;

	//! The streaming state of one area.
	struct AreaStatus
	{
		bool m_bAlwaysLoaded = false;
		bool m_bIsLoaded = false; // the area's static meshes are loaded
		bool m_bIsVisible = true;
		char m_areaType[AREA_TEXT_SIZE] = {};
		char m_loadingGroup[AREA_TEXT_SIZE] = "Unknown";
		char m_areaName[AREA_TEXT_SIZE] = "Unknown";
		zaz::core::aabbox3df m_aabb{-1, -1, -1, 1, 1, 1}; // box of the collision scene
		zaz::core::vector3df m_position;                // its centre
	};

	//! The level's draw pass: its depth range and the scene manager holding everything the level draws.
	struct LodRenderingPass
	{
		float m_near = 10.0f;
		float m_far = 50000.0f;
		float m_depthRangeNear = 0.0f;
		float m_depthRangeFar = 1.0f;
		zaz::scene::ISceneManager* m_sceneManager = nullptr;
		zaz::scene::ISceneNode* m_sharedSceneNodeList[MAX_AREAS] = {}; // each area's transparent scene
	};

	// ---- instance
	//! The instance, or null when none was created.
	static WorldManager* GetInstance() { return s_worldManager; }
	//! Creates the instance on the given scene manager (the device's) when none exists.
	static WorldManager* CreateInstance(zaz::scene::ISceneManager* sceneManager);
	//! Deletes the instance; the level must have been unloaded first.
	static void DestroyInstance();
	static void SetSkaterFactory(SkaterFactory factory) { s_skaterFactory = std::move(factory); }

	explicit WorldManager(zaz::scene::ISceneManager* sceneManager);
	~WorldManager() override;
	WorldManager(const WorldManager&) = delete;
	WorldManager& operator=(const WorldManager&) = delete;

	// ---- loading (WorldManager.cpp)
	//! Runs one load step; a level of n areas takes 2n + 13 steps (0 to 2n + 12). -1, with a log line, when
	//! the step cannot run (no scene manager, or a later step before the first).
	int LoadIncremental(const char* worldListFile, int step);
	//! Runs the steps left until the level is loaded; nothing on a loaded level.
	void Load(const char* worldListFile);
	//! Releases the level; the manager can load again from step 0.
	void Unload();
	void UnloadArea();
	//! The scene of a file, or a new empty node when the name is empty or the scene cannot be built.
	static zaz::scene::ISceneNode* SafeConstructScene(const char* sceneFile);
	//! An animated scene playing `clip` ("AUTO_SceneAnims_Range" when null); null for an empty name.
	static SimpleAnimatedWorldObject* SafeConstructAnimatedScene(const char* sceneFile, const char* animFile,
		const char* clip);
	//! Fills `table` with the trigger objects of an object map in file order, the rest null; records past
	//! its eight slots are left out with a log line. Returns the count. A null or empty name gives none.
	static int SafeConstructAdditionnalsObjects(const char* fileName, AnimatedTriggerObject** table);
	void LoadArea(int area, const char* descriptorFile);

	// ---- collision world (WorldManager_collision.cpp)
	void CreateCollisionWorld();
	void LoadAreaCollidable(int area, const char* descriptorFile);
	void CreateStaticBodies(zaz::scene::ISceneNode* root, const char* text, int area);
	btRigidBody* localCreateRigidBody(float mass, const btTransform& startTransform, btCollisionShape* shape, int area);
	//! Runs the narrow phase of a pair only near the skater or the camera.
	static void customNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
		const btDispatcherInfo& info);
	//! Switches static bodies off far from the skater (and the camera during a cut-scene); forceAll: every
	//! body on (but the spent valve obstacle). Runs once per clear of m_bCollisionUpdateDone.
	void UpdateCollision(zaz::scene::ICameraSceneNode* camera, float range, bool forceAll);
	//! Switches the static bodies on around where the skater now is, at once rather than at the next frame's
	//! turn: a skater put somewhere else (a teleport, a respawn at a named point) then finds the ground of its
	//! new place, not only the bodies that were on around the old one.
	void SwitchOnBodiesAroundSkater();

	// ---- scene-node information and area static meshes (WorldManager_nodes.cpp)
	void ProcessSceneNodeInformation(zaz::scene::ISceneNode* node);
	void CollectSceneNodeInformation(int area);
	void CreateDefaultStaticSceneNodeInformation(int area);
	void DestroyDefaultStaticSceneNodeInformation(int area);
	void CreateBatchSceneNodeInformation(int area);
	void DestroyBatchSceneNodeInformation(int area);
	void LoadAreaStaticMeshes(int area, const char* descriptorFile);
	void UnloadAreaStaticMeshes(int area);
	void RefreshAreaStaticMeshes(int area, const char* descriptorFile);
	void SetupRegularSceneNode();
	//! Lists an attach node of an area and hangs on it what its "attach=" line names: a collectable of that
	//! model (insertInPool: one without an attach node, else a new one) or a new effect object.
	void CollectAttachableSceneNode(zaz::scene::ISceneNode* node, bool insertInPool, int area);
	//! Counts one glowing object for a challenge (1 to 40, at most 16 each) in the skater; other ids are
	//! refused with a log line.
	void CountGlowObject(int challengeId);
	//! Counts one part for a grind (0 to 3) in the skater; other ids are refused with a log line.
	void CountGrindPart(int grindId);
	//! The record of a node, null when it has none.
	static SceneNodeInformation* GetInformation(zaz::scene::ISceneNode* node);

	// ---- level batch (WorldManager_batch.cpp)
	void CreateBatchSceneNode(int area);
	void CollectResBatchSceneNodeInformation();

	// ---- zones and spawn points (WorldManager_zones.cpp)
	void ProcessZoneInformation(zaz::scene::ISceneNode* sceneNode);
	void ProcessSpawnZoneInformation(zaz::scene::ISceneNode* sceneNode);
	ZoneInformation* GetZoneInformation(const zaz::core::vector3df& position) const;
	ZoneInformation* GetSoundZoneInformation(const zaz::core::vector3df& position) const;
	SpawnZoneInformation* GetSpawnZoneInformation(const zaz::core::vector3df& position) const;
	static bool IsInZone(zaz::scene::ISceneNode* sceneNode, zaz::scene::ISceneNode* zoneNode);
	zaz::scene::ISceneNode* GetNearestRespawnPoint(const zaz::core::vector3df& position) const;
	zaz::scene::ISceneNode* GetNearestRespawnPointInZone(const zaz::core::vector3df& position,
		const SpawnZoneInformation* spawnZoneInfo) const;
	zaz::core::vector3df getFlyingPositions(int areaId) const;
	//! Switches the ambient sounds when the skater's sound zone changes (called every frame with this
	//! frame's zone and the last one's); the city background plays where no zone sound does.
	void UpdateSoundZone(ZoneInformation* newZone, ZoneInformation* oldZone);
	//! The sound manager the zones play through; the application's when none is set.
	void SetSoundManager(ISoundManager* sounds) { m_sounds = sounds; }

	// ---- streaming, level of detail and visibility (WorldManager_visibility.cpp)
	//! The first area status box (road and buildings left out) holding the point, bounds included; the
	//! buildings area when none does.
	int GetAreaStatusId(const zaz::core::vector3df& position) const;
	//! The first area one of whose area meshes holds the point in X and Y, and in Z within 5000; -1 if none.
	int GetAreaInformation(const zaz::core::vector3df& position) const;
	void SetFullResolutionAreaVisible(int area, bool visible);
	void SetLowerResolutionAreaVisible(int area, int res, bool visible);
	void SetDefaultStaticAreaVisible(int area, bool visible);
	void SetCompleteAreaVisible(int area, bool visible);
	//! Sky, challenge markers, interiors, and each area at full or lower resolution by the viewer's distance.
	void UpdateVisibility();
	void UpdateVisibilityChallengeNode(zaz::scene::ISceneNode* node);
	//! Shows the pieces whose distance band holds the eye, and the helicopter ride's pieces.
	void UpdateLOD(zaz::scene::ICameraSceneNode* camera);

	// ---- grind rail search (WorldManager_rails.cpp)
	//! While the skater grinds: the spark effect; otherwise the search for the rail it may land on.
	void UpdateSpline();
	//! Searches the rails of one area; the squared distance of the best rail found, or splineDistance
	//! when none beats it (ties go to the rail met first).
	double UpdateAreaSpline(int area, double splineDistance);

	// ---- the world frame and the cut-scene camera (WorldManager_frame.cpp)
	//! One world frame: area status, zones, the live area, physics steps, objects, fades, area entry,
	//! visibility, rails and respawn.
	void Update();
	//! Draws the level through a camera (optimize: level of detail first); the first draw after a load
	//! only clears the screen. Render() uses the current camera.
	void Render(GenericCamera* camera, bool optimize);
	void Render();
	//! The animated camera playing that camera animation; null or empty: back to the chase camera.
	void SetCameraAnim(const char* animName);
	void SetCameraPivot(const zaz::core::vector3df& pos, const zaz::core::quaternion& rot);
	zaz::core::vector3df getCameraPosition() const;
	void SetCameraTarget(ITargetable* target, bool);
	//! Pauses (on) or resumes the replay recording around a cut-scene.
	void SetCutscene(bool on);
	//! The skater in a warp zone is placed at the warp's spawn point (during a challenge only on its warps).
	void UpdateWarps();
	//! Water, deadly ground, leaves and rails under the skater, and a skater fallen below every solid of the
	//! level, while no respawn is pending.
	void UpdateGroundReactions();
	//! The death bail: the skater falls, drops its trick and is respawned once the fade in has run.
	void BailOnDeadlyGround();
	//! Whether the skater is below every solid of the level, where nothing can ever catch it.
	bool HasFallenBelowTheLevel() const;
	//! A pending respawn: a skater landing in water drowns; once the fade in has covered the screen the
	//! skater is respawned and the fade back starts.
	void RunRespawn();
	//! The live area changed this frame (from previousArea): challenge givers placed and collectables hung
	//! on the new area's attach points; with no live area they only leave the old one.
	void EnterArea(int previousArea);
	//! Whether every challenge of a challenge giver is completed.
	bool IsGiverDone(int giver) const;

	// ---- script functions, collectables, challenge givers, replay (WorldManager_script.cpp)
	static constexpr int WORLD_FUNCTION_COUNT = 14;
	static const ScriptFunction<WorldManager> s_functions[WORLD_FUNCTION_COUNT];
	//! The world's functions by their global index, the others by the base runner.
	void FunctionCall(const CallFunc& func, int index) override;
	//! Runs the compiled graph named `name` on the world.
	void RunWorldAutomat(const char* name, bool unload);
	void script_WorldManagerdummy_fn(const CallFunc&) {}
	//! "time" (or first) 1000 ms, "color" white, "slowMotion" (by name) off.
	void script_FadeIn(const CallFunc& func);
	void script_FadeOut(const CallFunc& func);
	void script_IsFading(const CallFunc& func);
	void script_SetCameraAnim(const CallFunc& func);
	void script_SetCameraPlayerPivot(const CallFunc& func);
	void script_ResetCameraPivot(const CallFunc& func);
	void script_IsCameraAnimOver(const CallFunc& func);
	void script_StartSFXSpeedEffect(const CallFunc& func);
	void script_Respawn(const CallFunc& func);
	void script_IsRespawn(const CallFunc& func);
	void script_StopSFXSpeedEffect(const CallFunc& func);
	void script_ShowDialog(const CallFunc& func);
	void script_GetStringFromId(const CallFunc& func);
	//! Callable like the others but not in the table: pushes 1 when the chase camera is current and at rest
	//! in its default place (offsets at their targets, no effect, zoom or charge offset), else 0.
	void script_IsCameraInDefaultPosition(const CallFunc& func);
	//! Whether the live area is one of the level's: off every area the collectables hang nowhere and are left
	//! alone (they are updated every frame).
	bool HasLiveArea() const;
	//! Every collectable collected (hidden) or not in the live area.
	void ResetCollectables(bool collected);
	void InitCollectables(int challengeId) { SetChallengePickupsCollected(challengeId, false); }
	void UninitCollectables(int challengeId) { SetChallengePickupsCollected(challengeId, true); }
	//! Career: the current challenge's pickups shown and collected in reach, the others hidden.
	void UpdateCollectables(int challengeId);
	//! Free ride: pickups in reach give a multiplier bonus and come back after their respawn time.
	void UpdateFreeRideCollectables(float dt);
	void InitFreeRideCollectables() {}
	void UninitFreeRideCollectables() {}
	void NPCTalking(bool on);
	void NPCCheering(bool on);
	void ShowNPCs(bool show);
	//! 8 bytes: one bit per collectable of the first 64, set when collected in the live area.
	int CalculateReplaySize() const override;
	void UpdateRecordReplay(BufferStream& frame) override;
	void EnterPlaybackReplay() override;
	void UpdatePlaybackReplay(BufferStream& frame) override;
	void ExitPlaybackReplay() override;
	int m_firstFunctionIdx = 0; // global index of the world's first function

	// ---- screen fades, respawn start and small operations (WorldManager_fades.cpp)
	//! Starts a fade to the colour (ARGB) over ms milliseconds; in2D: drawn also when only 2D fades are.
	void FadeIn(float ms, int argb, bool in2D);
	//! Starts the fade back from the colour; held while a fade in still runs.
	void FadeOut(float ms, int argb, bool in2D);
	//! Counts the fades down by one logic step of dt seconds (frozen under the map or the in-game menu
	//! outside replay playback; slow motion divides the step by its factor).
	void UpdateFades(float dt);
	//! Draws the fade rectangle over the whole screen; fadeOnly2D: only the fades started for 2D.
	void Render2D(bool fadeOnly2D);
	//! Starts the respawn fade and marks a respawn as pending.
	void startRespawn();
	void pause();
	void resume();
	void showShadow(bool show);
	void StopSFXSpeedEffect();
	//! Debug drawing of the zones, splines and triggers, and the leak check: nothing in a release game.
	void drawDebug() {}
	void DrawZones() {}
	void DrawSplineBox() {}
	void DrawTriggerBox() {}
	void TestLeak() {}
	//! Whether a replay is being played back.
	static bool IsPlayback();

	// ---- level state
	zaz::scene::ISceneManager* GetLevelSceneManager() const { return m_lodRenderingPass[0].m_sceneManager; }
	btDiscreteDynamicsWorld* GetDynamicsWorld() const { return m_dynamicsWorld; }
	IWorldSkater* GetSkater() const { return m_skater; }

	btVector3 m_conveyorDirection{0, 0, 0};
	LodRenderingPass m_lodRenderingPass[1];

	// Per-area node lists (not owning).
	NodeList m_defaultStaticSceneNodeList[MAX_AREAS];
	NodeList m_defaultStaticLodSceneNodeList[MAX_AREAS];
	NodeList m_defaultStaticBillboardSceneNodeList[MAX_AREAS];
	NodeList m_defaultStaticBillboard360SceneNodeList[MAX_AREAS];
	NodeList m_defaultFxSceneNodeList[MAX_AREAS];
	NodeList m_defaultInfoSceneNodeList[MAX_AREAS];
	NodeList m_defaultDynamicLodSceneNodeList[MAX_AREAS];
	std::vector<BatchLodInformation*> m_batchLodInformationList[MAX_AREAS]; // owning
	BatchLodInformation* m_batchResInformationList[MAX_AREAS][2] = {};      // owning
	NodeList m_zoneMeshSceneNodeList[MAX_AREAS];
	NodeList m_areaMeshSceneNodeList[MAX_AREAS];
	NodeList m_spawnZoneMeshSceneNodeList[MAX_AREAS];
	NodeList m_soundZoneMeshSceneNodeList;
	NodeList m_splineSceneNodeList[MAX_AREAS];
	NodeList m_npcSceneNodeList[MAX_AREAS];
	//! Nodes of the effect, collectable and free-ride scenes with an "attach" line.
	NodeList m_attachableSceneNodeList[MAX_AREAS];
	//! Effect objects hung on the effect scene's attach nodes (owning).
	std::vector<SimpleAnimatedWorldObject*> m_staticAttachableSceneNodeList[MAX_AREAS];
	//! Every collectable of the level (owning).
	std::vector<Collectable*> m_attachableObjectList;

	// Flying-bullet waypoints, per area.
	zaz::core::vector3df m_flyingPositions[MAX_AREAS];
	zaz::core::vector3df m_flyingPositionsMiddle[MAX_AREAS][MAX_FLYING_MIDDLE];
	int m_flyingMiddleCount[MAX_AREAS] = {};
	//! The flying-bullet route's next middle zone, which the guide arrow points at.
	int m_currentMiddle = 0;

	btTransform trans; // working transform of the static-body build
	btPairCachingGhostObject* m_ghostObject = nullptr;
	zaz::scene::ISceneManager* m_defaultSceneManager = nullptr; // not owning
	zaz::scene::ISceneManager* m_sceneManagerBatchCompile = nullptr;
	bool m_firstDraw = false;
	char m_areaFilenames[MAX_AREAS][AREA_FILE_SIZE] = {};
	int m_numArea = 0;
	int m_roadId = -1, m_factoryInsideId = -1, m_nuclearInsideId = -1, m_buildingsId = -1;
	zaz::scene::IBatchSceneNode* m_batchSceneNode[MAX_AREAS] = {};
	zaz::scene::IBatchSceneNode* m_lodBatchSceneNode = nullptr;
	AreaStatus m_areaStatus[MAX_AREAS];
	zaz::scene::ISceneNode* m_areaTransparent[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaOpaque[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaLowRes[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaInformation[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaSplines[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaNPC[MAX_AREAS] = {};
	zaz::scene::ISceneNode* m_areaChallenges[MAX_AREAS] = {};
	zaz::core::vector3df m_areaLowResPosition[MAX_AREAS];
	zaz::core::aabbox3df m_areaLowResAABB[MAX_AREAS];
	int m_counterBatchLodID = 0;
	SimpleAnimatedWorldObject* m_areaFx[MAX_AREAS] = {};
	SimpleAnimatedWorldObject* m_areaFreeRide[MAX_AREAS] = {};
	SimpleAnimatedWorldObject* m_areaCollectable[MAX_AREAS] = {};
	AnimatedTriggerObject* m_triggerFx[MAX_AREAS][MAX_TRIGGERS_PER_AREA] = {};
	//! The trigger objects' way to this world's cut-scene camera and skater, installed while it lives.
	WorldTriggerHost m_triggerHost{*this};
	zaz::core::aabbox3df* m_leaveTutorialBox = nullptr;
	zaz::scene::ISceneNode* m_skyBox = nullptr;
	zaz::scene::ISceneNode* m_skyBoxNode = nullptr; // not owning
	zaz::scene::ISceneNode* m_sunGlow = nullptr;
	zaz::video::ITexture* m_textureSunGlow = nullptr; // not owning (the driver's)
	Shadow* m_shadow = nullptr;
	Arrow* m_arrow = nullptr;

	// Challenge givers (career only) and the two characters they show.
	static constexpr int NPC_FX_COUNT = 4;
	static constexpr int NPC_COUNT = 2;
	NPCFX* m_NPCFX[NPC_FX_COUNT] = {};
	NPC* m_NPC[NPC_COUNT] = {};
	NPCFX* m_currentNPCFX = nullptr; // not owning
	int m_currentNumNPC = 0;
	ChaseCamera* m_chaseCamera = nullptr;
	AnimatedCamera* m_animatedCamera = nullptr;
	GenericCamera* m_currentCamera = nullptr; // not owning
	bool m_isCutScenePlaying = false;
	IWorldSkater* m_skater = nullptr;

	// Spark and speed effects.
	SimpleAnimatedWorldObject* m_grindEffect = nullptr;
	SimpleAnimatedWorldObject* m_sfxSpeedEffect1 = nullptr;
	SimpleAnimatedWorldObject* m_sfxSpeedEffect2 = nullptr;
	SimpleAnimatedWorldObject* m_currentSpeedEffect = nullptr; // not owning
	float m_sfxSpeedEffectTimer = -1.0f;                      // -1: no speed effect running
	bool m_isGrindEffectAnimSet = false;                      // the spark's looping clip has been started

	// Screen fades: milliseconds left and in all (-1: idle), colour, and whether drawn in the 2D-only pass.
	float m_fadeInTime = -1.0f, m_fadeInTimeMax = -1.0f;
	float m_fadeOutTime = -1.0f, m_fadeOutTimeMax = -1.0f;
	zaz::video::SColor m_fadeInColor, m_fadeOutColor;
	bool m_bFadeIn2D = true, m_bFadeOut2D = true;
	bool m_isFadeOutDone = false;
	bool m_isRespawnSkater = false;
	bool m_isTutorialRespawn = false;
	bool m_isSpawnSkaterWarp = false;
	bool m_playCopterRisingSFX = false;
	bool m_isBeginCareer = true; // a career run begins (set from creation on)
	bool m_isLeavesSound = false; // the leaves sound was played for the current contact

	// Saved around replay playback.
	SimpleAnimatedWorldObject* m_prevSpeedEffect = nullptr;
	float m_prevSfxSpeedEffectTimer = -1.0f;
	bool m_prevCutScenePlaying = false;
	zaz::core::vector3df m_prevCamPivotPos;
	zaz::core::quaternion m_prevCamPivotRot;

	// Frame state.
	int m_calls = 0, m_culled = 0, m_bindings = 0, m_tris = 0; // draw statistics of the frame
	bool m_soundFanPlaying = false;
	int m_currentPlayerAreaId = -1;

	// Real milliseconds: when the skater was last seen on the helicopter, and now.
	zaz::u32 m_nbStartTime = 0, m_nbCurrentTime = 0;

	// Collision world (Bullet).
	btDiscreteDynamicsWorld* m_dynamicsWorld = nullptr;
	btGhostPairCallback* m_btGhostPairCallback = nullptr;
	btCollisionDispatcher* m_dispatcher = nullptr;
	btDefaultCollisionConfiguration* m_collisionConfiguration = nullptr;
	btBroadphaseInterface* m_broadphase = nullptr;
	btSequentialImpulseConstraintSolver* m_constraintSolver = nullptr;
	btAlignedObjectArray<btCollisionShape*> m_collisionShapes;
	btAlignedObjectArray<btTriangleIndexVertexArray*> m_indexVertexArrays;
	btAlignedObjectArray<btRigidBody*> m_staticObjectsNodeList[MAX_AREAS];
	//! The bottom of the lowest solid of the level: a skater below it has nothing left to land on.
	float m_lowestSolidZ = FLT_MAX;
	btBoxShape* m_poShape = nullptr;
	//! The vertex and index arrays the triangle arrays are built on (owned here, freed with them).
	std::vector<std::pair<std::unique_ptr<std::vector<float>>, std::unique_ptr<std::vector<int>>>> m_triangleStorage;

	bool m_bCollisionUpdateDone = true;
	bool m_bOpenSpaceTransition = false;
	ZoneInformation* m_currentCameraZoneInformation = nullptr;
	ZoneInformation* m_currentPlayerZoneInformation = nullptr;
	ZoneInformation* m_currentPlayerSoundZoneInformation = nullptr;
	SpawnZoneInformation* m_currentPlayerSpawnZoneInformation = nullptr;
	int m_currentAreaId = -1;
	int m_currentAreaStatusId = -1;
	int m_previousAreaStatusId = -2;
	bool m_isDoneLoading = false;
	int m_currentLoadingStep = 0;

private:
	static WorldManager* s_worldManager;
	ISoundManager* m_sounds = nullptr;
	static SkaterFactory s_skaterFactory;

	// Load steps (WorldManager.cpp).
	//! False, with a log line, without a scene manager to build on.
	bool ResetLevel();
	void CreateCameras();
	//! Joins the replay recording (the world and the sound manager), or leaves it with the chase camera.
	void RegisterForReplay(bool on);
	void LoadSky(const char* skyFile);
	void CreateSkater(const char* spawnWorld, const char* spawnPoint);
	void LoadAreaScenes(int area);
	void AssembleScene();
	void PlaceCameraAndSkater();
	void CreateEffects();
	void DeleteEffects();
	void CreateShadowAndArrow();
	void CreateChallengeGivers();
	void CreateCharacters();
	void DeleteChallengeGivers();
	void ReleaseSky();
	void StartLevel();
	void SetLightingAndCulling();
	void FinishLoading();

	void ReleaseInformationRecords();
	void DestroyCollisionWorld();
	//! A BVH triangle shape over one mesh buffer; null (with a log line) for a buffer it cannot read.
	btCollisionShape* CreateTriangleShape(zaz::scene::ISceneNode* node, const zaz::scene::IMeshBuffer* buffer);
	btVector3 SkaterPoint() const;
	btVector3 CameraPoint() const;
	void DestroyScene(zaz::scene::ISceneNode*& scene);
	void ParseSceneNodeText(zaz::scene::ISceneNode* node, SceneNodeInformation* info);
	void ReleaseAreaStaticScenes(int area);
	void DeleteAttachedEffects(int area);
	//! Hangs the area's collectables and effects on the attach nodes of its effect, collectable and
	//! free-ride scenes.
	void AttachAreaObjects(int area);
	//! Gives each collectable whose model an attach node names that node's record for the area.
	void GiveAttachRecords(int area);
	bool IsSpawnZoneCounted(const SpawnZoneInformation* zone) const;
	ISoundManager* Sounds() const;
	//! A constant of group "Player" (0 when missing).
	static int PlayerConstantValue(const char* key);
	zaz::core::vector3df CurrentCameraPosition() const;
	//! During a cut-scene: the area of the ground under the camera, else of the area meshes holding it.
	int AreaUnderCamera(const zaz::core::vector3df& camera) const;
	void UpdateAreaStatus(const zaz::core::vector3df& skater);
	void FindLiveArea(const zaz::core::vector3df& skater);
	void UpdateFactoryFan();
	void RunPhysicsSteps(float dt, int ms);
	void FollowPlayback(float dt, int ms);
	void FaceBillboards(const zaz::core::vector3df& camera);
	void UpdateAreaObjects(float dt, int ms, const zaz::core::vector3df& skater);
	void UpdateSpeedEffect(float dt, int ms);
	void PlaceChallengeGiverEffects();
	void PlaceChallengeGivers(int area);
	void AttachCollectables(int area);
	void PlaySoundOnce(const char* name);
	//! After a warp, the short fade back once no fade in runs.
	void UpdateWarpFadeBack(bool playback);
	void PlaceShadow();
	//! Shown in front of the camera while the flying-bullet challenge runs; hidden far below otherwise.
	void PlaceGuideArrow(bool playback);
	void SetChallengePickupsCollected(int challengeId, bool collected);
	//! Distance from the skater to a collectable's attach point; -1 without one.
	float DistanceToSkater(const Collectable& collectable) const;
	bool AreaMeshesHold(int area, const zaz::core::vector3df& position) const;
	bool IsInterior(int area) const;
	//! The camera during a cut-scene, else the skater.
	zaz::core::vector3df ViewerPosition() const;
	void UpdateWaypointOrTransferMarker(zaz::scene::ISceneNode* node, const SceneNodeInformation& info);
	void StopSound(const char* name);

	// Rail search (WorldManager_rails.cpp).
	void ShowGrindEffect();
	//! The skater's feet: the ghost object's origin less the controller's half height along its up axis.
	zaz::core::vector3df SkaterFeet() const;
	void OfferRail(const SceneNodeInformation& info, const zaz::scene::IMeshBuffer* buffer, int segment,
		const zaz::core::vector3df& offset, const zaz::core::vector3df& nearest);
	//! Sets the skater's front-side flag when it meets the rail from the front.
	void DecideRailSide(const zaz::core::vector3df& start, const zaz::core::vector3df& end);
};

#endif
