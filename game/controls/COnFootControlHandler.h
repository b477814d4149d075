// COnFootControlHandler: the skater's input handler: keys, the virtual stick and buttons, the accelerometer.
#ifndef GAME_CONTROLS_C_ON_FOOT_CONTROL_HANDLER_H
#define GAME_CONTROLS_C_ON_FOOT_CONTROL_HANDLER_H

#include "controls/IControlHandler.h"
#include "events/GameEvents.h"

#include "zazTypes.h"

class CControlManager;
class Skater;

class COnFootControlHandler : public IControlHandler
{
public:
	//! Input bits of the pressed, held and just-released sets.
	enum Button : zaz::u16
	{
		BUTTON_A = 0x0001,
		BUTTON_B = 0x0002,
		BUTTON_UP = 0x0004,
		BUTTON_DOWN = 0x0008,
		BUTTON_LEFT = 0x0010,
		BUTTON_RIGHT = 0x0020,
		BUTTON_C = 0x0040,
		BUTTON_ANYWHERE = 0x1000,
		BUTTON_DIRECTIONS = BUTTON_UP | BUTTON_DOWN | BUTTON_LEFT | BUTTON_RIGHT
	};
	//! A released direction counts as just released for this many ms.
	static constexpr zaz::u32 DIRECTION_RELEASE_MS = 100;

	//! bus: where input events come from (null: the handler hears nothing).
	COnFootControlHandler(Skater* player, CControlManager* manager, EventManager* bus);
	~COnFootControlHandler() override;

	void activate() override;
	void deactivate() override;
	bool onEvent(const IEvent* ev, const EventManager* manager) override;

	//! Directions: for 100 ms after their release; other bits: whether they are in the released set.
	bool IsJustReleased(zaz::u16 button) const;
	//! Once per logic pass: holds the button keys held down, then ages the just-released set: only A stays
	//! (nothing while cheats are on).
	void UpdateRelease();

	void SetPlayer(Skater* player) { m_player = player; }
	Skater* GetPlayer() const { return m_player; }

	Skater* m_player;
	CControlManager* m_manager;
	float m_angle = 0.0f;
	float m_intensity = 0.0f;
	zaz::u16 m_buttonPressed = 0;
	zaz::u16 m_buttonHold = 0;
	zaz::u16 m_buttonJustReleased = 0;
	zaz::u32 m_upReleaseTime = 0, m_downReleaseTime = 0, m_leftReleaseTime = 0, m_rightReleaseTime = 0;

private:
	void handleKeyboard(const EvKeyboard& ev);
	void handleVirtualButton(const EvVirtualButton& ev);
	void handleStickMove(const EvStickMove& ev);
	void handleStickReleased();
	void handleAccelerometer(const EvAcceleration& ev);
	//! A key of the direction pad pressed or released.
	void directionKey(zaz::u16 bit, zaz::u16 opposite, zaz::u32& releaseTime, bool pressed);
	//! The button keys K (B) and L (A): pressed and released as the HUD's buttons are; a repeat is no press.
	void buttonKey(EvVButton::ButtonType::Type type, zaz::u16 bit, const EvKeyboard& ev);
	//! A held button, once a frame: the automata see it held, and its action goes on.
	void holdButton(zaz::u16 bit);
	//! Steers along the direction the pressed keys make, if any.
	void steerFromKeys();
	void releaseDirection(zaz::u16 bit, zaz::u32& releaseTime, zaz::u32 now);
	void press(zaz::u16 bit);
	void action(zaz::u16 bit);
	void runScript();

	EventManager* m_bus;
	bool m_attached = false;
	//! The button keys held down, held again at every logic pass as a finger on the HUD's button is.
	zaz::u16 m_keysHeld = 0;
};

#endif
