// What an online screen sees of its host: the screen stack and the shared drawing objects.
#ifndef KESTRA_STATE_HANDLER_H
#define KESTRA_STATE_HANDLER_H

#include "KestraTouchRect.h"

class KestraState;

namespace kestra
{
class CKestraASprite;
class CKestraFont;
class CKestraGraphics;
class CKestraImage;
} // namespace kestra

class KestraStateHandler
{
public:
	virtual bool PushKestraState(KestraState* screen) = 0;
	virtual bool PopKestraState(bool switchState) = 0;
	virtual KestraState* GetCurState() = 0;
	virtual void TerminateGame() = 0;
	virtual void ClearScreen() = 0;
	virtual kestra::CKestraFont* GetFont(int index) = 0;
	virtual kestra::CKestraGraphics* GetGraphics() = 0;
	virtual kestra::CKestraASprite* GetASprite(int index) = 0;
	virtual void DrawButton(kestra::_TouchRect rect) = 0;
	virtual void DrawImage(kestra::CKestraImage* image, int x, int y, int anchor) = 0;

protected:
	// Screens never delete their host through this interface.
	~KestraStateHandler() = default;
};

#endif
