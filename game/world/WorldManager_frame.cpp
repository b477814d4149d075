// WorldManager: the world frame (area status, zones, the live area, the skater's physics steps, billboards,
// area objects, speed effect, fades, area entry, visibility, rails, respawn) and the cut-scene camera switch.
#include "world/WorldManager.h"

#include "camera/AnimatedCamera.h"
#include "camera/ChaseCamera.h"
#include "challenge/ChallengeCatalogue.h"
#include "core/Application.h"
#include "effects/Arrow.h"
#include "effects/Shadow.h"
#include "data/FileManager.h"
#include "npc/NPC.h"
#include "npc/NPCFX.h"
#include "replay/ReplayManager.h"
#include "script/ISoundManager.h"
#include "world/AnimatedTriggerObject.h"
#include "world/ClosestNotMe.h"
#include "world/Collectable.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/World.h"
#include "world/colObjectProperty.h"

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "IVideoDriver.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using zaz::core::vector3df;
using zaz::scene::ISceneNode;

namespace
{
// AreaUnderCamera casts its ray this far straight down from the cut-scene camera; ground farther
// below is not hit and the plain position lookup decides.
constexpr float CUTSCENE_RAY_LENGTH = 20000.0f;
// Zones are looked up this far above the skater's root, not at the root itself.
constexpr float PLAYER_ZONE_HEIGHT = 20.0f;
constexpr float COLLISION_RANGE = 400.0f;
constexpr short FILTER_DEFAULT = 1;
constexpr short FILTER_ALL = -1;
constexpr zaz::f32 ENGINE_TIME = -123456.0f;
constexpr int NPC_FX_BLEND_MS = 200;
constexpr int FLYING_BULLET_CHALLENGE = 5;

//! Turns a node so that its -X side faces the camera: about Z only (upright), or also about Y (full). A node
//! turns by the half angles' quaternion the opposite way to the angles themselves, so the angles are those of
//! the camera as seen from the node, with Y negated.
void FaceCamera(ISceneNode* node, const vector3df& camera, bool full)
{
	// The vector runs from the camera to the node, so a camera at the origin and a node at (10, 0,
	// 0) give angle 0 and no turn: the node's -X side already faces back. A node at (0, 10, 0)
	// gives atan2(-10, 0) = -90 degrees, halved to -45 because a quaternion takes the sine and
	// cosine of half the angle.
	const vector3df d = node->getAbsolutePosition() - camera;
	const float y = std::atan2(-d.Y, d.X) / 2;
	if (!full)
	{
		// A camera exactly above or below gives no direction about Z, so the node keeps the turn
		// it had.
		if (std::fabs(d.X) + std::fabs(d.Y) > 0)
			node->setRotation(zaz::core::quaternion(0, 0, std::sin(y), std::cos(y)));
		return;
	}
	if (std::fabs(d.X) + std::fabs(d.Y) + std::fabs(d.Z) <= 0)
		return;
	// Half the pitch, measured against the horizontal distance. The four terms below are the
	// product of a half-angle quaternion about Y (p) and one about Z (y), written out.
	const float p = std::atan2(d.Z, std::sqrt(d.X * d.X + d.Y * d.Y)) / 2;
	node->setRotation(zaz::core::quaternion(std::sin(p) * std::sin(y), std::sin(p) * std::cos(y),
		std::cos(p) * std::sin(y), std::cos(p) * std::cos(y)));
}

// Gives -1 when there is no ground, so callers can compare the tag without a null test of their
// own.
int FirstTag(const colObjectProperty* ground)
{
	return ground ? ground->First() : -1;
}

ReplayManager* Replay()
{
	return Application::GetInstance().m_replayManager;
}
} // namespace

bool WorldManager::IsGiverDone(int giver) const
{
	return m_skater && ChallengeCatalogue::IsGiverDone(giver, m_skater->m_isChallengeCompleted);
}

// Follows whichever camera is current, chase or animated, and gives the origin when there is none.
// getCameraPosition, by contrast, reads the animated camera whether or not it is in use.
vector3df WorldManager::CurrentCameraPosition() const
{
	ISceneNode* node = m_currentCamera ? m_currentCamera->GetCameraNode() : nullptr;
	return node ? node->getAbsolutePosition() : vector3df();
}

// The area of the first solid below the camera wins. A hit that carries no area, or that belongs
// to the buildings area, is not looked through to what lies beneath: the lookup by position
// answers instead, as it does when nothing is hit.
int WorldManager::AreaUnderCamera(const vector3df& camera) const
{
	if (m_dynamicsWorld)
	{
		const btVector3 from(camera.X, camera.Y, camera.Z);
		const btVector3 to(camera.X, camera.Y, camera.Z - CUTSCENE_RAY_LENGTH);
		ClosestNotMe ray(m_ghostObject); // passes through the skater
		ray.m_collisionFilterGroup = FILTER_DEFAULT;
		ray.m_collisionFilterMask = FILTER_ALL;
		m_dynamicsWorld->rayTest(from, to, ray);
		if (ray.hasHit() && ray.m_collisionObject)
			if (const auto* property = static_cast<const colObjectProperty*>(ray.m_collisionObject->getUserPointer()))
				if (property->m_areaId != -1 && property->m_areaId != m_buildingsId)
					return property->m_areaId;
	}
	return GetAreaInformation(camera);
}

