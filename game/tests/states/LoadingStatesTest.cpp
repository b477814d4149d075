// The loading-picture state leaves for the run on its first update after three seconds of the real clock; the
// logo state holds its sprite from its enter to its leave, and none when the file is missing.
#include "core/ApplicationFixture.h"
#include "data/ASprite.h"
#include "fixtures/SpriteWriter.h"
#include "io/FileSystemSDL.h"
#include "states/GS3DStuff.h"
#include "states/GSLoading.h"
#include "states/GSTelvaneLogo.h"
#include "states/StateMachine.h"
#include "support/TempAppFolder.h"

#include <memory>

namespace
{
// Runs the loading and logo states in a real state machine, with a clock the test moves by hand
// and one-frame sprites written to a temporary folder. The application borrows the fixture's file
// system from SetUp to TearDown, and the machine has to go before that loan ends.
class LoadingStates : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		app.m_fileSystem = &fs;
	}

	void TearDown() override
	{
		// Output printed while the machine is destroyed is captured and dropped.
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		sm.reset();
		testing::internal::GetCapturedStderr();
		testing::internal::GetCapturedStdout();
		// Cleared only after the machine is gone, and before the fixture's own file system is
		// destroyed.
		app.m_fileSystem = nullptr;
		ApplicationFixture::TearDown();
	}

	std::vector<uint8_t> oneFrameSprite() const
	{
		fixtures::SpriteWriter sprite;
		// One 8 x 8 module used by one named frame: finding "face" at index 0 proves that the file
		// was really parsed.
		sprite.addModule({0, 0, 0, 0, 8, 8});
		fixtures::SpriteWriter::Frame frame;
		frame.name = "face";
		frame.fmodules = {{0, 0, 0, 0, 0}};
		sprite.addFrame(frame);
		return sprite.bytes();
	}

	TempAppFolder folder;
	FileSystemSDL fs;
	std::unique_ptr<StateMachine> sm = std::make_unique<StateMachine>();
};

TEST_F(LoadingStates, TheLoadingPictureLeavesForTheRunOnTheFirstUpdateAfterThreeSeconds)
{
	folder.write("loading.bsprite", oneFrameSprite());
	const zaz::u32 start = g_fakeNow;
	GSLoading* loading = sm->switchState<GSLoading>();
	ASSERT_NE(loading->m_background, nullptr);
	EXPECT_EQ(loading->m_background->GetFrameIdx("face"), 0) << "the sprite was read";
	g_fakeNow = start + GSLoading::DURATION_MS;
	// The 33 passed in does not decide: two updates add up to 66, yet the state leaves once the
	// clock passes start + DURATION_MS.
	sm->update(33);
	EXPECT_EQ(sm->getTopState(), loading) << "not at exactly three seconds";
	g_fakeNow += 1;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	sm->update(33);
	testing::internal::GetCapturedStderr();
	testing::internal::GetCapturedStdout();
	EXPECT_NE(dynamic_cast<GS3DStuff*>(sm->getTopState()), nullptr);
}

TEST_F(LoadingStates, TheLogoStateHoldsItsSpriteFromEnterToLeave)
{
	// Set to true first, so that finding it false afterwards shows that entering the state cleared
	// it.
	GSTelvaneLogo::drawOnce = true;
	GSTelvaneLogo* missing = sm->switchState<GSTelvaneLogo>();
	EXPECT_EQ(missing->m_splash, nullptr) << "no file, no sprite";
	EXPECT_FALSE(GSTelvaneLogo::drawOnce);

	folder.write(GSTelvaneLogo::SPRITE, oneFrameSprite());
	GSTelvaneLogo* logo = sm->switchState<GSTelvaneLogo>();
	ASSERT_NE(logo->m_splash, nullptr);
	EXPECT_EQ(logo->m_splash->GetFrameIdx("face"), 0);
	// Called directly rather than by switching states, so the object still exists and its sprite
	// pointer can be read.
	logo->dtor(sm.get());
	EXPECT_EQ(logo->m_splash, nullptr);
}
} // namespace
