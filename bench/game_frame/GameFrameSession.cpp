#include "GameFrameSession.h"

#include "DemoContent.h"
#include "FolderUpdate.h"
#include "core/AppPath.h"
#include "core/Application.h"
#include "core/MediaPlayerSDL.h"
#include "effects/CCustomZazFactory.h"
#include "states/GS3DStuff.h"
#include "states/GSMainMenu.h"
#include "states/GSMoviePlayer.h"
#include "states/StateMachine.h"
#include "skate/Skater.h"
#include "world/MyBatchNode.h"
#include "world/WorldManager.h"

#include "CFileSystem.h"
#include "CZazDeviceIPhoneOS.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "osTimer.h"
#include "platform/screen.h"
#include "zazDevice.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
//! The handheld's frame buffer, portrait.
const int FRAME_WIDTH = 320;
const int FRAME_HEIGHT = 480;
//! The game's logic step at its 30 frames a second.
const zaz::u32 STEP_MS = 1000 / 30;
//! More frames than the park, the pause menu or the main menu take to load.
const int LOAD_FRAMES = 600;
//! What one static batch may hold, as the level's own batches.
const zaz::u32 MAX_BATCH_VERTEX_BYTES = 5242880;
const zaz::u32 MAX_BATCH_INDEX_BYTES = 655360;
//! The scene-time sentinel that makes the engine timer supply the time.
const zaz::f32 ENGINE_TIME = -123456.0f;
//! The extra boxes: edge, spacing, and how many stand side by side across the skater's way.
const zaz::f32 BOX_SIZE = 60.0f;
const zaz::f32 BOX_SPACING = 150.0f;
const int BOXES_ACROSS = 10;
const zaz::video::SColor BOX_COLOURS[] = {zaz::video::SColor(255, 230, 120, 40), zaz::video::SColor(255, 60, 160, 90),
                                          zaz::video::SColor(255, 200, 60, 160)};

//! Gives the unlit box its colour, darker on its sides than on its top, so that it reads as a box.
void shadeFaces(zaz::scene::IMeshSceneNode* box, zaz::video::SColor colour)
{
	zaz::scene::IMesh* mesh = box->getMesh();
	for (zaz::u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
	{
		zaz::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (buffer->getVertexType() != zaz::video::EVT_STANDARD)
			continue;
		auto* vertices = static_cast<zaz::video::S3DVertex*>(buffer->getVertices());
		for (zaz::u32 v = 0; v < buffer->getVertexCount(); ++v)
		{
			const zaz::f32 light = vertices[v].Normal.Z > 0.5f ? 1.0f : std::fabs(vertices[v].Normal.X) > 0.5f ? 0.75f : 0.55f;
			vertices[v].Color = zaz::video::SColor(255, zaz::u32(colour.getRed() * light),
			                                       zaz::u32(colour.getGreen() * light), zaz::u32(colour.getBlue() * light));
		}
	}
}

zaz::u32 g_now = 100000;
zaz::u32 sessionClock()
{
	return g_now;
}

//! Headless: no window, no sound device, Mesa's surfaceless EGL; the run starts in the park.
void setEnvironment()
{
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	setenv("EGL_PLATFORM", "surfaceless", 1);
	setenv("SKATE_START", "park", 1);
	unsetenv("DISPLAY");
	unsetenv("SKATE_INPUT_SCRIPT");
	unsetenv("SKATE_SHOTS");
}
} // namespace

GameFrameSession::GameFrameSession()
{
	if (writeDemoData())
		start();
}

GameFrameSession::~GameFrameSession()
{
	removeExtraBoxes();
	if (m_device)
		Application::GetInstance().Quit();
	zaz::os::Timer::setRealTimeSource(nullptr);
	std::error_code ignored;
	if (!m_folder.empty())
		std::filesystem::remove_all(std::filesystem::path(m_folder).parent_path(), ignored);
}

GameFrameSession& GameFrameSession::instance()
{
	static GameFrameSession session;
	return session;
}

bool GameFrameSession::writeDemoData()
{
	char pattern[] = "/tmp/game_frame_bench.XXXXXX";
	if (!mkdtemp(pattern))
	{
		m_error = "no temporary folder";
		return false;
	}
	m_folder = std::string(pattern) + "/data";
	const DemoFolder content = DemoContent::build();
	FolderUpdate update(content);
	if (update.apply(m_folder) != FolderUpdate::MADE)
	{
		m_error = "the demo data could not be written: " + update.message();
		return false;
	}
	return true;
}

bool GameFrameSession::start()
{
	setEnvironment();
	zaz::os::Timer::setRealTimeSource(sessionClock);
	SetAppPathFromProgramPath((m_folder + "/skate").c_str());
	zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
	CCustomZazFactory::instance(); // the device makes its scene manager through the game's factory
	m_device = zaz::createDevice(zaz::video::EDT_OPENGL, zaz::core::dimension2d<zaz::s32>(FRAME_WIDTH, FRAME_HEIGHT),
	                             16, false, false, false, nullptr);
	if (!m_device)
	{
		m_error = "no OpenGL ES device";
		return false;
	}
	zaz::MovieEndedHook = SDLMediaPlayerEvent;
	GSMoviePlayer::s_createMainMenu = GSMainMenu::Create;
	Application::GetInstance().InitSDL(m_device);
	return true;
}

