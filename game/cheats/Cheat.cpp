// Cheat: the key sequence, one released key per step, and the activation.
#include "cheats/Cheat.h"

#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
#include "controls/COnFootControlHandler.h"

#include <cstdio>

namespace
{
using Handler = COnFootControlHandler;
}

Cheat::Cheat() = default;

Cheat::Cheat(const std::vector<EKey>& keys, const char* name)
	: m_keys(keys)
{
	setName(name);
}

Cheat::Cheat(EKey k1, EKey k2, EKey k3, EKey k4, void (*action)(), const char* name)
	: m_keys{k1, k2, k3, k4}
	, m_pCallback(action)
{
	setName(name);
}

void Cheat::setName(const char* name)
{
	std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

bool Cheat::UpdateKey(EKey key)
{
	if (m_iKeyIdx < static_cast<int>(m_keys.size()) && m_keys[m_iKeyIdx] == key)
	{
		++m_iKeyIdx;
		return true;
	}
	m_iKeyIdx = 0;
	return false;
}

bool Cheat::Update(double)
{
	m_bActivated = false;
	const CControlManager* keys = m_manager ? m_manager->Controls() : nullptr;
	if (!keys)
		return true;
	// Only the first key let go in this pass counts, in this order.
	// Intended: wrong result: a key counts in the pass it is let go; counted for the 100 ms a direction answers "just released", one release made several and no sequence could be completed.
	const struct
	{
		zaz::u16 button;
		EKey key;
	} order[] = {{Handler::BUTTON_UP, UP},     {Handler::BUTTON_DOWN, DOWN}, {Handler::BUTTON_LEFT, LEFT},
	             {Handler::BUTTON_RIGHT, RIGHT}, {Handler::BUTTON_A, A},     {Handler::BUTTON_B, B}};
	for (const auto& entry : order)
	{
		if (!keys->WasReleasedInThisPass(entry.button))
			continue;
		if (!UpdateKey(entry.key))
			return false;
		if (m_iKeyIdx < static_cast<int>(m_keys.size()))
			return true;
		Activate();
		m_iKeyIdx = 0;
		if (m_manager)
			m_manager->m_bCheatOn = false;
		return false;
	}
	const bool directionOrButton = keys->IsPressingUp() || keys->IsPressingDown() || keys->IsPressingLeft() ||
	                               keys->IsPressingRight() || keys->IsHoldingA() || keys->IsHoldingB();
	if (keys->IsJustPressAnywhere() && !directionOrButton)
	{
		m_iKeyIdx = 0; // a stray touch
		return false;
	}
	return true;
}

void Cheat::Activate()
{
	m_bActivated = true;
	if (m_manager)
	{
		char alert[100];
		std::snprintf(alert, sizeof alert, "Cheat activated: %s\n", m_name);
		m_manager->ShowAlert(alert);
	}
	InvokeCallback();
}

void Cheat::InvokeCallback()
{
	if (m_pCallback)
		m_pCallback();
}
