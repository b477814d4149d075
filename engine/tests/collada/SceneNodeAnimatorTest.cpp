// The animator of a scene file: binding its tracks to a scene, sampling them by its timeline, and the events
// its time passes.
#include "../LogCapture.h"
#include "AnimationTestSupport.h"
#include "collada/CSceneNodeAnimator.h"

namespace zaz
{
namespace test
{
namespace
{
using collada::CAnimationTrack;
using collada::CSceneNodeAnimator;
using collada::SChannel;

// Stored animations are loaded from a file, bound to a small test scene and sampled, and the
// resulting positions, weights, colours and events are compared with values worked out by hand.
// build() must run first, as it creates the animator, its tracks and the scene; Root->addAnimator
// then binds the tracks to their targets, and OnAnimate drives them. The event tests skip the
// binding and call updateTime on the animator directly, collecting what fires in an SEventLog. In
// both ways the first time given only sets the reference, and movement begins with the second.
struct SEventLog
{
	// Text of each event with the milliseconds between its own time and the time reached.
	std::vector<std::pair<std::string, s32>> events;
};

// data is the pointer registered with the callback, here the fixture's Log, so the cast must match
// that type.
void recordEvent(collada::STriggeredEvent& event, void* data)
{
	static_cast<SEventLog*>(data)->events.emplace_back(event.event, event.elapsed);
}

class SceneNodeAnimatorTest : public AnimationFileTest
{
protected:
	// Both pointers stay null until build() runs. Box is not dropped here, since build() already
	// gave up that reference and Root keeps the node alive.
	~SceneNodeAnimatorTest() override
	{
		if (Animator)
			Animator->drop();
		if (Root)
			Root->drop();
	}

	//! Loads scene and makes its animator with a track per animation, over a root with one node "box".
	void build(const bdae::Scene& scene)
	{
		load(scene);
		Animator = new CSceneNodeAnimator(Database, *Database.getAnimationClipLibrary());
		for (collada::SAnimation& stored : Database.getRoot()->libraryAnimations.animations)
			if (CAnimationTrack* track = CAnimationTrack::create(stored))
			{
				// The animator holds its own reference to the track, so the one from create() is
				// given up right after. Animations for which create() returns null get no track.
				Animator->addAnimationTrack(track);
				track->drop();
			}
		Root = new AnimatedRoot;
		// Root, as the parent, keeps the node alive after the drop below, so Box stays usable as
		// long as Root exists.
		Box = new AnimatedNode(Root, "box");
		Box->drop();
		// These keys match the target names in movingScene(), and they are in place before a test
		// calls addAnimator.
		Root->MorphWeights["face-morph"] = {0.f, 0.f};
		Root->Lights["lamp"] = video::SColorf(0, 0, 0, 1);
		// Cleared so that a change flag found later must come from the animator.
		Root->Materials["plain-effect"].Flags = 0;
	}

