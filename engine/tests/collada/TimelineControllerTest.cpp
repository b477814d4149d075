// The timeline of scene-file animators: clips and ranges, scale, wrapping and stopping with their callbacks.
#include "AnimationTestSupport.h"
#include "collada/CTimelineController.h"

namespace zaz
{
namespace test
{
namespace
{
using collada::CTimelineController;

void countCall(scene::ITimelineController*, void* data)
{
	++*static_cast<s32*>(data);
}

class TimelineControllerTest : public AnimationFileTest
{
protected:
	TimelineControllerTest()
	{
		bdae::Scene scene;
		scene.clips = {{"Idle", 1000, 2000}, {"loop", 0, 1000}, {"empty", 300, 300}};
		load(scene);
		Timeline->setClips(Database.getAnimationClipLibrary());
		Timeline->m_FxCallback = countCall;
		Timeline->m_pCallbackData = &Calls;
	}
	~TimelineControllerTest() override { Timeline->drop(); }

	CTimelineController* Timeline = new CTimelineController;
	s32 Calls = 0;
};

TEST_F(TimelineControllerTest, ClipStartsAtItsStartAndAdvancesByScaledRealTime)
{
	Timeline->setClip(0);
	Timeline->update(0);
	EXPECT_EQ(Timeline->m_CtrlTime, 1000); // the first update only records the time
	Timeline->update(500);
	EXPECT_EQ(Timeline->m_CtrlTime, 1500);
	Timeline->setScale(0.5f);
	Timeline->update(1000);
	EXPECT_EQ(Timeline->m_CtrlTime, 1750);
	EXPECT_EQ(Calls, 0);
}

TEST_F(TimelineControllerTest, LoopingClipWrapsAndCallsOnEveryWrap)
{
	Timeline->setClip(1);
	Timeline->setLoop(true);
	Timeline->jumpTo(750);
	Timeline->update(0);
	Timeline->update(500);
	EXPECT_EQ(Timeline->m_CtrlTime, 250);
	EXPECT_EQ(Calls, 1);
	Timeline->update(1400);
	EXPECT_EQ(Timeline->m_CtrlTime, 150);
	EXPECT_EQ(Calls, 2);
	// A clip of no length returns to its start on every update past its end.
	Timeline->setClip(2);
	Timeline->update(1500);
	Timeline->update(1600);
	EXPECT_EQ(Timeline->m_CtrlTime, 300);
	EXPECT_EQ(Calls, 4);
}

TEST_F(TimelineControllerTest, ClipThatDoesNotLoopStopsAtItsEndAndCallsOnce)
{
	Timeline->setClip(1);
	Timeline->jumpTo(750);
	Timeline->update(0);
	Timeline->update(500);
	EXPECT_EQ(Timeline->m_CtrlTime, 1000);
	EXPECT_EQ(Calls, 1);
	Timeline->update(1000);
	EXPECT_EQ(Timeline->m_CtrlTime, 1000);
	EXPECT_EQ(Calls, 1);
	Timeline->jumpTo(0);
	Timeline->update(2000);
	Timeline->update(3500);
	EXPECT_EQ(Calls, 2);
}

TEST_F(TimelineControllerTest, LandingExactlyOnTheEndNeitherWrapsNorCalls)
{
	Timeline->setClip(1);
	Timeline->setLoop(true);
	Timeline->jumpTo(400);
	Timeline->update(0);
	Timeline->update(600);
	EXPECT_EQ(Timeline->m_CtrlTime, 1000);
	EXPECT_EQ(Calls, 0);
}

TEST_F(TimelineControllerTest, JumpOnARunningTimelineWaitsOneUpdateBeforeAdvancing)
{
	Timeline->setClip(0);
	Timeline->update(0);
	Timeline->update(300);
	ASSERT_EQ(Timeline->m_CtrlTime, 1300);
	Timeline->jumpTo(1500);
	EXPECT_EQ(Timeline->m_CtrlTime, 1500);
	Timeline->update(5000); // the time passed since the jump is not played
	EXPECT_EQ(Timeline->m_CtrlTime, 1500);
	Timeline->update(5250);
	EXPECT_EQ(Timeline->m_CtrlTime, 1750);
	EXPECT_EQ(Calls, 0);
}

void jumpToTheMiddle(scene::ITimelineController* timeline, void* data)
{
	++*static_cast<s32*>(data);
	timeline->jumpTo(500);
}

TEST_F(TimelineControllerTest, TimeAfterAWrapIsTheOneTheCallbackLeaves)
{
	Timeline->m_FxCallback = jumpToTheMiddle;
	Timeline->setClip(1);
	Timeline->setLoop(true);
	Timeline->jumpTo(750);
	Timeline->update(0);
	Timeline->update(500); // wraps to 250, then the callback jumps
	EXPECT_EQ(Calls, 1);
	EXPECT_EQ(Timeline->m_CtrlTime, 500);
	Timeline->update(1000);
	EXPECT_EQ(Timeline->m_CtrlTime, 500) << "the callback's jump starts a fresh count";
	Timeline->update(1250);
	EXPECT_EQ(Timeline->m_CtrlTime, 750);
}

TEST_F(TimelineControllerTest, ClipsAreFoundByNameWhateverTheCase)
{
	EXPECT_EQ(Timeline->setClip("LOOP"), 1);
	EXPECT_EQ(Timeline->m_StartMs, 0);
	EXPECT_EQ(Timeline->m_EndMs, 1000);
	EXPECT_STREQ(Timeline->getClipName(0), "Idle");
	// Unknown names and indices change nothing.
	EXPECT_EQ(Timeline->setClip("run"), -1);
	EXPECT_EQ(Timeline->setClip(3), -1);
	EXPECT_EQ(Timeline->setClip(-1), -1);
	EXPECT_EQ(Timeline->getCurrentClipIndex(), 1);
	EXPECT_EQ(Timeline->getCurrentClipEnd(), 1000);
	// Indices outside the library read nothing past it: they answer the current range and no name.
	EXPECT_EQ(Timeline->getClipStart(3), 0);
	EXPECT_EQ(Timeline->getClipEnd(-1), 1000);
	EXPECT_STREQ(Timeline->getClipName(3), "");
}

TEST_F(TimelineControllerTest, RangeIsKeptByATimelineWithClipsAndUsedByOneWithout)
{
	Timeline->setClip(0);
	Timeline->update(0);
	Timeline->update(300);
	Timeline->setRange(0, 500);
	EXPECT_EQ(Timeline->m_StartMs, 1000);
	EXPECT_EQ(Timeline->m_EndMs, 2000);
	EXPECT_EQ(Timeline->m_CtrlTime, 1000);

	CTimelineController bare;
	EXPECT_EQ(bare.getClipCount(), 0);
	EXPECT_EQ(bare.getClipIndex("Idle"), -1);
	bare.setRange(200, 700);
	bare.update(0);
	bare.update(900);
	EXPECT_EQ(bare.m_CtrlTime, 700);
	EXPECT_EQ(bare.getCurrentClipEnd(), 700); // without clips the range stands for the clip
}
} // namespace
} // namespace test
} // namespace zaz
