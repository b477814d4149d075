// The world's screen fades: their clock (sampled times, slow motion, frozen under the map or the in-game
// menu), their life from a fade to a colour through the covered screen to the fade back, and the rectangle
// they draw, read back from the real driver.
#include "GLESDriverTestSupport.h"
#include "LevelTestSupport.h"

#include "camera/ChaseCamera.h"

#include "ICameraSceneNode.h"

#include <memory>

namespace
{
constexpr int RED = static_cast<int>(0xFFFF0000u);
constexpr int BLUE = static_cast<int>(0xFF0000FFu);

class ScreenFades : public zaz::test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		level.reset(new leveltest::LevelFolder(Driver));
		leveltest::quiet([this] { world = WorldManager::CreateInstance(level->smgr); });
		Application& app = Application::GetInstance();
		app.m_updateSpeedFactor = 1.0f;
		app.m_bIsInMap = app.m_bIsInIGM = false;
	}
	void TearDown() override
	{
		Application& app = Application::GetInstance();
		app.m_updateSpeedFactor = 1.0f;
		app.m_bIsInMap = app.m_bIsInIGM = false;
		level.reset();
		GLESDriverTest::TearDown();
	}

	//! The fade drawn over a white screen; answers the picture's centre and a corner of the landscape screen.
	std::pair<zaz::test::Pixel, zaz::test::Pixel> drawFade(bool fadeOnly2D)
	{
		clearTo(zaz::video::SColor(255, 255, 255, 255));
		Driver->beginScene2D(); // the game's 2D pass
		world->Render2D(fadeOnly2D);
		Driver->endScene2D();
		frame();
		return {pixel(160, 240), pixel(2, 477)};
	}

	std::unique_ptr<leveltest::LevelFolder> level;
	WorldManager* world = nullptr;
};

TEST_F(ScreenFades, TheFadeToAColourCoversTheScreenAsItsTimeRunsOut)
{
	// A one-second fade to red, sampled every 250 ms: alpha (1 - left / total) x 255 over white.
	world->FadeIn(1000, RED, true);
	const struct
	{
		float left;
		int greenBlue; // 255 - alpha
	} samples[] = {{750, 191}, {500, 128}, {250, 64}};
	for (const auto& s : samples)
	{
		world->UpdateFades(0.25f);
		EXPECT_FLOAT_EQ(world->m_fadeInTime, s.left);
		const auto picture = drawFade(true);
		EXPECT_TRUE(near(picture.first, 255, s.greenBlue, s.greenBlue)) << s.left << " ms left";
		EXPECT_TRUE(near(picture.second, 255, s.greenBlue, s.greenBlue)) << "the corner too";
	}
}

TEST_F(ScreenFades, FadesLiveFromColourThroughCoveredBackToIdle)
{
	world->FadeIn(500, RED, true);
	world->FadeOut(1000, BLUE, true);
	world->UpdateFades(0.25f);
	EXPECT_FLOAT_EQ(world->m_fadeOutTime, 0) << "held while the fade in runs";
	world->UpdateFades(0.25f);
	EXPECT_LE(world->m_fadeInTime, 0) << "run out, exactly at its end";
	// Covered: the fade-back colour, opaque, though neither fade counts now.
	EXPECT_TRUE(near(drawFade(true).first, 0, 0, 255));
	world->UpdateFades(1.0f);
	EXPECT_TRUE(near(drawFade(true).first, 0, 0, 255)) << "stays covered until the fade back starts";
	EXPECT_FALSE(world->m_isFadeOutDone);
	// The fade back starts from its own colour.
	world->FadeOut(1000, BLUE, true);
	world->UpdateFades(0.75f);
	EXPECT_TRUE(near(drawFade(true).first, 191, 191, 255)) << "a quarter of blue left";
	world->UpdateFades(0.5f);
	EXPECT_EQ(world->m_fadeInTime, -1.0f);
	EXPECT_EQ(world->m_fadeOutTime, -1.0f);
	EXPECT_TRUE(world->m_isFadeOutDone);
	EXPECT_TRUE(near(drawFade(false).first, 255, 255, 255)) << "idle: nothing drawn";
}