// Static meshes depend on the status box the skater stands in, so all areas are refreshed, but
// just on the frame in which the box changes.
void WorldManager::UpdateAreaStatus(const vector3df& skater)
{
	m_currentAreaStatusId = GetAreaStatusId(skater);
	if (m_currentAreaStatusId != m_previousAreaStatusId)
		for (int area = 0; area < m_numArea; ++area)
		{
			// Dropped before the refresh, so that the refresh does not start out with the pointer
			// of the former status.
			m_areaOpaque[area] = nullptr;
			RefreshAreaStaticMeshes(area, m_areaFilenames[area]);
		}
	m_previousAreaStatusId = m_currentAreaStatusId;
}

// Sets two ids: the area of the player and the live area. They are equal except in a cut scene,
// where the live area follows the camera. The player's area comes from the position first, then
// from the solid that gravity finds below, and is -1 when neither names one.
void WorldManager::FindLiveArea(const vector3df& skater)
{
	m_currentPlayerAreaId = GetAreaInformation(skater);
	if (m_currentPlayerAreaId < 0)
	{
		const colObjectProperty* below = m_skater ? m_skater->GetGravityProperty() : nullptr;
		m_currentPlayerAreaId = below ? below->m_areaId : -1;
	}
	if (m_currentPlayerAreaId >= m_numArea)
		m_currentPlayerAreaId = -1; // a property naming an area the level lacks
	m_currentAreaId = m_isCutScenePlaying ? AreaUnderCamera(CurrentCameraPosition()) : m_currentPlayerAreaId;
}

void WorldManager::SwitchOnBodiesAroundSkater()
{
	m_bCollisionUpdateDone = false;
	UpdateCollision(nullptr, COLLISION_RANGE, false);
}

// The order matters: zones and the live area are settled from the position at the start of the
// frame, then collision bodies are chosen, then the skater moves. What hangs on the moved skater
// (shadow, arrow, speed effect) is placed after that, and warps and respawns come last so that
// they act on the finished movement.
void WorldManager::Update()
{
	const bool playback = IsPlayback();
	m_bCollisionUpdateDone = false;
	const float dt = Application::getDT(false);
	const int ms = static_cast<int>(dt * 1000);
	// Zeroed once a frame; Render adds to these counters, so several draws in one frame are
	// summed.
	m_calls = m_culled = m_bindings = m_tris = 0;
	UpdateFactoryFan();
	if (ISoundManager* sounds = Sounds())
		sounds->PlayRandomBGM(1.0f, false);
	// The world's own automata (a challenge's result sequence) run before anything looks at the skater.
	if (!playback)
		SkateScriptWrapper::Update(ms);
	// Read before the physics steps. The zones, the area lookup and the triggers of this frame all
	// work with this position, not with the one the steps lead to.
	const vector3df skater = m_skater ? m_skater->GetRootSceneNode()->getAbsolutePosition() : vector3df();
	UpdateAreaStatus(skater);
	// Kept because FindLiveArea overwrites the id; the comparison further down needs the old value
	// to notice a change and to tell EnterArea which area was left.
	const int startingArea = m_currentAreaId;
	const vector3df camera = CurrentCameraPosition();
	const vector3df zonePoint = skater + vector3df(0, 0, PLAYER_ZONE_HEIGHT);
	m_currentCameraZoneInformation = GetZoneInformation(camera);
	m_currentPlayerZoneInformation = GetZoneInformation(zonePoint);
	ZoneInformation* soundZone = GetSoundZoneInformation(zonePoint);
	if (!playback && !(m_skater && m_skater->m_isInOutro))
		UpdateSoundZone(soundZone, m_currentPlayerSoundZoneInformation);
	// Stored even when the update above was skipped, so a zone crossed during the outro or a
	// playback is not reported later as a fresh change.
	m_currentPlayerSoundZoneInformation = soundZone;
	FindLiveArea(skater);
	UpdateCollision(m_currentCamera ? m_currentCamera->GetCameraNode() : nullptr, COLLISION_RANGE, false);
	// In playback the replay advances before the skater follows it. In live play it is updated
	// further down, after the physics steps and the collectables.
	if (playback && Replay())
		Replay()->update(Application::getDT(true));
	if (World::GetInstance().m_gameType == World::GAME_TYPE_CAREER)
		PlaceChallengeGiverEffects();
	if (playback)
		FollowPlayback(dt, ms);
	else
		RunPhysicsSteps(dt, ms);
	if (m_skater)
		m_skater->ResetControlUpdate();
	FaceBillboards(camera);
	UpdateAreaObjects(dt, ms, skater);
	PlaceShadow();
	PlaceGuideArrow(playback);
	UpdateSpeedEffect(dt, ms);
	UpdateFades(dt);
	// Tested after the movement, although the live area was found before it: an area reached by
	// this frame's steps is entered on the next frame.
	if (m_currentAreaId != startingArea)
		EnterArea(startingArea);
	UpdateVisibility();
	if (m_skater)
		m_skater->RefreshChallengeVisibility();
	UpdateSpline();
	if (!playback)
	{
		if (World::GetInstance().m_gameType == World::GAME_TYPE_CAREER)
			UpdateCollectables(m_skater ? m_skater->m_challengeId : -1);
		else
			UpdateFreeRideCollectables(dt);
		if (Replay())
			Replay()->update(Application::getDT(true));
	}
	UpdateWarps();
	// RunRespawn reads this flag for the placing and the fade colour, so it may be dropped only
	// when no respawn is pending.
	if (!m_isRespawnSkater)
		m_isTutorialRespawn = false;
	if (!playback)
	{
		// While a respawn waits for its fade, ground reactions are off. Otherwise a skater still
		// lying in water or on deadly ground would call startRespawn again each frame, and the
		// fade would start over.
		if (m_isRespawnSkater)
			RunRespawn();
		else
			UpdateGroundReactions();
	}
	UpdateWarpFadeBack(playback);
}

