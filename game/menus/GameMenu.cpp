// GameMenu: the wrapper's update and draw, root access and the tracked clip.
#include "menus/GameMenu.h"

#include "core/Application.h"
#include "menus/SwfMenu.h"

#include "avm/as_value.h"

// The application holds the music player once it has made it.
GameMenu::GameMenu() : m_musicPlayer(Application::GetInstance().m_musicPlayer) {}

GameMenu::~GameMenu() = default;

void GameMenu::Update()
{
	if (m_swfMenu == nullptr)
		return;
	m_swfMenu->Update();
	if (m_trackedClip == nullptr)
		return;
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