void GameFrameSession::frame()
{
	g_now += STEP_MS;
	m_device->run();
	// The intro movie has no pictures here: it ends at once, as a touch would end it.
	if (isMoviePlaying)
		SDLMediaPlayerEvent();
	Application::GetInstance().Update();
}

void GameFrameSession::swapBuffers()
{
	platform::swapBuffers();
}

std::vector<uint8_t> GameFrameSession::readFrame()
{
	std::vector<uint8_t> pixels(size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4);
	glReadPixels(0, 0, FRAME_WIDTH, FRAME_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

void GameFrameSession::clearToMagenta()
{
	GLfloat previous[4] = {};
	glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
	glClearColor(1, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

bool GameFrameSession::reach(Screen screen)
{
	if (!m_error.empty())
		return false;
	if (screen < m_screen)
	{
		m_error = "the game does not go back to an earlier screen";
		return false;
	}
	if (screen == m_screen)
		return true;
	if (m_screen == STARTING && !framesUntil(&GameFrameSession::inPark, LOAD_FRAMES))
		return false;
	m_screen = PARK;
	if (screen == PARK)
		return true;
	removeExtraBoxes();
	if (screen == PAUSE_MENU)
	{
		// As the platform reports the game sent to the background: the run pauses into its menu, once its
		// intro (which a pause does not interrupt) is over.
		for (int i = 0; i < LOAD_FRAMES && !inPauseMenu(); ++i)
		{
			zaz::isOpenIGM = true;
			frame();
		}
		if (!framesUntil(&GameFrameSession::inPauseMenu, LOAD_FRAMES))
			return false;
		m_screen = PAUSE_MENU;
		return true;
	}
	runState()->ShowMainMenu();
	if (!framesUntil(&GameFrameSession::inMainMenu, LOAD_FRAMES))
		return false;
	m_screen = MAIN_MENU;
	return true;
}

bool GameFrameSession::framesUntil(bool (GameFrameSession::*arrived)() const, int maxFrames)
{
	for (int i = 0; i < maxFrames && !(this->*arrived)(); ++i)
		frame();
	// A few frames more, so the screen has drawn itself whole (movies show their first frame late).
	for (int i = 0; i < 30; ++i)
		frame();
	if (!(this->*arrived)())
		m_error = "the screen was not reached";
	return m_error.empty();
}

GS3DStuff* GameFrameSession::runState() const
{
	StateMachine* states = Application::GetInstance().m_stateMachine;
	return states ? dynamic_cast<GS3DStuff*>(states->getTopState()) : nullptr;
}

bool GameFrameSession::inPark() const
{
	const GS3DStuff* run = runState();
	return run && run->m_isDoneLoading && !run->m_isInMenu && run->m_worldManager;
}

bool GameFrameSession::inPauseMenu() const
{
	const GS3DStuff* run = runState();
	return run && run->m_isInMenu;
}

bool GameFrameSession::inMainMenu() const
{
	StateMachine* states = Application::GetInstance().m_stateMachine;
	const GSMainMenu* menu = states ? dynamic_cast<GSMainMenu*>(states->getTopState()) : nullptr;
	return menu && menu->m_isDoneLoading;
}

bool GameFrameSession::setExtraBoxes(int count)
{
	if (m_screen != PARK)
		return false;
	removeExtraBoxes();
	if (count <= 0)
		return true;
	WorldManager* world = WorldManager::GetInstance();
	Skater* skater = world ? dynamic_cast<Skater*>(world->GetSkater()) : nullptr;
	if (!skater)
		return false;
	// Rows across the skater's way, starting a little ahead of it, standing on the floor it stands on.
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	zaz::core::vector3df ahead = skater->GetFront();
	ahead.Z = 0;
	ahead.normalize();
	const zaz::core::vector3df across(-ahead.Y, ahead.X, 0);
	const zaz::core::vector3df start(origin.x(), origin.y(), origin.z());
	zaz::scene::ISceneManager* compiler = world->m_sceneManagerBatchCompile;
	compiler->clear();
	compiler->disableCulling();
	for (int i = 0; i < count; ++i)
	{
		const zaz::f32 side = (i % BOXES_ACROSS - BOXES_ACROSS / 2) * BOX_SPACING;
		const zaz::f32 forward = 300.0f + (i / BOXES_ACROSS) * BOX_SPACING;
		zaz::scene::IMeshSceneNode* box =
		    compiler->addCubeSceneNode(BOX_SIZE, compiler->getRootSceneNode(), -1, start + ahead * forward + across * side);
		box->setMaterialFlag(zaz::video::EMF_LIGHTING, false);
		shadeFaces(box, BOX_COLOURS[i % 3]);
	}
	m_extraBoxes = new MyBatchNode();
	compiler->getRootSceneNode()->addChild(m_extraBoxes);
	m_extraBoxes->setVisible(false);
	compiler->update(ENGINE_TIME, false);
	m_extraBoxes->compile(nullptr, false, MAX_BATCH_VERTEX_BYTES, MAX_BATCH_INDEX_BYTES);
	world->GetLevelSceneManager()->getRootSceneNode()->addChild(m_extraBoxes);
	m_extraBoxes->setVisible(true);
	compiler->clear();
	compiler->enableCulling();
	return true;
}

void GameFrameSession::removeExtraBoxes()
{
	if (!m_extraBoxes)
		return;
	m_extraBoxes->remove();
	m_extraBoxes->drop();
	m_extraBoxes = nullptr;
}