// Uncovers the screen after a warp. It runs after UpdateWarps, so a warp taken this frame can
// begin its fade in the same frame, but it waits while a fade in is still counting down. The early
// return on leaves keeps the flag set, so the fade is tried again on the next frame.
void WorldManager::UpdateWarpFadeBack(bool playback)
{
	if (!m_isSpawnSkaterWarp || playback || m_fadeInTime > 0)
		return;
	const colObjectProperty* ground = m_skater ? m_skater->GetGroundProperty() : nullptr;
	// The leaves mark is the second tag of the ground, hence the size test before index 1 is read.
	if (ground && ground->m_properties.size() >= 2 && ground->m_properties[1] == colObjectProperty::LEAVES &&
		m_skater->IsOnGround())
		return; // on leaves nothing more happens this frame
	// The constant is an int and is halved as one: 1501 gives 750 ms. With the helicopter sound
	// on, the fade takes a full second, and UpdateFades stops that sound when the fade has run
	// out.
	FadeOut(m_playCopterRisingSFX ? 1000.0f : static_cast<float>(PlayerConstantValue("respawnFadeOutTime") / 2),
		PlayerConstantValue("respawnFadeOutColor"), true);
	m_isSpawnSkaterWarp = false;
}

// Acts on the change between inside and outside, with m_soundFanPlaying as memory, so the looping
// sound is started once and not on each frame. Update calls it before FindLiveArea, so it sees the
// live area of the previous frame.
void WorldManager::UpdateFactoryFan()
{
	ISoundManager* sounds = Sounds();
	if (!sounds)
		return;
	const int fan = FileManager::GetId("industrial_fan_wav");
	// Intended: wrong result: a world without a factory interior (id -1) would play the fan wherever the skater is off every area.
	const bool inside = m_currentAreaId >= 0 && m_currentAreaId == m_factoryInsideId;
	if (inside && !m_soundFanPlaying)
	{
		sounds->playEx(fan, nullptr, true, 1.0f, 0, 1.0f, nullptr);
		m_soundFanPlaying = true;
	}
	else if (!inside && m_soundFanPlaying)
	{
		sounds->stop(fan, 0);
		m_soundFanPlaying = false;
	}
}

// Runs as many steps as the application asks for, each with the same dt and ms rather than a share
// of them. With zero steps neither the skater nor the chase camera moves. Bullet is used just to
// detect collisions here; the movement itself comes from the skater's own calls, which is why
// detection precedes UpdateAction.
void WorldManager::RunPhysicsSteps(float dt, int ms)
{
	if (!m_skater)
		return;
	for (int step = 0; step < Application::m_numUpdatesNeeded; ++step)
	{
		// Read again in each step, since the step before may have moved the skater onto other
		// ground.
		const colObjectProperty* ground = m_skater->GetGroundProperty();
		const int first = FirstTag(ground);
		if (m_skater->m_jumpTime <= 0 && m_skater->IsOnGround() && first != colObjectProperty::WALL &&
			first != colObjectProperty::RAIL)
			m_skater->TransposeWorldTransform();
		m_skater->UpdatePrePhysic(ms);
		if (m_dynamicsWorld)
			m_dynamicsWorld->performDiscreteCollisionDetection();
		m_skater->UpdateAction(m_dynamicsWorld, dt);
		m_skater->UpdatePostPhysic(ms);
		if (m_chaseCamera)
			m_chaseCamera->Update(ms);
	}
}

// Stands in for RunPhysicsSteps during a playback: one update of skater and camera per frame, with
// no collision detection of its own.
void WorldManager::FollowPlayback(float dt, int ms)
{
	if (!m_skater)
		return;
	m_skater->UpdateForPlayback(m_dynamicsWorld, dt);
	if (m_chaseCamera)
		m_chaseCamera->Update(ms);
	// A recorded jump into another area status box is hidden by a short fade, unless it is a small move
	// inside open space.
	const bool smallOpenMove =
		m_bOpenSpaceTransition && m_skater->GetWorldPosition().getDistanceFromSQ(m_skater->GetPreviousWorldPosition()) <= 1000000.0f;
	// The stored status id dates from the start of the frame, before the recorded movement was
	// applied, so a difference means this frame crossed a border. The distance above is squared:
	// 1000000 stands for 1000 units.
	if (GetAreaStatusId(m_skater->GetWorldPosition()) != m_currentAreaStatusId && !smallOpenMove && m_fadeInTime <= 0)
	{
		// The last argument differs from the live warp's: this fade is left out when Render2D is
		// asked for 2D fades alone.
		FadeOut(m_playCopterRisingSFX ? 1000.0f : static_cast<float>(PlayerConstantValue("respawnFadeOutTime") / 2),
			PlayerConstantValue("respawnFadeOutColor"), false);
		m_isSpawnSkaterWarp = false;
	}
}

