// GameMenu: the wrapper's update and draw, root access, the tracked clip and the notice of a failed save.
#include "menus/GameMenu.h"

#include "core/Application.h"
#include "io/SaveFailure.h"
#include "menus/SwfMenu.h"

#include "avm/as_value.h"

// The application holds the music player once it has made it.
GameMenu::GameMenu() : m_musicPlayer(Application::GetInstance().m_musicPlayer) {}

GameMenu::~GameMenu() = default;

// The movie's own update runs first, then the notice, then the tracked clip, so the early return
// for a menu without a tracked clip still leaves the alert served.
void GameMenu::Update()
{
	if (m_swfMenu == nullptr)
		return;
	m_swfMenu->Update();
	showSaveFailure();
	if (m_trackedClip == nullptr)
		return;
	// "currentDt" is set before the call so that update_position finds this frame's step. The
	// fraction is cut, not rounded: a step of 0.0335 arrives as 33.
	SetFlashVariableInt("currentDt", static_cast<int>(Application::getDT(true) * 1000.0f));
	m_swfMenu->m_menuFX->InvokeASCallback(m_trackedClip, "update_position", nullptr, 0);
}

void GameMenu::Render()
{
	if (m_swfMenu != nullptr)
		m_swfMenu->Render();
}

int GameMenu::CallFlashFunction(const char* name)
{
	return m_swfMenu != nullptr ? m_swfMenu->m_menuFX->CallFunction(name) : 0;
}

void GameMenu::SetFlashVariable(const char* name, const char* text)
{
	if (m_swfMenu != nullptr)
		m_swfMenu->m_menuFX->SetMember(name, text);
}

void GameMenu::SetFlashVariableInt(const char* name, int value)
{
	if (m_swfMenu != nullptr)
		m_swfMenu->m_menuFX->SetMember(name, value);
}

bool GameMenu::getFlashVariable(const char* name, swf::as_value* value)
{
	return m_swfMenu != nullptr && m_swfMenu->m_menuFX->GetMember(name, value);
}

void GameMenu::showSaveFailure()
{
	swf::as_value display;
	// Returning here leaves m_shownSaveNotice as it was, so a movie that gains display_alert later
	// still gets the notice.
	if (!getFlashVariable("display_alert", &display) || !display.is_function())
		return;
	const std::string& notice = SaveFailure::Notice();
	// The alert's functions are called only when the notice changes, not on every update. The text
	// goes in before display_alert is called; an emptied notice blanks the text and calls
	// hide_alert.
	if (notice != m_shownSaveNotice)
	{
		SetFlashVariable("alert_txt", notice.c_str());
		CallFlashFunction(notice.empty() ? "hide_alert" : "display_alert");
		m_shownSaveNotice = notice;
	}
	// Reported on every update while the notice lasts, with the time step, not just when the alert
	// opens.
	if (!notice.empty())
		SaveFailure::NoticeShown(Application::getDT(true), OverPlay());
}