	CSceneNodeAnimator* Animator = nullptr;
	AnimatedRoot* Root = nullptr;
	AnimatedNode* Box = nullptr;
};

// Five tracks with keys at 0 and 1000 ms. Their order matters: tests address m_Bindings by it,
// with 0 for the node position, 1 for the morph weight and 4 for the track whose target does not
// exist.
bdae::Scene movingScene()
{
	bdae::Scene scene;
	scene.animations = {
	    bdae::Animation::keyed("walk", "box", SChannel::CT_POSITION, {0, 1000}, {0, 0, 0, 10, 0, -4}),
	    bdae::Animation::keyed("smile", "face-morph", SChannel::CT_MORPHING_WEIGHT, {0, 1000}, {0, 1}, 1),
	    keyedSource("dawn", "lamp", SChannel::CT_LIGHT_COLOR, {0, 1000}, bdae::Source::ofBytes({0, 0, 0, 255, 51, 0})),
	    keyedSource("paint", "plain-effect", SChannel::CT_EFFECT_DIFFUSE, {0, 1000},
	                bdae::Source::ofBytes({0, 0, 0, 255, 200, 100, 50, 255})),
	    bdae::Animation::keyed("ghost", "nobody", SChannel::CT_POSITION, {0, 1000}, {1, 1, 1, 2, 2, 2}),
	};
	return scene;
}

TEST_F(SceneNodeAnimatorTest, AnimatorMovesANodeAMorphWeightALightAndAMaterial)
{
	build(movingScene());
	Root->addAnimator(Animator);
	Root->OnAnimate(0);    // the timeline's first update only records the time
	Root->OnAnimate(500);  // halfway through the range [0, 1000] of the keys
	// Half of the way from (0, 0, 0) to (10, 0, -4).
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(5, 0, -2)));
	EXPECT_TRUE(Box->isAnimated(scene::ESNAF_POSITION));
	// The track was stored for weight 1, so weight 0 must keep its value.
	EXPECT_FLOAT_EQ(Root->MorphWeights["face-morph"][1], 0.5f);
	EXPECT_FLOAT_EQ(Root->MorphWeights["face-morph"][0], 0.f);
	const video::SColorf& lamp = Root->Lights["lamp"];
	// Light bytes are blended as floats: 255 / 2 / 255 = 0.5 and 51 / 2 / 255 = 0.1. Rounding to
	// bytes first would give 127 / 255 = 0.498 and miss the tolerance.
	EXPECT_NEAR(lamp.R, 0.5f, 1e-6f);
	EXPECT_NEAR(lamp.G, 0.1f, 1e-6f);
	EXPECT_EQ(lamp.A, 1.f);
	const video::SMaterial& paint = Root->Materials["plain-effect"];
	EXPECT_EQ(paint.DiffuseColor.toA8R8G8B8(), 0xff643219u); // (100, 50, 25, 255)
	EXPECT_NE(paint.Flags & video::SMaterial::ECM_DIFFUSE_CHANGED, 0u);
	// A track without a target still counts and keeps its slot, which holds null.
	EXPECT_EQ(Animator->getTargetCount(), 5);
	EXPECT_EQ(Animator->m_Bindings[4].target, nullptr); // no node "nobody"
}

TEST_F(SceneNodeAnimatorTest, KeyRangeSpansEveryTrackAndAClipLibraryWins)
{
	bdae::Scene scene;
	scene.animations = {bdae::Animation::keyed("a", "box", SChannel::CT_POSITION_X, {0, 1000}, {0, 1}),
	                    bdae::Animation::keyed("b", "box", SChannel::CT_POSITION_Y, {200, 1500}, {0, 1})};
	build(scene);
	EXPECT_EQ(Animator->m_FirstKeyMs, 0);
	EXPECT_EQ(Animator->m_LastKeyMs, 1500);
	// This is the span of track "b", 1500 - 200, not the 1500 ms that both tracks cover together.
	EXPECT_EQ(Animator->m_Length, 1300);
	EXPECT_EQ(Animator->getTimelineCtrl()->m_EndMs, 1500);

	scene.clips = {{"jump", 400, 900}};
	load(scene, "clips.bdae");
	// With a clip in the library, the timeline starts at the clip's start and ends at its end
	// instead of using a key range.
	CSceneNodeAnimator clipped(Database, *Database.getAnimationClipLibrary());
	EXPECT_EQ(clipped.getTimelineCtrl()->m_CtrlTime, 400);
	EXPECT_EQ(clipped.getTimelineCtrl()->m_EndMs, 900);
}

TEST_F(SceneNodeAnimatorTest, BindingTheBoundNodeAgainDoesNotRebindAndUnbindingClearsTargets)
{
	build(movingScene());
	Root->addAnimator(Animator);
	ASSERT_NE(Animator->m_Bindings[0].target, nullptr);
	// Clearing the target by hand makes a rebind visible: onBind with the node already bound
	// leaves it null, while forceBind looks the targets up again.
	Animator->setTarget("box", nullptr);
	Animator->onBind(Root);
	EXPECT_EQ(Animator->m_Bindings[0].target, nullptr);
	Animator->forceBind();
	EXPECT_EQ(Animator->m_Bindings[0].target, Box->getAnimatedPosition());
	// Unbinding one node clears the bindings that point into it; the morph weight does not belong
	// to Box and stays bound.
	Animator->onUnbind(Box);
	EXPECT_EQ(Animator->m_Bindings[0].target, nullptr);
	EXPECT_NE(Animator->m_Bindings[1].target, nullptr);
}

TEST_F(SceneNodeAnimatorTest, InterpolationModeOneHoldsEveryKey)
{
	build(movingScene());
	Animator->m_InterpolationMode = 1;
	Root->addAnimator(Animator);
	Root->OnAnimate(0);
	// One millisecond before the second key the values of the first still stand. Blending would
	// have put X at 9.99.
	Root->OnAnimate(999);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(0, 0, 0)));
	EXPECT_EQ(Root->MorphWeights["face-morph"][1], 0.f);
}

TEST_F(SceneNodeAnimatorTest, UnbindingAllReleasesTheNodesAndForgetsTheScene)
{
	build(movingScene());
	Root->addAnimator(Animator);
	ASSERT_EQ(Box->getBindedAnimators().getSize(), 1u);
	Animator->onUnbindAll();
	EXPECT_EQ(Box->getBindedAnimators().getSize(), 0u);
	EXPECT_EQ(Animator->m_BoundNode, nullptr);
	for (u32 i = 0; i < Animator->m_Bindings.size(); ++i)
		EXPECT_EQ(Animator->m_Bindings[i].target, nullptr) << i;
	// Root still has the animator in its list. Had a target survived or been bound again, Box
	// would now be at (5, 0, -2).
	Root->OnAnimate(0);
	Root->OnAnimate(500);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(0, 0, 0)));
}