// Uses the camera position from the start of the frame. Hidden nodes are skipped and keep their
// old turn until they are visible here again.
void WorldManager::FaceBillboards(const vector3df& camera)
{
	for (int area = 0; area < m_numArea; ++area)
	{
		for (ISceneNode* node : m_defaultStaticBillboard360SceneNodeList[area])
			if (node->isVisible())
				FaceCamera(node, camera, true);
		for (ISceneNode* node : m_defaultStaticBillboardSceneNodeList[area])
			if (node->isVisible())
				FaceCamera(node, camera, false);
	}
}

void WorldManager::UpdateAreaObjects(float dt, int ms, const vector3df& skater)
{
	for (int area = 0; area < m_numArea; ++area)
	{
		// Area effects show in the live area, and during a cut scene also in the road and
		// buildings areas.
		const bool live = area == m_currentAreaId ||
			(m_isCutScenePlaying && (area == m_roadId || area == m_buildingsId));
		for (SimpleAnimatedWorldObject* object : {m_areaFx[area], m_areaFreeRide[area], m_areaCollectable[area]})
		{
			if (!object || !object->GetSceneNode())
				continue;
			object->GetSceneNode()->setVisible(live);
			if (live)
				object->Update(static_cast<int>(dt)); // these objects take no account of the time given
		}
		// Triggers follow a wider rule than the effects above: those of the road and buildings
		// areas run at all times, not just in cut scenes.
		const bool triggersLive = area == m_currentAreaId || area == m_roadId || area == m_buildingsId;
		for (AnimatedTriggerObject* trigger : m_triggerFx[area])
		{
			if (!trigger)
				continue;
			// A trigger without a node has nothing to show or hide and is updated in the live area
			// alone, not in the road or buildings areas.
			if (ISceneNode* node = trigger->GetSceneNode())
			{
				node->setVisible(triggersLive);
				if (triggersLive)
					trigger->Update(ms, skater);
			}
			else if (area == m_currentAreaId)
				trigger->Update(ms, skater);
		}
	}
}

void WorldManager::UpdateSpeedEffect(float dt, int ms)
{
	if (!m_currentSpeedEffect)
		return;
	if (ISceneNode* node = m_currentSpeedEffect->GetSceneNode())
	{
		if (m_chaseCamera && m_chaseCamera->GetCameraNode() && m_skater)
		{
			const vector3df target = m_chaseCamera->GetCameraNode()->getTarget();
			// Horizontally the effect sits at the camera's target, but its height comes from the
			// skater.
			node->setPosition(vector3df(target.X, target.Y, m_skater->GetWorldPosition().Z));
			node->setRotation(m_skater->GetTargetRotation());
		}
		node->setVisible(true);
	}
	m_currentSpeedEffect->Update(ms);
	// A timer at or below 0, such as the -1 left by StopSFXSpeedEffect, sets no time limit: the
	// effect runs until something else ends it.
	if (m_sfxSpeedEffectTimer > 0)
	{
		// The timer is in milliseconds and dt in seconds: with 20 left and dt 0.033 it falls to
		// -13 and the effect stops. Stopping sets m_currentSpeedEffect to null, so nothing after
		// it may use the pointer.
		m_sfxSpeedEffectTimer -= dt * 1000;
		if (m_sfxSpeedEffectTimer < 0)
			StopSFXSpeedEffect();
	}
}

