// WorldManager: the screen fades (to a colour and back), their clock and their 2D rectangle, the start of a
// respawn, and the small HUD and shadow operations of the world.
#include "world/WorldManager.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "effects/Shadow.h"
#include "hud/HudMenu.h"
#include "data/FileManager.h"
#include "script/ISoundManager.h"
#include "replay/ReplayManager.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"

#include <algorithm>

namespace
{
constexpr float FADE_IDLE = -1.0f;
// A countdown that reaches exactly 0 (or starts there) has run out: it is kept just below 0, since the fades
// end only when both times are below 0, and a time resting on 0 would keep the screen covered for good.
constexpr float FADE_RUN_OUT = -0.001f;

// Intended: wrong result: a fade time of exactly 0 (a zero "respawnFadeOutTime") would leave the screen covered for good.
float RunOutAtZero(float ms)
{
	return ms > 0 ? ms : std::min(ms, FADE_RUN_OUT);
}

void ShowHudControls(bool show)
{
	if (HudMenu::m_hudMenu)
		HudMenu::m_hudMenu->ShowControls(show);
}

//! The colour with its alpha byte replaced by `alpha` (truncated, modulo 256).
zaz::video::SColor WithAlpha(zaz::video::SColor color, float alpha)
{
	color.setAlpha(static_cast<zaz::u32>(static_cast<zaz::s32>(alpha)) & 0xFF);
	return color;
}
} // namespace

int WorldManager::PlayerConstantValue(const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant("Player", key) : 0;
}

bool WorldManager::IsPlayback()
{
	const ReplayManager* replay = Application::GetInstance().m_replayManager;
	return replay && replay->m_state == ReplayManager::PLAYBACK;
}

void WorldManager::FadeIn(float ms, int argb, bool in2D)
{
	m_isFadeOutDone = false;
	ShowHudControls(false);
	m_fadeInTimeMax = ms;
	m_fadeInTime = RunOutAtZero(ms);
	m_fadeInColor = zaz::video::SColor(static_cast<zaz::u32>(argb));
	m_bFadeIn2D = in2D;
}

void WorldManager::FadeOut(float ms, int argb, bool in2D)
{
	ShowHudControls(true);
	Application::GetInstance().SetSlowMotion(1.0f);
	m_bFadeOut2D = in2D;
	m_fadeOutTimeMax = ms;
	m_fadeOutTime = RunOutAtZero(ms);
	m_fadeOutColor = zaz::video::SColor(static_cast<zaz::u32>(argb));
}

void WorldManager::UpdateFades(float dt)
{
	Application& app = Application::GetInstance();
	if ((app.m_bIsInMap || app.m_bIsInIGM) && !IsPlayback())
		return;
	// Intended: wrong result: a zero slow-motion factor (a zero "bailSpeedFactor") would end a fade at once, a negative one never.
	const float factor = app.m_updateSpeedFactor > 0 ? app.m_updateSpeedFactor : 1.0f;
	const float step = dt * 1000.0f / factor;
	if (m_fadeInTime > 0)
	{
		m_fadeOutTime = 0;
		m_fadeInTime = RunOutAtZero(m_fadeInTime - step);
	}
	else if (m_fadeOutTime > 0)
		m_fadeOutTime = RunOutAtZero(m_fadeOutTime - step);
	if (m_fadeInTime < 0 && m_fadeOutTime < 0)
	{
		m_fadeInTime = m_fadeOutTime = FADE_IDLE;
		m_isFadeOutDone = true;
		if (m_playCopterRisingSFX)
		{
			m_playCopterRisingSFX = false;
			StopSound("sfx_rising_helicopter_wav");
		}
	}
}

void WorldManager::Render2D(bool fadeOnly2D)
{
	zaz::video::IVideoDriver* driver = m_defaultSceneManager ? m_defaultSceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	if (m_firstDraw)
	{
		m_firstDraw = false;
		driver->clearBuffers(zaz::video::EFB_COLOR);
		return;
	}
	driver->set2DUseVertexAlpha(true);
	const bool fadeInApplies = m_bFadeIn2D || !fadeOnly2D;
	const bool fadeOutApplies = m_bFadeOut2D || !fadeOnly2D;
	zaz::video::SColor color;
	if (m_fadeInTime > 0 && fadeInApplies)
		color = WithAlpha(m_fadeInColor, m_fadeInTimeMax > 0 ? (1 - m_fadeInTime / m_fadeInTimeMax) * 255 : 255);
	else if (m_fadeOutTime > 0 && fadeOutApplies)
		color = WithAlpha(m_fadeOutColor, m_fadeOutTimeMax > 0 ? m_fadeOutTime * 255 / m_fadeOutTimeMax : 255);
	else if ((m_fadeInTime != FADE_IDLE && fadeInApplies) || (m_fadeOutTime != FADE_IDLE && fadeOutApplies))
		color = WithAlpha(m_fadeOutColor, 255); // covered between the end of a fade in and its fade out
	else
		return;
	// The whole landscape screen: the driver's size is the portrait frame's.
	const zaz::core::dimension2d<zaz::s32>& screen = driver->getScreenSize();
	driver->draw2DRectangle(zaz::core::rect<zaz::s32>(0, 0, screen.Height, screen.Width), color, color, color, color);
}

void WorldManager::startRespawn()
{
	float t = m_skater ? m_skater->GetAnimTotalTime() : 0.0f;
	t = std::max(t, static_cast<float>(PlayerConstantValue("respawnFadeInTimeMin")));
	t = std::min(t, static_cast<float>(PlayerConstantValue("respawnFadeInTimeMax")));
	int color = PlayerConstantValue("respawnFadeInColor");
	if (m_skater && m_skater->m_isDrowned)
		t *= 0.6666667f;
	else if (m_isTutorialRespawn)
		color = 0;
	FadeIn(t, color, true);
	m_isRespawnSkater = true;
	if (m_skater)
	{
		m_skater->m_isWallCollision = false;
		m_skater->m_isNeedSlowingAfterWallCollision = false;
		m_skater->m_isSlowingAfterWallCollision = false;
		m_skater->m_isOnHugeRamp = false;
	}
}

void WorldManager::pause()
{
	if (HudMenu::m_hudMenu)
		HudMenu::m_hudMenu->PauseTrickTimer();
}

void WorldManager::resume()
{
	if (HudMenu::m_hudMenu)
		HudMenu::m_hudMenu->RestartTrickTimer();
}

void WorldManager::showShadow(bool show)
{
	if (m_shadow && m_shadow->GetSceneNode())
		m_shadow->GetSceneNode()->setVisible(show);
}

ISoundManager* WorldManager::Sounds() const
{
	return m_sounds ? m_sounds : Application::GetInstance().GetSoundManager();
}

void WorldManager::StopSound(const char* name)
{
	if (ISoundManager* sounds = Sounds())
		sounds->stop(FileManager::GetId(name), 0);
}

void WorldManager::StopSFXSpeedEffect()
{
	if (m_currentSpeedEffect && m_currentSpeedEffect->GetSceneNode())
		m_currentSpeedEffect->GetSceneNode()->setVisible(false);
	m_currentSpeedEffect = nullptr;
	m_sfxSpeedEffectTimer = -1.0f;
}
