// Placed and animated level objects on real scene files: pose, rotation, clips, cross-fades, the static
// overlay and the replay record.
#include "LevelObjectScenes.h"

#include "io/BufferStream.h"
#include "world/AnimatedWorldObject.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "CEmptySceneNode.h"
#include "ITimelineController.h"
#include "collada/CSceneNodeAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using zaz::core::quaternion;
using zaz::core::vector3df;

namespace
{
// Fixture for placed and animated level objects. Every test gets its own folder with a freshly
// written model and animation file, then drives objects through Load, SetAnim and Update and reads
// back their weights, timelines and scene nodes. The clips c0 to c5 lie back to back on one
// timeline, 100 ms each, so clip n starts at n x 100; the absolute times in the tests rest on
// that.
class LevelObjects : public testing::Test
{
protected:
	LevelObjects()
	{
		// Members are constructed before this body runs, so Folder already exists here. The tests
		// open both files by bare name.
		zaz::test::saveBytes(Folder / "model.bdae", levelscenes::bdae::writeBdae(levelscenes::model()));
		zaz::test::saveBytes(Folder / "anim.bdae", levelscenes::bdae::writeBdae(levelscenes::animation()));
	}

	// Compares component by component, so q and -q count as different although they are the same
	// rotation. An expected value must therefore have the sign the code produces.
	static bool same(const quaternion& a, const quaternion& b)
	{
		return std::fabs(a.X - b.X) < 1e-5f && std::fabs(a.Y - b.Y) < 1e-5f && std::fabs(a.Z - b.Z) < 1e-5f &&
		       std::fabs(a.W - b.W) < 1e-5f;
	}

	//! Weights of the current, fading and overlay sets.
	static std::array<float, 3> weights(const AnimatedWorldObject& o)
	{
		return {o.GetWeight(0), o.GetWeight(1), o.GetWeight(2)};
	}

	// Declared before Device, so it is destroyed after it.
	zaz::test::WorkingFolder Folder;
	zaz::test::ColladaTestDevice Device;
};

// Runs f with both output streams captured and returns the error stream's text followed by the
// standard output's, so the order between the two streams is lost. Calls must not be nested, since
// googletest allows one capture per stream at a time. A failed expectation inside f still fails
// the test.
std::string logOf(const std::function<void()>& f)
{
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	f();
	return testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
}
} // namespace