// Turns each giver's effect, shows or hides it by distance, and picks the nearest one in reach as
// m_currentNPCFX. When none is in reach the former choice stays.
void WorldManager::PlaceChallengeGiverEffects()
{
	if (!m_skater)
		return;
	const vector3df skater = m_skater->GetWorldPosition();
	const vector3df camera = m_skater->GetCameraPosition();
	// A camera position of exactly zero counts as not available, and the effects then turn to the
	// skater.
	const vector3df look = camera.getLengthSQ() > 0 ? camera : skater;
	// Both limits are squares, to be compared with squared distances: 1000 units for near and
	// about 7071 for far.
	const float NEAR_SQ = 1000000.0f, FAR_SQ = 50000000.0f;
	float nearest = -1;
	for (int k = 0; k < NPC_FX_COUNT; ++k)
	{
		NPCFX* effect = m_NPCFX[k];
		ISceneNode* node = effect ? effect->GetSceneNode() : nullptr;
		if (!node)
			continue;
		const vector3df at = node->getPosition();
		// Worked case for the angle below: a viewer straight on the -Y side gives atan2 = -90
		// degrees, negated to 90, plus 270 makes 360, which is no turn at all.
		const float dx = look.X - at.X, dy = look.Y - at.Y;
		// The effect's -Y side (where its character faces) turns to the skater.
		if (dx * dx + dy * dy > 0)
			effect->SetRotation(vector3df(0, 0, std::atan2(dy, dx) * -57.2957763671875f + 270));
		const float d2 = skater.getDistanceFromSQ(at);
		// The giver's reappearance, once played to its end, goes back to the idle loop.
		const char* clip = effect->GetCurrentAnimName();
		if (clip && std::strcmp(clip, "npc_fx_reapare") == 0 && effect->GetAnimCurrentTime() == effect->GetAnimTotalTime())
			effect->SetAnim("npc_fx", true, NPC_FX_BLEND_MS, 1.0f);
		if (d2 < NEAR_SQ)
		{
			// With squared distances 640000, 250000 and 360000 the first is taken, the second
			// replaces it and the third fails against 250000. Where slot 0 is not chosen, nearest
			// becomes the near limit, which any later effect in this branch undercuts. The test
			// for a negative value covers a slot 0 without a node.
			if (!m_skater->m_isInChallenge && (k == 0 || nearest < 0 || d2 < nearest))
			{
				m_currentNPCFX = effect;
				nearest = d2;
			}
			else if (k == 0)
				nearest = NEAR_SQ;
			effect->ShowSilhouette(false);
		}
		else if (d2 > NEAR_SQ)
		{
			effect->ShowFX(true);
			effect->ShowSilhouette(true);
			if (k == 0)
				nearest = NEAR_SQ;
		}
		// Has the last word over the ShowFX(true) above: effects too far away, and slots beyond
		// the givers placed in this area, are hidden again. In the tutorial an effect within range
		// is left as it is.
		if (d2 > FAR_SQ || k >= m_currentNumNPC)
			effect->ShowFX(false);
		else if (!m_skater->m_isInTutorial)
			effect->ShowFX(true);
	}
}

// Called when the live area is no longer the one the frame began with. Without a live area the
// giver count drops to 0, and PlaceChallengeGiverEffects then hides each effect because its slot
// lies beyond the count. The range test also guards the lists that are indexed by area.
void WorldManager::EnterArea(int previousArea)
{
	Application::GetInstance().FlushDTHistory();
	const int area = m_currentAreaId;
	if (area < 0 || area >= MAX_AREAS)
	{
		// No live area: nothing to place, and the collectables leave the area they hung in.
		m_currentNumNPC = 0;
		if (previousArea >= 0 && previousArea < MAX_AREAS)
			for (Collectable* collectable : m_attachableObjectList)
				collectable->SetAttachNode(nullptr, previousArea);
		return;
	}
	if (World::GetInstance().m_gameType == World::GAME_TYPE_CAREER)
		PlaceChallengeGivers(area);
	AttachCollectables(area);
}

// Hands the effects out in the order of the area's node list; nodes beyond the number of effects
// get none. The final count tells PlaceChallengeGiverEffects which slots are in use.
void WorldManager::PlaceChallengeGivers(int area)
{
	int placed = 0;
	for (ISceneNode* node : m_npcSceneNodeList[area])
	{
		if (placed >= NPC_FX_COUNT)
			break;
		const SceneNodeInformation* info = GetInformation(node);
		if (!info || info->m_npcId == -1)
			continue;
		// Outside free ride, a giver marked this way stays out until the skater has completed the
		// valve challenge, and it takes no slot.
		if (info->m_isValveChallengeObj && !(m_skater && m_skater->m_valveChallengeCompleted) &&
			World::GetInstance().m_gameType != World::GAME_TYPE_FREE_RIDE)
			continue;
		NPC* character = info->m_npcId >= 0 && info->m_npcId < NPC_COUNT ? m_NPC[info->m_npcId] : nullptr;
		NPCFX* effect = m_NPCFX[placed];
		if (character && effect)
		{
			effect->SetIcon(IsGiverDone(info->m_challengeId));
			effect->SetNPC(character);
			effect->ShowSilhouette(true);
			if (ISceneNode* root = effect->GetSceneNode())
			{
				// Brought up to date first, because the effect takes over the absolute position on
				// the next line.
				node->updateAbsolutePosition(false);
				root->setPosition(node->getAbsolutePosition());
			}
			effect->SetAnim("npc_fx", true, NPC_FX_BLEND_MS, 1.0f);
		}
		++placed;
	}
	m_currentNumNPC = placed;
}

// Everything is detached first, because a collectable that still holds a node counts as taken in
// the search below. Each node then goes to the first free collectable whose entry for this area
// names the same information, and the break keeps one node from serving two.
void WorldManager::AttachCollectables(int area)
{
	for (Collectable* collectable : m_attachableObjectList)
		collectable->SetAttachNode(nullptr, area);
	for (ISceneNode* node : m_attachableSceneNodeList[area])
	{
		const SceneNodeInformation* info = GetInformation(node);
		for (Collectable* collectable : m_attachableObjectList)
			if (!collectable->GetAttachNode() && info && collectable->m_attachInfo[area].sceneNodeInfo == info)
			{
				collectable->SetAttachNode(node, area);
				break;
			}
	}
	for (Collectable* collectable : m_attachableObjectList)
	{
		// Pickups that belong to a challenge, with an id of 1 or more, are marked as collected on
		// entry; the others keep their state.
		const SceneNodeInformation* info = GetInformation(collectable->GetAttachNode());
		if (collectable->GetSceneNode() && info && info->m_isPickup && info->m_challengeId >= 1)
			collectable->SetCollected(true, area);
	}
}