class SceneNodeAnimatorEventsTest : public SceneNodeAnimatorTest
{
protected:
	// times[i] goes with the texts in texts[i].
	void buildWithEvents(std::vector<s32> times, std::vector<std::vector<std::string>> texts)
	{
		bdae::Scene scene;
		// The events need a timeline to run on, and the keys of this track give it the range 0 to
		// 1000.
		scene.animations = {bdae::Animation::keyed("walk", "box", SChannel::CT_POSITION_X, {0, 1000}, {0, 1})};
		scene.hasEventsTrack = true;
		scene.eventsTrack.times = std::move(times);
		scene.eventsTrack.events = std::move(texts);
		build(scene);
		Animator->setEventsCallback(recordEvent, &Log);
		// Built after setEventsCallback, because the callback and its data are passed on from the
		// animator here.
		collada::CEventsManager* events =
		    new collada::CEventsManager(Database.getRoot()->libraryAnimations.eventsTrack.get(),
		                                Animator->m_EventsCallback, Animator->m_pEventsCallbackData);
		Animator->setEventsManager(events);
		events->drop();
	}
	//! Places the timeline at fromMs and moves it by byMs.
	void move(s32 fromMs, s32 byMs)
	{
		// After a jump, the first update only records the real time, so the second one advances by
		// exactly byMs. The base of 10000 cancels out.
		Animator->getTimelineCtrl()->jumpTo(fromMs);
		Animator->updateTime(10000);
		Animator->updateTime(10000 + byMs);
	}

	SEventLog Log;
	typedef std::vector<std::pair<std::string, s32>> Events;
};

TEST_F(SceneNodeAnimatorEventsTest, EventsFireWithTheTimeElapsedSinceThemAndAgainFromTheirOwnTime)
{
	buildWithEvents({100, 200, 300}, {{"a"}, {"b"}, {"c"}});
	// From 150 to 250 only the event at 200 is passed, 250 - 200 = 50 ms ago.
	move(150, 100);
	EXPECT_EQ(Log.events, (Events{{"b", 50}}));
	Animator->updateTime(10250); // 250 to 400
	EXPECT_EQ(Log.events, (Events{{"b", 50}, {"c", 100}}));
	// A move ending on an event delivers it, and the next move, starting there, delivers it again.
	Log.events.clear();
	move(150, 50);
	Animator->updateTime(10110); // 200 to 260
	EXPECT_EQ(Log.events, (Events{{"b", 0}, {"b", 60}}));
}

TEST_F(SceneNodeAnimatorEventsTest, WrapDeliversTheClipEndThenTheClipStart)
{
	buildWithEvents({0, 50, 950}, {{"start"}, {"early"}, {"late"}});
	Animator->getTimelineCtrl()->setLoop(true);
	move(900, 200); // 900 to 1100, wrapped to 100
	EXPECT_EQ(Animator->getTimelineCtrl()->m_CtrlTime, 100);
	// The stretch before the wrap comes first, measured as if time ran on: 1100 - 950 = 150. The
	// stretch after it follows, from 0 to 100, giving 100 for "start" and 50 for "early".
	EXPECT_EQ(Log.events, (Events{{"late", 150}, {"start", 100}, {"early", 50}}));
	// A wrap landing on the clip start delivers its events, and the move on from there again.
	Log.events.clear();
	move(900, 100); // 900 to 1000, wrapped to 0
	Animator->updateTime(10110); // 0 to 10
	EXPECT_EQ(Log.events, (Events{{"late", 50}, {"start", 0}, {"start", 10}}));
}

TEST_F(SceneNodeAnimatorEventsTest, TextsOfOneTimeComeInStoredOrderAndTheDefaultCallbackLogsThem)
{
	buildWithEvents({100}, {{"land", "cheer"}});
	move(50, 100);
	EXPECT_EQ(Log.events, (Events{{"land", 50}, {"cheer", 50}}));

	LogCapture capture;
	// Replaced on the manager itself, which received its callback when it was built.
	Animator->getEventsManager()->m_EventsCallback = collada::FxEchoNotHandledEvents;
	move(50, 100);
	// Each of the two events logs the warning and then its text.
	ASSERT_EQ(capture.Lines.size(), 4u);
	EXPECT_EQ(capture.Lines[0], "Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback");
	EXPECT_EQ(capture.Lines[1], "land");
	EXPECT_EQ(capture.Lines[3], "cheer");
}
} // namespace
} // namespace test
} // namespace zaz
