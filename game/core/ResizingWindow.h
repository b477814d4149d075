// ResizingWindow: the process-wide receiver of the window's engine events; it consumes none of them.
#ifndef GAME_CORE_RESIZING_WINDOW_H
#define GAME_CORE_RESIZING_WINDOW_H

#include "IEventReceiver.h"

class ResizingWindow : public zaz::IEventReceiver
{
public:
	//! The one receiver, made on first use; the main loop asks for it before every game-mode update.
	static ResizingWindow& inst();

	//! Leaves every event to the other receivers.
	bool OnEvent(const zaz::SEvent& event) override;

	ResizingWindow(const ResizingWindow&) = delete;
	ResizingWindow& operator=(const ResizingWindow&) = delete;

private:
	ResizingWindow() = default;

	//! The window may be resized (the device is made resizable at start-up).
	bool m_isResizable = true;
	//! A resize is under way.
	bool m_isResizing = false;
};

#endif