// Called each frame while a respawn is pending. During the fade in it can still turn a landing in
// water into a drowning, once, since m_isDrowned then blocks a repeat. When the fade in has run
// out, it moves the skater and starts the fade out.
void WorldManager::RunRespawn()
{
	if (m_skater)
	{
		const colObjectProperty* ground = m_skater->GetGroundProperty();
		if (FirstTag(ground) == colObjectProperty::WATER && m_skater->IsOnGround() && m_skater->m_landingTargetIsWater &&
			!m_skater->m_isDrowned)
		{
			m_skater->SetMaxSpeed(25);
			m_skater->m_isDrowned = true;
			m_skater->UnloadCurrentAutomat();
		}
	}
	// Until the countdown ends the screen is not fully covered, and the jump to the respawn point
	// would be seen.
	if (m_fadeInTime > 0)
		return;
	if (m_skater)
		m_skater->RespawnAfterFade(m_isTutorialRespawn);
	// FadeOut also sets slow motion back to 1, which ends the slowed time that a bail had set.
	FadeOut(static_cast<float>(PlayerConstantValue("respawnFadeOutTime")),
		m_isTutorialRespawn ? 0 : PlayerConstantValue("respawnFadeOutColor"), true);
	m_isRespawnSkater = false;
	if (m_skater)
		m_skater->m_isFallLand = false; // a fall that ended in a respawn no longer keeps warps shut
}

// ---- cut-scene camera

void WorldManager::SetCameraAnim(const char* animName)
{
	// A null or empty name is the way to end a cut scene: the chase camera takes over again. A
	// missing animated camera has the same result.
	if (!animName || !*animName || !m_animatedCamera)
	{
		m_isCutScenePlaying = false;
		m_currentCamera = m_chaseCamera;
		return;
	}
	m_currentCamera = m_animatedCamera;
	if (m_animatedCamera->m_animObject)
		if (ISceneNode* pivot = m_animatedCamera->m_animObject->GetSceneNode())
		{
			// Clears the pivot left by an earlier scene, so SetCameraPivot has to be called after
			// this method to have an effect.
			pivot->setPosition(vector3df());
			pivot->setRotation(zaz::core::quaternion());
			pivot->updateAbsolutePosition(false);
		}
	m_animatedCamera->SetAnim(animName, false);
	m_animatedCamera->UpdateViewMatrix();
	m_animatedCamera->UpdateProjectionMatrix();
	if (zaz::scene::ISceneManager* level = GetLevelSceneManager())
	{
		m_animatedCamera->SetSceneManager(level);
		level->setActiveCamera(m_animatedCamera->GetCameraNode());
		level->update(ENGINE_TIME, false);
	}
	// From now on FindLiveArea takes the live area from the camera instead of the skater.
	m_isCutScenePlaying = true;
}

void WorldManager::SetCameraPivot(const vector3df& pos, const zaz::core::quaternion& rot)
{
	if (!m_animatedCamera || !m_animatedCamera->m_animObject)
		return;
	if (ISceneNode* pivot = m_animatedCamera->m_animObject->GetSceneNode())
	{
		pivot->setPosition(pos);
		pivot->setRotation(rot);
		pivot->updateAbsolutePosition(false);
	}
}

vector3df WorldManager::getCameraPosition() const
{
	ISceneNode* node = m_animatedCamera ? m_animatedCamera->GetCameraNode() : nullptr;
	return node ? node->getAbsolutePosition() : vector3df();
}

void WorldManager::SetCameraTarget(ITargetable* target, bool)
{
	if (m_chaseCamera)
		m_chaseCamera->SetTarget(target);
}

// Separate from SetCameraAnim: this pauses the replay and shifts the chase camera, but neither
// changes the current camera nor sets m_isCutScenePlaying.
void WorldManager::SetCutscene(bool on)
{
	if (on)
	{
		if (Replay())
			Replay()->Pause();
		if (m_chaseCamera)
			m_chaseCamera->m_cutsceneOffsetY = 30;
		return;
	}
	if (m_chaseCamera)
		m_chaseCamera->m_cutsceneOffsetY = 0;
	if (Replay())
		Replay()->Resume();
}

// ---- 3D draw

void WorldManager::Render()
{
	Render(m_currentCamera, true);
}

