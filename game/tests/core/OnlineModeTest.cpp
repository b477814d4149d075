// The main loop's online mode: the first iteration only creates the online client, later ones run it, and
// leaving it clears the online flag, deletes the client and forgets every touch.
#include "ApplicationFixture.h"
#include "input/TouchTrackerFixture.h"

#include "core/OnlineMode.h"

#include "CKestra.h"
#include "KestraState.h"
#include "OvrinHost.h"

#include "platform/gles_context.h"

#include <GLES/gl.h>
#include <SDL.h>

#include <string>

namespace
{

// A screen that leaves the client when a finger is lifted on it.
class LeaveOnRelease : public KestraState
{
public:
	explicit LeaveOnRelease(KestraStateHandler* host) : KestraState(host, true) {}
	void SwitchState() override {}
	int State() override { return kLogin; }
	bool IsProcess() override { return false; }
	bool HandleEvent(kestra::_event event) override
	{
		++events;
		if (event.type == kestra::kTouchReleased)
			m_handler->PopKestraState(true);
		return true;
	}
	static int events;
};
int LeaveOnRelease::events = 0;

class OnlineModeTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		ASSERT_TRUE(context.create(false)) << context.error();
		const std::string root = touches.app.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + "/" + name; });
		LeaveOnRelease::events = 0;
		CKestra::SetFirstScreenFactory([](KestraStateHandler* host) { return new LeaveOnRelease(host); });
		touches.SetUp();
		app.m_touchScreen = touches.tracker.get();
	}
	void TearDown() override
	{
		app.m_touchScreen = nullptr;
		app.SetKestraState(false);
		CKestra::SetFirstScreenFactory(nullptr);
		OvrinHost::Reset();
		ApplicationFixture::TearDown();
	}

	struct Tracker : TouchTracker
	{
		void TestBody() override {}
		using TouchTracker::app;
		using TouchTracker::press;
		using TouchTracker::SetUp;
		using TouchTracker::tracker;
	} touches;
	platform::gles_context context;
};

TEST_F(OnlineModeTest, EntersAndLeavesForgettingTouches)
{
	OnlineMode::updateKestra(SDL_MOUSEBUTTONDOWN, 100, 200); // no host yet: ignored
	app.SetKestraState(true); // what the main menu's online button does
	OnlineMode::RunFrame(app);
	ASSERT_NE(OnlineMode::Host(), nullptr);
	EXPECT_EQ(OnlineMode::Host()->GetScreenCount(), 0) << "the first iteration only creates the client";
	EXPECT_EQ(LeaveOnRelease::events, 0);

	OnlineMode::updateKestra(SDL_MOUSEBUTTONDOWN, 100, 200);
	touches.press(1, 100, 200); // the same finger, as the game's tracker saw it
	OnlineMode::RunFrame(app);
	EXPECT_EQ(LeaveOnRelease::events, 1);
	OnlineMode::updateKestra(SDL_MOUSEBUTTONUP, 100, 200);
	OnlineMode::RunFrame(app); // the release pops the last screen
	EXPECT_TRUE(app.GetKestraState());
	ASSERT_FALSE(touches.tracker->getTouchIDList().empty());

	OnlineMode::RunFrame(app); // the client reports that it is finished
	EXPECT_FALSE(app.GetKestraState());
	EXPECT_EQ(OnlineMode::Host(), nullptr);
	EXPECT_EQ(CKestra::Instance(), nullptr);
	EXPECT_TRUE(touches.tracker->getTouchIDList().empty());
	EXPECT_EQ(KestraState::m_gl_login, nullptr) << "the SDK components went with the last screen";
}

TEST_F(OnlineModeTest, EnteringResetsTextureUnitsForTheClient)
{
	glActiveTexture(GL_TEXTURE1);
	glEnable(GL_TEXTURE_2D);
	glMatrixMode(GL_TEXTURE);
	glTranslatef(0.5f, 0, 0);
	glActiveTexture(GL_TEXTURE0);
	app.SetKestraState(true);
	OnlineMode::RunFrame(app);
	OnlineMode::RunFrame(app);
	GLint active = 0;
	glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
	EXPECT_EQ(active, GL_TEXTURE0);
	glActiveTexture(GL_TEXTURE1);
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
	GLfloat matrix[16];
	glGetFloatv(GL_TEXTURE_MATRIX, matrix);
	EXPECT_EQ(matrix[12], 0.0f);
	glActiveTexture(GL_TEXTURE0);
	OnlineMode::updateKestra(SDL_MOUSEBUTTONDOWN, 1, 1);
	OnlineMode::RunFrame(app);
	OnlineMode::updateKestra(SDL_MOUSEBUTTONUP, 1, 1);
	OnlineMode::RunFrame(app);
	OnlineMode::RunFrame(app);
	EXPECT_EQ(OnlineMode::Host(), nullptr);
}

} // namespace

namespace
{

// A screen that draws with raw OpenGL as the online UI does, leaving state the engine driver does not know of,
// and leaves the client at the first release.
class RawGlScreen : public LeaveOnRelease
{
public:
	explicit RawGlScreen(KestraStateHandler* host) : LeaveOnRelease(host) {}
	void Paint() override
	{
		static GLuint texture = 0;
		if (!texture)
			glGenTextures(1, &texture);
		glActiveTexture(GL_TEXTURE1);
		glEnable(GL_TEXTURE_2D);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture);
		glEnable(GL_BLEND);
	}
};

class OnlineModeOnTheRealDriverTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		device = zaz::createDevice(zaz::video::EDT_OPENGL, zaz::core::dimension2d<zaz::s32>(320, 480), 16, false,
		                           false, false, nullptr);
		ASSERT_NE(nullptr, device);
		app.m_zazDevice = device;
		const std::string root = folder.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + "/" + name; });
		CKestra::SetFirstScreenFactory([](KestraStateHandler* host) { return new RawGlScreen(host); });
	}
	void TearDown() override
	{
		app.SetKestraState(false);
		CKestra::SetFirstScreenFactory(nullptr);
		OvrinHost::Reset();
		app.m_zazDevice = nullptr;
		if (device)
			device->drop();
	}
	Application& app = Application::GetInstance();
	zaz::DazizidoDevice* device = nullptr;
	TempAppFolder folder;
};

TEST_F(OnlineModeOnTheRealDriverTest, LeavingPutsOpenGlBackIntoTheDriversState)
{
	app.SetKestraState(true);
	OnlineMode::RunFrame(app);
	OnlineMode::updateKestra(SDL_MOUSEBUTTONDOWN, 10, 10);
	OnlineMode::RunFrame(app);
	OnlineMode::updateKestra(SDL_MOUSEBUTTONUP, 10, 10);
	OnlineMode::RunFrame(app);
	GLint bound = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	ASSERT_NE(bound, 0) << "the client's own drawing left a texture bound";
	OnlineMode::RunFrame(app);
	ASSERT_EQ(OnlineMode::Host(), nullptr);

	glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	EXPECT_EQ(bound, 0);
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	glActiveTexture(GL_TEXTURE1);
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the second unit is off again";
	glActiveTexture(GL_TEXTURE0);
}

} // namespace
