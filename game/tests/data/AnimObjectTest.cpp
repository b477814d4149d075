// Sprite animation playback: time steps at the game loop's frame rate, looping, one-shot and backwards
// play, the end test, drawing the frame shown now, and the frame-time helpers.
#include "data/AnimObject.h"

#include "data/SpriteTestSupport.h"
#include "fixtures/ConstantTableWriter.h"

#include <memory>

namespace
{
//! Animations "forty" (4 frames of 10 ticks), "ten" (3 and 7 ticks), "one" (1 tick), "none" (empty).
std::vector<uint8_t> timingSprite()
{
	fixtures::SpriteWriter w;
	w.addModule({0, 0, 0, 0, 1, 1});
	// The animations all show this one frame, because only their tick counts matter.
	fixtures::SpriteWriter::Frame frame;
	frame.fmodules = {{0, 0, 0, 0, 0}};
	w.addFrame(frame);
	fixtures::SpriteWriter::Anim forty, ten, one, none;
	forty.frames = {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}};
	ten.frames = {{0, 3, 0, 0, 0}, {0, 7, 0, 0, 0}};
	one.frames = {{0, 1, 0, 0, 0}};
	// SetAnim takes an index, so this order must match the Anims enum below.
	for (auto* anim : {&forty, &ten, &one, &none})
		w.addAnim(*anim);
	return w.bytes();
}

enum Anims
{
	FORTY,
	TEN,
	ONE,
	NONE
};

class AnimPlayback : public SpriteFolder
{
protected:
	//! The constant tables with the game loop at `framesPerSecond`, or without the key for 0.
	std::unique_ptr<PyDataConstants> constantsAt(int framesPerSecond)
	{
		// Each call overwrites the same file before building an object from it. The object has to
		// keep the rate it was built with, since a test holds the ones for 30 and 60 side by side.
		fixtures::ConstantTableWriter table;
		if (framesPerSecond)
			table.group("GameLoop", {{"FramePerSecond", framesPerSecond}});
		app.write("system_pycst.bin", table.bytes());
		return std::make_unique<PyDataConstants>(files, reloader);
	}

	DataReloaderManager reloader{files};
	// Members are built in declaration order, so the bytes must stay above the sprite that is made
	// from them.
	std::vector<uint8_t> bytes = timingSprite();
	ASprite sprite{bytes.data(), static_cast<zaz::u32>(bytes.size())};
};
} // namespace

TEST_F(AnimPlayback, UpdatesAdvanceTheTimeByTheGameLoopRate)
{
	std::unique_ptr<PyDataConstants> at30 = constantsAt(30), at60 = constantsAt(60);
	testing::internal::CaptureStderr();
	std::unique_ptr<PyDataConstants> missing = constantsAt(0);
	testing::internal::GetCapturedStderr();
	// Each update adds speed * 30 / frame rate. At 60 that is 0.5, so 100 updates give 50, which
	// wraps in 40 ticks to 10. Backwards from 0, -2.5 wraps to 40 - 2.5 = 37.5. One-shot play
	// clamps instead, to 9 as the last of 10 ticks or to 0.
	const struct
	{
		const char* what;
		const PyDataConstants& constants;
		int anim;
		bool loop;
		float speed, start;
		int updates;
		float time;
	} cases[] = {
		{"looping, 100 steps of 1", *at30, FORTY, true, 1, 0, 100, 20},
		{"60 frames per second halve the step", *at60, FORTY, true, 1, 0, 100, 10},
		{"no frame rate counts as 30", *missing, FORTY, true, 1, 0, 100, 20},
		{"one-shot stops on its last tick", *at30, TEN, false, 1, 0, 20, 9},
		{"backwards wraps to the end", *at30, TEN, true, -1, 0, 1, 9},
		{"backwards wraps by a fraction", *at30, FORTY, true, -2.5f, 0, 1, 37.5f},
		{"one-shot backwards stops on tick 0", *at30, TEN, false, -1, 2, 3, 0},
		{"an empty animation stays at 0", *at30, NONE, true, 1, 0, 5, 0},
	};
	for (const auto& c : cases)
	{
		AnimObject anim(c.constants);
		anim.m_sprite = &sprite;
		anim.SetAnim(c.anim, c.loop);
		anim.m_speed = c.speed;
		anim.m_frame = c.start;
		// The argument is 0 and the time still moves, so the step is not taken from it.
		for (int i = 0; i < c.updates; ++i)
			anim.Update(0);
		EXPECT_FLOAT_EQ(anim.m_frame, c.time) << c.what;
	}
}