void WorldManager::Render(GenericCamera* camera, bool optimize)
{
	zaz::scene::ISceneManager* level = GetLevelSceneManager();
	zaz::video::IVideoDriver* driver = level ? level->getVideoDriver() : nullptr;
	if (!driver || !camera)
		return;
	// While the flag is set nothing but a clear happens here. Render2D is what resets it, so the
	// level is drawn only after a Render2D call.
	if (m_firstDraw)
	{
		driver->clearBuffers(zaz::video::EFB_COLOR);
		return;
	}
	camera->UpdateViewMatrix();
	if (optimize)
		UpdateLOD(camera->GetCameraNode());
	camera->UpdateProjectionMatrix();
	if (IsPlayback())
	{
		const ReplayManager* replay = Replay();
		const float rate = replay ? replay->m_playbackRate : 1.0f;
		// Playback drives the scene by its own rate: 0.5 with a dt of 0.02 s advances it by 10 ms.
		// A negative rate is held at 0, so scene time stands still and does not run backwards.
		level->update(std::max(0.0f, rate * 1000 * Application::getDT(true)), false);
	}
	else
		level->update(ENGINE_TIME, false);
	level->drawAll();
	level->setActiveCamera(camera->GetCameraNode());
	if (zaz::io::IAttributes* stats = level->getParameters())
	{
		m_calls += stats->getAttributeAsInt("calls");
		m_culled += stats->getAttributeAsInt("culled");
		m_bindings += stats->getAttributeAsInt("bindings");
	}
	m_tris += static_cast<int>(driver->getPrimitiveCountDrawn());
}

// ---- warps and what the skater lands on

namespace
{
//! The only warps taken while a challenge runs.
const char* const s_challengeWarps[] = {"FCTY_TunnelWarp", "FCTY_tunnelentrance", "megaRamp", "PPLTINS_liftdown01",
	"PPLTINS_liftdown02", "PPLTINS_liftup01", "PPLTINS_liftup02"};

// The comparison is exact, including case, so a renamed warp in the level data has to be renamed
// in the list too.
bool IsChallengeWarp(const char* name)
{
	for (const char* warp : s_challengeWarps)
		if (std::strcmp(warp, name) == 0)
			return true;
	return false;
}

} // namespace