TEST_F(ScreenFades, OnlyFadesStartedFor2DAreDrawnInThe2DOnlyPass)
{
	world->FadeIn(1000, RED, false);
	world->FadeOut(1000, BLUE, false);
	world->UpdateFades(0.5f);
	EXPECT_TRUE(near(drawFade(true).first, 255, 255, 255));
	EXPECT_TRUE(near(drawFade(false).first, 255, 128, 128));
}

// A new world draws its fades in the 2D-only pass until a fade says otherwise.
TEST_F(ScreenFades, ANewWorldsFadesAreDrawnInThe2DOnlyPass)
{
	world->m_fadeInTime = 500;
	world->m_fadeInTimeMax = 1000;
	world->m_fadeInColor = zaz::video::SColor(static_cast<zaz::u32>(RED));
	EXPECT_TRUE(near(drawFade(true).first, 255, 128, 128));
	world->m_fadeInTime = -1;
	world->m_fadeOutTime = 500;
	world->m_fadeOutTimeMax = 1000;
	world->m_fadeOutColor = zaz::video::SColor(static_cast<zaz::u32>(RED));
	EXPECT_TRUE(near(drawFade(true).first, 255, 128, 128));
	EXPECT_TRUE(world->m_isBeginCareer);
}

TEST_F(ScreenFades, TheClockFollowsSlowMotionAndStopsUnderTheMapOrMenu)
{
	struct Case
	{
		const char* what;
		float factor;
		bool map, menu;
		float left; // of 1000 ms after one 0.1 s step
	};
	const Case cases[] = {
		{"normal speed", 1.0f, false, false, 900},
		{"slow motion at half speed", 0.5f, false, false, 800},
		{"a zero factor runs at normal speed", 0.0f, false, false, 900},
		{"under the map", 1.0f, true, false, 1000},
		{"under the in-game menu", 1.0f, false, true, 1000},
	};
	Application& app = Application::GetInstance();
	for (const Case& c : cases)
	{
		world->FadeIn(1000, RED, true);
		app.m_updateSpeedFactor = c.factor;
		app.m_bIsInMap = c.map;
		app.m_bIsInIGM = c.menu;
		world->UpdateFades(0.1f);
		EXPECT_FLOAT_EQ(world->m_fadeInTime, c.left) << c.what;
	}
}

TEST_F(ScreenFades, AFadeBackSetsNormalSpeedAndAZeroLengthFadeEndsAtOnce)
{
	Application::GetInstance().m_updateSpeedFactor = 0.3f;
	world->FadeOut(0, BLUE, true);
	EXPECT_FLOAT_EQ(Application::GetInstance().m_updateSpeedFactor, 1.0f);
	world->FadeIn(0, RED, true);
	world->UpdateFades(0.01f);
	EXPECT_TRUE(world->m_isFadeOutDone);
	EXPECT_TRUE(near(drawFade(false).first, 255, 255, 255));
}
} // namespace

namespace
{
TEST_F(ScreenFades, TheFirstDrawAfterALoadOnlyClearsThenTheLevelSceneIsDrawn)
{
	level->write(fixtures::level::skatePark(leveltest::PRS));
	WorldManager::DestroyInstance();
	leveltest::quiet([this] {
		world = WorldManager::CreateInstance(level->smgr);
		level->load(*world);
	});
	ASSERT_TRUE(world->m_firstDraw);
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	camera->setPosition(zaz::core::vector3df(0, -1500, 1500));
	camera->setTarget(zaz::core::vector3df(0, 0, 0));
	camera->setUpVector(zaz::core::vector3df(0, 0, 1));
	camera->updateAbsolutePosition(false);
	auto drawnPixels = [this] {
		Driver->beginScene();
		clearTo(zaz::video::SColor(255, 255, 0, 255));
		world->Render();
		Driver->endScene();
		frame();
		int drawn = 0;
		for (int y = 0; y < 480; y += 8)
			for (int x = 0; x < 320; x += 8)
				drawn += !near(pixel(x, y), 255, 0, 255);
		return drawn;
	};
	EXPECT_EQ(drawnPixels(), 0) << "the first draw clears the screen only";
	EXPECT_EQ(world->m_calls, 0);
	world->m_firstDraw = false;
	drawnPixels();
	EXPECT_GT(world->m_calls, 0) << "the level's scene was drawn and its statistics counted";
	EXPECT_EQ(world->GetLevelSceneManager()->getActiveCamera(), camera);
	leveltest::quiet([this] { world->Unload(); });
}
} // namespace
