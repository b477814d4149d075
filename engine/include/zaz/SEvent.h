// The engine event record: input, GUI, log-text and user events with their kinds.
#ifndef ZAZ_S_EVENT_H
#define ZAZ_S_EVENT_H

#include "EGUIEventTypes.h"
#include "ILogger.h"
#include "Keycodes.h"
#include "zazTypes.h"

namespace zaz
{
//! Which member of SEvent is filled.
enum EEVENT_TYPE
{
	EET_GUI_EVENT = 0,
	EET_MOUSE_INPUT_EVENT = 1,
	EET_KEY_INPUT_EVENT = 2,
	//! A line that a logger offers to the receiver before printing it.
	EET_LOG_TEXT_EVENT = 3,
	EET_USER_EVENT = 4
};

//! Kinds of mouse (touch) input.
enum EMOUSE_INPUT_EVENT
{
	EMIE_LMOUSE_PRESSED_DOWN = 0,
	EMIE_RMOUSE_PRESSED_DOWN = 1,
	EMIE_MMOUSE_PRESSED_DOWN = 2,
	EMIE_LMOUSE_LEFT_UP = 3,
	EMIE_RMOUSE_LEFT_UP = 4,
	EMIE_MMOUSE_LEFT_UP = 5,
	EMIE_MOUSE_MOVED = 6,
	EMIE_MOUSE_WHEEL = 7,
	EMIE_COUNT = 8
};

struct SEvent
{
	//! Sent by a GUI element about itself (Caller) and, for some kinds, a second element.
	struct SGUIEvent
	{
		gui::IGUIElement* Caller;
		gui::IGUIElement* Element;
		gui::EGUI_EVENT_TYPE EventType;
	};

	//! Mouse or touch input in screen pixels.
	struct SMouseInput
	{
		s32 X;
		s32 Y;
		//! Wheel movement, for EMIE_MOUSE_WHEEL.
		f32 Wheel;
		EMOUSE_INPUT_EVENT Event;
	};

	struct SKeyInput
	{
		//! The character of the key, 0 for keys without one.
		wchar_t Char;
		EKEY_CODE Key;
		//! False for a release.
		bool PressedDown;
		bool Shift;
		bool Control;
	};

	//! A log line; Text is borrowed for the duration of the call only.
	struct SLogEvent
	{
		const c8* Text;
		ELOG_LEVEL Level;
	};

	struct SUserEvent
	{
		s32 UserData1;
		s32 UserData2;
	};

	EEVENT_TYPE EventType;
	//! The finger of a touch, or the controller behind an input event.
	s32 ControllerIndex;
	union
	{
		SGUIEvent GUIEvent;
		SMouseInput MouseInput;
		SKeyInput KeyInput;
		SLogEvent LogEvent;
		SUserEvent UserEvent;
	};
};
} // namespace zaz

#endif