void WorldManager::PlaySoundOnce(const char* name)
{
	if (ISoundManager* sounds = Sounds())
		sounds->playEx(FileManager::GetId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

// Uses the zone found at the start of the frame. An empty map or warp name means the zone is no
// warp. After a fall m_isFallLand blocks warps until RunRespawn clears it.
void WorldManager::UpdateWarps()
{
	const ZoneInformation* zone = m_currentPlayerZoneInformation;
	if (!zone || !m_skater || !zone->m_warpGmap[0] || !zone->m_warpName[0] || IsPlayback() || m_skater->m_isFallLand)
		return;
	if (m_skater->GetCurrentChallengeType() >= 0 && !IsChallengeWarp(zone->m_warpName))
		return;
	if (!zone->m_warpDontStop)
		m_skater->UnloadCurrentAutomat();
	// Cleared on both sides of the respawn, so that it reads false during the move and after it,
	// whatever the move does to it.
	m_bCollisionUpdateDone = false;
	m_skater->Respawn(zone->m_warpGmap, zone->m_warpName);
	m_bCollisionUpdateDone = false;
	m_isSpawnSkaterWarp = true;
	if (std::strcmp(zone->m_warpGmap, "beach.gmap") == 0 && std::strcmp(zone->m_warpName, "megaRamp") == 0 &&
		std::strcmp(zone->m_zoneName, "megaRamp01") == 0)
	{
		// Stopped first, so that taking the warp again restarts the sound instead of layering a
		// second one. The flag set below lengthens the fade to one second and lets UpdateFades end
		// the sound.
		StopSound("sfx_rising_helicopter_wav");
		PlaySoundOnce("sfx_rising_helicopter_wav");
		m_playCopterRisingSFX = true;
	}
}

void WorldManager::UpdateGroundReactions()
{
	if (!m_skater)
		return;
	IWorldSkater& skater = *m_skater;
	// Intended: wrong result: a skater fallen below every solid of the level (off an edge with no deadly ground under it, or
	// too fast to land on what lies there) is put back through the respawn as on deadly ground, not left falling.
	if (HasFallenBelowTheLevel())
	{
		BailOnDeadlyGround();
		return;
	}
	const colObjectProperty* ground = skater.GetGroundProperty();
	const int first = FirstTag(ground);
	const bool onGround = skater.IsOnGround();
	// Two ways to be in water: still in the air with the down ray under 0.125 and water as the
	// landing target, or standing on it with no jump time left. The first lets the splash begin
	// just before contact.
	const bool inWater = first == colObjectProperty::WATER &&
		((skater.m_rayLambda[IWorldSkater::DOWN_RAY] < 0.125f && skater.m_landingTargetIsWater) || (skater.m_jumpTime <= 0 && onGround));
	const bool onGrass = first == colObjectProperty::GRASS && onGround;
	const bool onLeaves = ground && ground->m_properties.size() >= 2 &&
		ground->m_properties[1] == colObjectProperty::LEAVES && onGround;
	const bool deadly = first == colObjectProperty::DEATH && onGround;
	const bool onRail = first == colObjectProperty::RAIL && onGround;
	const bool below = skater.m_heightFromFloor < 0;
	// These cases all leave the method before the rail check. Grass has no reaction of its own
	// here, but it does keep the leaves sound from being armed again.
	if ((below && ground) || inWater || onGrass || onLeaves || deadly)
	{
		if (inWater)
		{
			PlaySoundOnce("falling_into_water_wav");
			skater.LoadPlayerAutomat();
			// Set just for startRespawn, which cuts the fade to two thirds for a drowned skater:
			// 1500 ms becomes 1000. It is cleared afterwards so that RunRespawn can still run its
			// own drowning step. The animation also has to be set before that call, since its
			// total time gives the fade its length.
			skater.m_isDrowned = true;
			skater.SetAnim(m_currentAreaId == 0 ? "ollie_jump_landing_in_water" : "fall_in_water", false, 200, 1.0f);
			skater.PlayCurAnimFromStart();
			// The constant is a percentage: 50 gives half speed, until FadeOut restores 1.
			Application::GetInstance().SetSlowMotion(PlayerConstantValue("bailSpeedFactor") * 0.01f);
			startRespawn();
			skater.m_isDrowned = false;
			skater.BailTrick();
			return;
		}
		if (deadly)
			BailOnDeadlyGround();
		// The flag limits the sound to one per landing; the last branch of this method arms it
		// again once the skater is on other ground or in the air.
		if (onLeaves && !m_isLeavesSound)
		{
			PlaySoundOnce("impact_jump_leaves_wav");
			m_isLeavesSound = true;
		}
		return;
	}
	if (below)
		return;
	// If any of these conditions fails, the branch below runs instead, even on a rail.
	if (onRail && !skater.IsHoldingB() && skater.m_splineImmunity <= 0 && !skater.m_isOnGrind && !skater.m_isOnSpline)
		skater.ManageRailLanding(m_dynamicsWorld);
	else
		m_isLeavesSound = false;
}

// FLT_MAX in m_lowestSolidZ stands for a level without solids. The check runs from
// UpdateGroundReactions, which rests during a respawn, so one fall starts one respawn.
bool WorldManager::HasFallenBelowTheLevel() const
{
	// A level without solids has nothing to put the skater back on.
	return m_skater && m_lowestSolidZ < FLT_MAX && m_skater->GetWorldPosition().Z < m_lowestSolidZ;
}

// Shared by deadly ground and a fall below the level. The skater must exist; both callers have
// made sure of that.
void WorldManager::BailOnDeadlyGround()
{
	IWorldSkater& skater = *m_skater;
	Application::GetInstance().SetSlowMotion(PlayerConstantValue("bailSpeedFactor") * 0.01f);
	startRespawn();
	skater.SetAnim("fall_grind_sidewalk_front_01", false, 200, 1.0f);
	skater.PlayCurAnimFromStart();
	skater.UnloadCurrentAutomat();
	skater.BailTrick();
}

// Runs after the physics steps, so the shadow matches this frame's position. The height is taken
// off the body's origin: an origin at Z 150 with no offset and a height of 120 puts the shadow at
// 30.
void WorldManager::PlaceShadow()
{
	if (!m_skater || !m_shadow || !m_shadow->GetSceneNode() || !m_ghostObject)
		return;
	const btVector3 origin = m_ghostObject->getWorldTransform().getOrigin();
	const vector3df offset = m_skater->GetShadowPosition();
	ISceneNode* node = m_shadow->GetSceneNode();
	node->setPosition(vector3df(origin.x() + offset.X, origin.y() + offset.Y, origin.z() + offset.Z - m_skater->m_currentHeight));
	node->setRotation(m_skater->GetShadowOrientation());
}

void WorldManager::PlaceGuideArrow(bool playback)
{
	ISceneNode* arrow = m_arrow ? m_arrow->GetSceneNode() : nullptr;
	if (!arrow)
		return;
	const bool shown = m_skater && m_skater->m_challengeId >= 0 &&
		m_skater->GetCurrentChallengeType() == FLYING_BULLET_CHALLENGE && !playback;
	m_arrow->setVisible(shown);
	ISceneNode* camera = m_chaseCamera ? m_chaseCamera->GetCameraNode() : nullptr;
	if (!shown || !camera)
	{
		// Besides being hidden, the arrow is parked far above the level. This also covers a shown
		// arrow that has no chase camera to be placed by.
		arrow->setPosition(vector3df(0, 0, 10000));
		return;
	}
	vector3df up = m_chaseCamera->m_cameraUp;
	if (up.getLength() > 0)
		up.normalize();
	vector3df view = m_chaseCamera->GetCameraNode()->getTarget() - camera->getPosition();
	if (view.getLength() > 0)
		view.normalize();
	// The distance in front of the camera grows with the focal value: 10 gives 43 units. The 0.1
	// added to the view's Z then lifts the arrow by another 4.3, on top of the 40 along the
	// camera's up direction.
	const float reach = 4.3f * m_chaseCamera->m_focal;
	// Position and turn go to the same node: a turned parent would otherwise swing the arrow's place
	// round the level's origin.
	arrow->setPosition(camera->getPosition() + up * 40 + vector3df(view.X, view.Y, view.Z + 0.1f) * reach);
	arrow->setRotation(m_skater->GetArrowOrientation());
}