TEST_F(LevelObjects, PoseReachesTheSceneNodeAndDestructionDetachesIt)
{
	// Lives outside the inner block so that its child list can still be read after the object is
	// destroyed.
	zaz::scene::CEmptySceneNode parent(-1);
	{
		LevelObject object(4);
		ASSERT_NE(object.Load("model.bdae"), nullptr);
		parent.addChild(object.GetSceneNode());
		object.SetPosition(vector3df(10, -20, 30));
		object.SetRotation(vector3df(0, 90, 0));
		// A quarter turn about Y: (0, sin 45, 0, cos 45).
		const quaternion quarterY(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
		EXPECT_TRUE(same(object.m_rotation, quarterY));
		EXPECT_TRUE(same(object.GetSceneNode()->getRotation(), quarterY));
		// The parent stays at the origin, so the absolute position equals the one set. Nothing
		// animates the graph in between, so it has to be current already.
		EXPECT_TRUE(object.GetSceneNode()->getAbsolutePosition().equals(vector3df(10, -20, 30)));
		EXPECT_TRUE(object.IsVisible());
		EXPECT_EQ(object.GetType(), 4);
		EXPECT_EQ(parent.getChildren().getSize(), 1u);
	}
	EXPECT_EQ(parent.getChildren().getSize(), 0u) << "the object's subtree leaves the graph with it";

	// Without a scene node the setters must still store the transform and not touch a node.
	LevelObject never(0);
	EXPECT_EQ(never.GetSceneNode(), nullptr);
	EXPECT_FALSE(never.IsVisible());
	never.SetPosition(vector3df(1, 2, 3)); // no scene: only the transform
	EXPECT_EQ(never.GetPosition(), vector3df(1, 2, 3));
	LevelObject missing(0);
	logOf([&] { EXPECT_EQ(missing.Load("nothing.bdae"), nullptr); });
}

TEST_F(LevelObjects, BasicRecordGivesIdentityScaleAndTheSameOrientationForDoubleHalfTurns)
{
	Structs::GameObjectBasic record;
	// Both names are longer than their fields: 40 characters keep 31, and the mesh name's 75 keep
	// 63, which also loses its extension.
	record.name = std::string(40, 'n');
	record.mesh = std::string(70, 'm') + ".bdae";
	record.flags = 0x21;
	record.position = {1, -2, 3};
	record.rotation = {180, -180, 30};
	// Scaling is in percent: 100, 50 and 250 become 1, 0.5 and 2.5.
	record.scaling = {100, 50, 250};
	LevelObject object(0);
	const std::string log = logOf([&] { object.Load(record); });
	EXPECT_EQ(std::string(object.GetName()), std::string(31, 'n')) << "cut to the 32-byte field";
	EXPECT_EQ(std::strlen(object.getBDAE()), 63u);
	EXPECT_NE(log.find("cut"), std::string::npos);
	EXPECT_EQ(object.GetFlags(), 0x21);
	EXPECT_EQ(object.GetInitialFlags(), 0x21);
	EXPECT_EQ(object.GetPosition(), vector3df(1, -2, 3));
	EXPECT_TRUE(object.GetScale().equals(vector3df(1.0f, 0.5f, 2.5f)));
	// (180, -180, 30) is the orientation (0, 0, 210): a turn of 210 degrees about Z.
	const float half = 105.0f * 3.14159265f / 180.0f;
	// Half turns about X and Y together make a half turn about Z, and 180 + 30 = 210. Half of that
	// is 105 degrees, whose cosine is negative, so W must come out negative for same() to accept
	// it.
	EXPECT_TRUE(same(object.m_rotation, quaternion(0.0f, 0.0f, std::sin(half), std::cos(half))))
		<< object.m_rotation.X << " " << object.m_rotation.Y << " " << object.m_rotation.Z << " " << object.m_rotation.W;
}

TEST_F(LevelObjects, SimpleObjectPlaysAClipOnceThenStops)
{
	SimpleAnimatedWorldObject none(0);
	none.SetAnim("c1", true, 1.0f);
	EXPECT_EQ(none.m_curAnim, -1) << "nothing without an animator";
	EXPECT_FALSE(none.m_isAnimPlaying);

	SimpleAnimatedWorldObject object(0);
	ASSERT_TRUE(object.Load("model.bdae", "anim.bdae"));
	EXPECT_STREQ(object.GetCurrentAnimName(), "");
	object.SetAnim("c2", false, 1.0f);
	EXPECT_EQ(object.m_curAnim, 2);
	EXPECT_TRUE(object.m_isAnimPlaying);
	EXPECT_STREQ(object.GetCurrentAnimName(), "c2");
	EXPECT_FLOAT_EQ(object.GetAnimTotalTime(), 100.0f);
	EXPECT_FALSE(object.IsLooping());
	EXPECT_EQ(object.FindSceneNode("LID"), object.GetSceneNode()->getSceneNodeFromUID("lid")) << "found without case";
	EXPECT_EQ(object.FindSceneNode("nothing"), nullptr);

	// The first call gives the clip its starting time, so 1050 reads as 50 ms into the clip and
	// 1200 lies past its 100 ms.
	zaz::scene::ISceneNode* root = object.GetSceneNode();
	root->OnAnimate(1000);
	root->OnAnimate(1050);
	EXPECT_FLOAT_EQ(object.GetAnimCurrentTime(), 50.0f);
	EXPECT_TRUE(object.m_isAnimPlaying);
	root->OnAnimate(1200);
	EXPECT_FALSE(object.m_isAnimPlaying) << "a clip that does not loop ends the play";
	EXPECT_EQ(object.m_curAnim, -1);

	object.SetAnim("c4", true, 2.0f);
	// The name matches the running clip, so the loop flag and the speed of this call are both
	// dropped: looping stays on and the scale stays 2.
	object.SetAnim("c4", false, 0.5f);
	EXPECT_TRUE(object.IsLooping()) << "the running clip is not set again";
	EXPECT_FLOAT_EQ(object.GetTimeline(object.m_pAnimator)->getScale(), 2.0f);
}

TEST_F(LevelObjects, MissingFilesLeaveObjectsWithoutModelOrAnimation)
{
	// The capture only keeps the expected load errors out of the test output. Calls without an
	// expectation pass if they return without touching the absent model or animators.
	logOf([] {
		AnimatedWorldObject noAnimation(0);
		noAnimation.Load("model.bdae", "missing.bdae");
		noAnimation.SetAnim("c1", true, 100, 1.0f);
		noAnimation.Update(16);
		AnimatedWorldObject noModel(0);
		EXPECT_FALSE(noModel.Load("missing.bdae", "anim.bdae"));
		noModel.SetAnim("c1", true, 100, 1.0f);
		noModel.SetStaticAnim("c2");
		noModel.StopStaticAnim();
		noModel.Update(16);
		EXPECT_STREQ(noModel.GetCurrentAnimName(), "");
		SimpleAnimatedWorldObject simple(0);
		EXPECT_FALSE(simple.Load("model.bdae", "missing.bdae"));
		simple.SetAnim("c1", true, 1.0f);
		EXPECT_EQ(simple.m_curAnim, -1);
		SimpleAnimatedWorldObject simpleWithoutModel(0);
		EXPECT_FALSE(simpleWithoutModel.Load("missing.bdae", "anim.bdae"));
		simpleWithoutModel.SetAnim("c1", true, 1.0f);
		EXPECT_EQ(simpleWithoutModel.m_curAnim, -1);
	});
}

TEST_F(LevelObjects, CrossFadeHoldsTheOldClipAndShiftsTheWeights)
{
	AnimatedWorldObject object(0);
	ASSERT_TRUE(object.Load("model.bdae", "anim.bdae"));
	EXPECT_STREQ(object.GetCurrentAnimName(), "");
	EXPECT_EQ(weights(object), (std::array<float, 3>{1, 0, 0}));

	object.SetAnim("c3", true, 0, 1.0f);
	// Set 0 holds the current clip, set 1 the one fading out and set 2 the overlay. The pointer
	// stays in use after the next SetAnim, when this same timeline plays clip 5.
	zaz::scene::ITimelineController* current = AnimatedWorldObject::GetTimeline(object.m_pAnimatorSet[0]);
	current->jumpTo(340); // 40 ms into clip 3
	object.SetAnim("c5", true, 200, 1.0f);
	EXPECT_STREQ(object.GetCurrentAnimName(), "c5");
	zaz::scene::ITimelineController* fading = AnimatedWorldObject::GetTimeline(object.m_pAnimatorSet[1]);
	// Each Update(50) is a quarter of the 200 ms blend, so 0.25 moves from the old clip to the new
	// one per step.
	const float expected[][2] = {{0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}};
	for (const auto& step : expected)
	{
		fading->jumpTo(399); // the fading clip is put back at its frame every step
		object.Update(50);
		EXPECT_FLOAT_EQ(object.GetWeight(0), step[0]);
		EXPECT_FLOAT_EQ(object.GetWeight(1), step[1]);
		EXPECT_FLOAT_EQ(object.GetWeight(2), 0.0f);
		// Once the old clip's weight is 0 its frame no longer matters, so the last step leaves it
		// unchecked.
		if (step[1] > 0)
		{
			EXPECT_EQ(fading->m_CtrlTime, 340);
		}
	}
	EXPECT_EQ(fading->getCurrentClipIndex(), 3);

	// The running clip asked for again: it is not restarted, nothing blends, its speed stays.
	current->jumpTo(current->m_StartMs + 20);
	// Kept for comparison: a restarted blend would write a new time into this entry.
	const float blendLeft = object.m_blendTime[1];
	object.SetAnim("c5", false, 200, 2.0f);
	EXPECT_EQ(current->m_CtrlTime, current->m_StartMs + 20);
	EXPECT_FLOAT_EQ(current->getScale(), 1.0f);
	EXPECT_EQ(weights(object), (std::array<float, 3>{1, 0, 0}));
	EXPECT_EQ(object.m_blendTime[1], blendLeft) << "no blend started";

	AnimatedWorldObject fromZero(0);
	ASSERT_TRUE(fromZero.Load("model.bdae", "anim.bdae"));
	fromZero.SetAnim("c0", true, 0, 1.0f);
	// The same request gave clip 3 a fade of 0.25 to 0.75 after 50 ms; from clip 0 the new clip
	// has the full weight at once.
	fromZero.SetAnim("c5", true, 200, 1.0f);
	fromZero.Update(50);
	EXPECT_EQ(weights(fromZero), (std::array<float, 3>{1, 0, 0})) << "clip 0 is never faded out";
}

TEST_F(LevelObjects, StaticOverlayTakesHalfTheWeightUntilStopped)
{
	AnimatedWorldObject object(0);
	ASSERT_TRUE(object.Load("model.bdae", "anim.bdae"));
	object.SetAnim("c1", true, 0, 1.5f);
	object.SetStaticAnim("c4");
	EXPECT_EQ(weights(object), (std::array<float, 3>{1, 0, 0})) << "no weight is written by the call";
	zaz::scene::ITimelineController* overlay = AnimatedWorldObject::GetTimeline(object.m_pAnimatorSet[2]);
	EXPECT_EQ(overlay->getCurrentClipIndex(), 4);
	EXPECT_FLOAT_EQ(overlay->getScale(), 1.5f) << "the overlay plays at the current clip's speed";
	// The overlay's share w is taken from the current clip, which gets 1 - w. Before any
	// SetStaticAnimWeight call w is 0.5; with 0.25 the current clip keeps 0.75.
	object.Update(16);
	EXPECT_EQ(weights(object), (std::array<float, 3>{0.5f, 0, 0.5f}));
	object.SetStaticAnimWeight(0.25f);
	object.Update(16);
	EXPECT_EQ(weights(object), (std::array<float, 3>{0.75f, 0, 0.25f}));
	// Only the overlay's own weight drops here; the current clip gets its full weight back at the
	// next Update.
	object.StopStaticAnim();
	EXPECT_FLOAT_EQ(object.GetWeight(2), 0.0f) << "at once";
	EXPECT_EQ(overlay->m_CtrlTime, 500) << "the overlay jumps to its clip's end";
	object.Update(16);
	EXPECT_EQ(weights(object), (std::array<float, 3>{1, 0, 0}));
}

TEST_F(LevelObjects, TheBlendingKindMirrorsItsModelAlongX)
{
	AnimatedWorldObject object(0);
	ASSERT_TRUE(object.Load("model.bdae", "anim.bdae"));
	zaz::scene::ISceneNode* root = object.GetSceneNode();
	root->setScale(zaz::core::vector3df(2, 3, 4));
	// True comes twice to show that the flag sets the sign of X and does not toggle it: 2 becomes
	// -2, stays -2, then returns to 2.
	for (bool flip : {true, true, false})
	{
		AnimatedWorldObject::SetFlipX(root, flip);
		EXPECT_EQ(root->getScale(), zaz::core::vector3df(flip ? -2.0f : 2.0f, 3, 4)) << "mirrored: " << flip;
	}
}

TEST_F(LevelObjects, ReplayRecordRoundTripsAndDamagedTriplesAreIgnored)
{
	AnimatedWorldObject recorded(0);
	ASSERT_TRUE(recorded.Load("model.bdae", "anim.bdae"));
	recorded.SetAnim("c2", true, 0, 1.0f);
	recorded.SetAnim("c4", true, 100, 1.0f);
	// 25 ms of a 100 ms blend leave both clips with a weight, so the record has two sets worth
	// comparing.
	recorded.Update(25);
	// Three sets of 12 bytes: clip number, time and weight, four bytes each.
	EXPECT_EQ(recorded.CalculateReplaySize(), 36);
	unsigned char frame[36];
	BufferStream out(Stream::MODE_WRITE, sizeof(frame), frame);
	recorded.UpdateRecordReplay(out);
	EXPECT_EQ(out.Tell(), 36);

	AnimatedWorldObject played(0);
	ASSERT_TRUE(played.Load("model.bdae", "anim.bdae"));
	BufferStream in(Stream::MODE_READ, sizeof(frame), frame);
	played.UpdatePlaybackReplay(in);
	// The current clip comes from set 0's triple; set 1 brings back the clip that was fading out.
	EXPECT_EQ(played.m_curAnim, 4);
	EXPECT_EQ(weights(played), weights(recorded));
	EXPECT_EQ(AnimatedWorldObject::GetTimeline(played.m_pAnimatorSet[1])->getCurrentClipIndex(), 2);
	EXPECT_EQ(AnimatedWorldObject::GetTimeline(played.m_pAnimatorSet[0])->m_CtrlTime,
		AnimatedWorldObject::GetTimeline(recorded.m_pAnimatorSet[0])->m_CtrlTime);

	// Has the layout of one set in the record; three of them fill the 36 bytes without padding, so
	// they can be copied in whole.
	struct Triple
	{
		zaz::s32 clip, time;
		float weight;
	};
	// Each refused row breaks one limit on clip number or weight. NaN needs its own row because it
	// compares false with every bound, so a test for "too small or too large" would let it pass.
	// The last row shows that 100000 itself is still accepted.
	const struct
	{
		Triple set0;
		bool applied;
	} cases[] = {
		{{1001, 10, 0.5f}, false},
		{{-1, 10, 0.5f}, false},
		{{6, 10, 0.5f}, false}, // the file has clips 0 to 5
		{{1, 10, 100000.5f}, false},
		{{1, 10, -10000.5f}, false},
		{{1, 10, NAN}, false},
		{{1, 120, 100000.0f}, true},
	};
	for (const auto& c : cases)
	{
		AnimatedWorldObject target(0);
		ASSERT_TRUE(target.Load("model.bdae", "anim.bdae"));
		// A known state to fall back on: a refused triple must leave clip 3 at weight 1.
		target.SetAnim("c3", true, 0, 1.0f);
		Triple triples[3] = {c.set0, {0, 0, 0.0f}, {0, 0, 0.0f}};
		unsigned char bytes[36];
		std::memcpy(bytes, triples, sizeof(bytes));
		BufferStream damaged(Stream::MODE_READ, sizeof(bytes), bytes);
		target.UpdatePlaybackReplay(damaged);
		EXPECT_EQ(target.m_curAnim, c.applied ? 1 : 3) << c.set0.clip << " " << c.set0.weight;
		EXPECT_EQ(target.GetWeight(0), c.applied ? c.set0.weight : 1.0f) << c.set0.clip << " " << c.set0.weight;
	}

	AnimatedWorldObject shortFrame(0);
	ASSERT_TRUE(shortFrame.Load("model.bdae", "anim.bdae"));
	// Only set 0's triple fits into 12 bytes. It is still applied, so clip 4 becomes current.
	BufferStream cut(Stream::MODE_READ, 12, frame);
	shortFrame.UpdatePlaybackReplay(cut); // the missing triples read as zeros
	EXPECT_EQ(shortFrame.m_curAnim, 4);
	EXPECT_EQ(shortFrame.GetWeight(1), 0.0f);
}