TEST_F(AnimPlayback, TheAnimationIsOverWhenTheNextStepReachesItsEnd)
{
	std::unique_ptr<PyDataConstants> at30 = constantsAt(30);
	// The end test looks one step ahead: in 10 ticks, 8 + 1 is still inside and 9 + 1 reaches the
	// end, while backwards 1 - 1 reaches tick 0. Speed 0 does not get there, and an animation of
	// one tick or none is not over even when the step passes its length.
	const struct
	{
		int anim;
		float speed, time;
		bool over;
	} cases[] = {
		{TEN, 1, 8, false}, {TEN, 1, 9, true},  {TEN, -1, 2, false}, {TEN, -1, 1, true},
		{TEN, 0, 9, false}, {ONE, 1, 0, false}, {ONE, 5, 0, false},  {NONE, 1, 0, false},
	};
	for (const auto& c : cases)
	{
		AnimObject anim(*at30);
		anim.m_sprite = &sprite;
		anim.SetAnim(c.anim, 0);
		anim.m_speed = c.speed;
		anim.m_frame = c.time;
		EXPECT_EQ(anim.IsAnimOver(), c.over) << c.anim << " speed " << c.speed << " time " << c.time;
	}
}

TEST_F(AnimPlayback, ResetAndAnimationChangesKeepWhatTheyShould)
{
	std::unique_ptr<PyDataConstants> at30 = constantsAt(30);
	AnimObject anim(*at30);
	EXPECT_EQ(anim.m_anim, -1);
	anim.m_sprite = &sprite;
	anim.SetAnim(FORTY);
	EXPECT_EQ(anim.m_loop, AnimObject::LOOP_FOREVER);
	anim.Update(0);
	anim.Update(0);
	anim.ChangeAnim(TEN);
	EXPECT_EQ(anim.m_frame, 2) << "ChangeAnim keeps the time";
	anim.SetPosition(1, 2, 3);
	anim.m_speed = 4;
	anim.Reset();
	EXPECT_EQ(anim.m_sprite, &sprite);
	EXPECT_EQ(anim.m_anim, -1);
	EXPECT_EQ(anim.m_loop, 0);
	EXPECT_EQ(anim.m_speed, 1);
	// The values before Reset were all positive, so leftovers cannot cancel out in the sum.
	EXPECT_EQ(anim.x + anim.y + anim.z + anim.m_frame, 0);
	// The sprite is a member of the fixture, so Unload may drop the pointer but must not free it.
	anim.Unload();
	EXPECT_EQ(anim.m_sprite, nullptr);
}

TEST_F(AnimPlayback, DrawPaintsTheAnimationFrameShownNow)
{
	writeHero();
	std::unique_ptr<PyDataConstants> at30 = constantsAt(30);
	ASprite hero("./hero.bsprite", files, driver);
	hero.m_setViewport = false;
	AnimObject anim(*at30);
	anim.Draw();
	EXPECT_EQ(anim.GetCurrentBoundingRect().right, 0) << "no sprite";
	anim.m_sprite = &hero;
	anim.Draw();
	EXPECT_TRUE(driver->draws.empty()) << "no animation";

	// Drawing drops the fractions, which is why the comparison below paints at 100, 50.
	anim.SetPosition(100.75f, 50.25f, 0);
	anim.SetAnim(0);
	for (int i = 0; i < 4; ++i)
		anim.Update(0);
	anim.Draw();
	// Copies the recorded draws and empties the list, so that the direct PaintAFrame call is
	// recorded alone and can be compared.
	const std::vector<Draw2D> drawn = driver->draws;
	driver->draws.clear();
	hero.PaintAFrame(0, 1, 100, 50, 0);
	EXPECT_EQ(drawn, driver->draws) << "tick 4 shows the second animation frame";
	EXPECT_FALSE(drawn.empty());
	EXPECT_EQ(anim.GetCurrentBoundingRect().right, 40);
}

TEST(FrameTimeHelpers, PoliciesAndSelection)
{
	// The range only supplies a length, 15 - 5 = 10, so -3 becomes 7; -25 below becomes 5 after
	// adding three lengths.
	EXPECT_FLOAT_EQ(PlayPolicy_Loop(5, 15, -3), 7);
	EXPECT_FLOAT_EQ(PlayPolicy_Loop(5, 15, 23), 3) << "counted from 0, not from the start frame";
	EXPECT_FLOAT_EQ(PlayPolicy_Loop(0, 10, -25), 5);
	EXPECT_FLOAT_EQ(PlayPolicy_Loop(4, 4, 7), 0) << "a range without length";
	EXPECT_FLOAT_EQ(PlayPolicy_Loop(4, 4, -7), 0);
	// One-time play hands the time through, even past the end.
	EXPECT_FLOAT_EQ(PlayPolicy_Onetime(0, 10, 25), 25);
	// Zero counts as positive and selects the first value.
	EXPECT_FLOAT_EQ(FSelect(0, 1, 2), 1);
	EXPECT_FLOAT_EQ(FSelect(-0.5f, 1, 2), 2);
}
