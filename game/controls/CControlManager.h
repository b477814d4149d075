// CControlManager: the owner of the player's input during a run: the active handler, the controlled
// skater, hold timers of buttons and directions, and the input queries of the automata.
#ifndef GAME_CONTROLS_C_CONTROL_MANAGER_H
#define GAME_CONTROLS_C_CONTROL_MANAGER_H

#include "core/IUpdatable.h"
#include "script/ScriptFunction.h"
#include "script/SkateScriptWrapper.h"

#include "zazTypes.h"

class COnFootControlHandler;
class EventManager;
class IControlHandler;
class Skater;
class WorldManager;

class CControlManager : public SkateScriptWrapper, public IUpdatable
{
public:
	//! "IsJustReleasedA" answers for this many ms after A was let go.
	static constexpr int JUST_RELEASED_A_MS = 500;

	//! bus: where the handler hears input events (null: it hears none).
	explicit CControlManager(EventManager* bus = nullptr);
	~CControlManager() override;

	//! Controls `player`: the handler is made on the first call and retargeted after; then activated.
	void setTarget(Skater* player);
	//! Lets go of the skater and deactivates the handler (which is kept).
	void unsetTarget();
	void setCameraProxy(WorldManager* world) { m_worldManager = world; }
	void lock() { m_isLocked = true; }
	void unlock() { m_isLocked = false; }
	bool isLocked() const { return m_isLocked; }
	void SetEnabled(bool enabled) { m_isEnabled = enabled; }

	//! Once per logic pass: the manager's automata, then the hold timers and the release set's ageing.
	void Update(int);
	//! The application's logic pass.
	void update(double) override { Update(0); }
	void FunctionCall(const CallFunc& func, int index) override;

	// Queries on the handler's sets; all false (0) before a target was ever set.
	bool IsHoldingA() const;
	bool IsHoldingB() const;
	bool IsHoldingUp() const;
	bool IsHoldingDown() const;
	bool IsHoldingLeft() const;
	bool IsHoldingRight() const;
	bool IsPressingUp() const;
	bool IsPressingB() const;
	bool IsPressingDown() const;
	bool IsPressingLeft() const;
	bool IsPressingRight() const;
	bool IsJustPressAnywhere() const;
	bool IsJustReleasedA() const;
	bool IsJustReleasedB() const;
	bool IsJustReleasedUp() const;
	bool IsJustReleasedDown() const;
	bool IsJustReleasedLeft() const;
	bool IsJustReleasedRight() const;
	//! Whether the button or direction (a COnFootControlHandler::BUTTON_ bit) was let go in this logic pass:
	//! a release is seen in that pass only, where the directions answer "just released" for 100 ms.
	bool WasReleasedInThisPass(zaz::u16 button) const;
	float GetIntensity() const;
	//! Marks up as pressed (the tutorial's nudge).
	void PressUp();
	void ReleaseAllKeys();

	COnFootControlHandler* GetOnFootHandler() const { return m_onFootCH; }

	// --- Script functions ---------------------------------------------------------------------------
	void script_dummy_fn(const CallFunc&) {}
	void script_IsHoldingA(const CallFunc& func);
	void script_IsJustPressA(const CallFunc& func);
	void script_IsHoldingB(const CallFunc& func);
	void script_IsJustPressB(const CallFunc& func);
	void script_IsPressingUp(const CallFunc& func);
	void script_IsPressingDown(const CallFunc& func);
	void script_IsPressingLeft(const CallFunc& func);
	void script_IsPressingRight(const CallFunc& func);
	void script_IsJustReleasedA(const CallFunc& func);
	void script_ResetJustReleasedA(const CallFunc& func);
	void script_IsJustReleasedB(const CallFunc& func);
	void script_IsJustReleasedUp(const CallFunc& func);
	void script_IsJustReleasedDown(const CallFunc& func);
	void script_IsJustReleasedLeft(const CallFunc& func);
	void script_IsJustReleasedRight(const CallFunc& func);
	void script_IsJustPressAnywhere(const CallFunc& func);
	static const ScriptFunction<CControlManager> s_functions[17];

	const int m_firstFunctionIdx;
	IControlHandler* m_handler = nullptr;
	COnFootControlHandler* m_onFootCH = nullptr;
	Skater* m_player = nullptr;
	WorldManager* m_worldManager = nullptr;
	bool m_isLocked = false;
	bool m_isEnabled = true;
	int m_timeAIsHold = 0;
	int m_timeABeenRelease = 0;
	int m_timeBIsHold = 0;
	int m_timeUpIsHold = 0, m_timeDownIsHold = 0, m_timeLeftIsHold = 0, m_timeRightIsHold = 0;
	zaz::u32 attackTimer = 0;

private:
	bool held(zaz::u16 bit) const;
	bool pressed(zaz::u16 bit) const;
	bool justReleased(zaz::u16 bit) const;
	//! 1 when `on` and the timer reached the call's "time" (default -1), else 0.
	void pushHeldFor(const CallFunc& func, bool on, int timer);
	void pushBool(bool value) { PushNumber(value ? 1.0f : 0.0f); }

	EventManager* m_bus;
};

#endif
