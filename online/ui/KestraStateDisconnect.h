// The connection-lost notice: a message box over the frozen screen that was on top; the first release
// returns to the login screen.
#ifndef KESTRA_STATE_DISCONNECT_H
#define KESTRA_STATE_DISCONNECT_H

#include "KestraState.h"

class KestraStateDisconnect : public KestraState
{
public:
	//! previous stays on the stack underneath and is painted as the background; not owned.
	KestraStateDisconnect(KestraStateHandler* handler, KestraState* previous);

	bool HandleEvent(kestra::_event event) override;
	void Paint() override;
	void SwitchState() override {}
	int State() override { return kDisconnect; }
	//! Always busy, so that no invitation is shown over the notice.
	bool IsProcess() override { return true; }

	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	//! While the notice waits to be pushed, the host tells it the screen it will be pushed over.
	void SetPrevious(KestraState* screen) { m_previous = screen; }

private:
	KestraState* m_previous;
};

#endif
