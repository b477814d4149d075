// The connection-lost notice.
#include "KestraStateDisconnect.h"

#include "CKestraMessageBox.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinLogin.h"
#include "KestraStateHandler.h"
#include "StringManager.h"

// Picks the notice's text when it is built, paints it over the previous screen, and on the first
// touch release pops the stack down to the login screen, then marks the player as logged out and
// logs out of the chat.
KestraStateDisconnect::KestraStateDisconnect(KestraStateHandler* handler, KestraState* previous)
    : KestraState(handler, true), m_previous(previous)
{
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	int text = 174;
	if (m_bLoginFromOtherPlace)
	{
		// Cleared once read, so that the next notice shows text 174 unless the flag has been set
		// again.
		m_bLoginFromOtherPlace = false;
		text = 242;
	}
	m_messageBox->SetText(kestra::GetString(text, -1));
	m_messageBox->SetTitle(kestra::GetString(22, -1));
}

bool KestraStateDisconnect::HandleEvent(kestra::_event event)
{
	if (event.type != kestra::kTouchReleased)
		return true;
	// The login screen is always at the bottom of the stack while another screen is on it.
	for (KestraState* top = m_handler->GetCurState(); top && top->State() != kLogin; top = m_handler->GetCurState())
		m_handler->PopKestraState(false);
	if (m_gl_login)
		m_gl_login->SetLoggedIn(false);
	if (m_gl_chat)
		m_gl_chat->Logout();
	return true;
}

void KestraStateDisconnect::Paint()
{
	if (m_previous)
		m_previous->Paint();
	m_messageBox->Repaint(m_handler);
}
