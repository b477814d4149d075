// CheatManager: the cheat gate (four screen rectangles tapped in order) and the five cheats that listen to
// the keys while it is open, with the activation alert's timer.
#ifndef GAME_CHEATS_CHEAT_MANAGER_H
#define GAME_CHEATS_CHEAT_MANAGER_H

#include "core/IUpdatable.h"

#include "rect.h"

#include <functional>
#include <vector>

class Cheat;
class CControlManager;
class EventManager;
class TouchScreenBase;

class CheatManager : public IUpdatable
{
public:
	//! A gate rectangle by its corners, in the landscape touch coordinates of the 480 x 320 screen.
	struct Rect
	{
		float x0, y0, x1, y1;
		bool Holds(float x, float y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
	};
	//! The gate, tapped in this order: four places of the screen where the HUD takes no touch.
	static const Rect GATE[4];
	//! Touches count for the gate only inside this rectangle (the whole screen).
	static const Rect SAMPLING;
	static constexpr float ALERT_SECONDS = 3.0f;

	//! What the manager reads and tells outside itself; by default the running application's.
	struct Services
	{
		std::function<const CControlManager*()> controls;
		std::function<const TouchScreenBase*()> touches;
		EventManager* bus = nullptr;
		//! The skater's alert text, which the HUD shows.
		std::function<void(const char*)> setAlertText;
		std::function<void(const char*)> playSound;
		//! The nominal frame time (s).
		std::function<float()> frameTime;
	};

	CheatManager();
	explicit CheatManager(Services services);
	~CheatManager() override;
	CheatManager(const CheatManager&) = delete;
	CheatManager& operator=(const CheatManager&) = delete;

	void update(double dt) override;
	//! Adds the five cheats.
	virtual void Init();
	virtual void Enable(bool enabled) { m_bEnabled = enabled; }
	virtual bool IsCheatOn() const { return m_bCheatOn; }
	//! Adds a cheat (owned) at the end.
	void AddCheat(Cheat* cheat);

	const CControlManager* Controls() const { return m_services.controls ? m_services.controls() : nullptr; }
	//! The activation alert: its text, 3 s on the timer, the sound and the HUD's alert events.
	void ShowAlert(const char* text);

	float m_alertTimer = 0.0f;
	bool m_bCheatOn = false;
	bool m_bEnabled = false;
	std::vector<Rect> m_rects;
	std::vector<bool> m_bKeyDown;
	int m_iRectIdx = 0;
	std::vector<Cheat*> m_cheats;

private:
	void updateAlert();
	void updateCheats(double dt);
	void updateGate();
	Services m_services;
};

#endif
