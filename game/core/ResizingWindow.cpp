// ResizingWindow: the process-wide receiver of the window's engine events.
#include "core/ResizingWindow.h"

ResizingWindow& ResizingWindow::inst()
{
	static ResizingWindow window;
	return window;
}

bool ResizingWindow::OnEvent(const zaz::SEvent&)
{
	return false;
}
