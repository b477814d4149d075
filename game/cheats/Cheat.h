// Cheat: one hidden debugging action, run when its sequence of four keys is released in order while the
// cheat gate is open.
#ifndef GAME_CHEATS_CHEAT_H
#define GAME_CHEATS_CHEAT_H

#include <vector>

class CControlManager;
class CheatManager;

class Cheat
{
public:
	enum EKey
	{
		A = 0,
		B = 1,
		UP = 2,
		DOWN = 3,
		LEFT = 4,
		RIGHT = 5
	};
	static constexpr int NAME_SIZE = 64;

	Cheat();
	//! The name is cut to 63 characters (empty when null).
	Cheat(const std::vector<EKey>& keys, const char* name);
	Cheat(EKey k1, EKey k2, EKey k3, EKey k4, void (*action)(), const char* name);
	virtual ~Cheat() = default;

	//! One input step on the manager's keys; true while the cheat listens with its progress kept.
	virtual bool Update(double dt);
	//! The expected key advances the sequence (true); any other restarts it (false).
	virtual bool UpdateKey(EKey key);
	//! Alert, sound and the action.
	virtual void Activate();
	virtual bool Activated() const { return m_bActivated; }
	virtual void SetCallback(void (*action)()) { m_pCallback = action; }
	virtual void InvokeCallback();

	//! The manager whose keys, gate, alert and sound the cheat uses (set when it is added).
	CheatManager* m_manager = nullptr;

	std::vector<EKey> m_keys;
	int m_iKeyIdx = 0;
	bool m_bActivated = false;
	char m_name[NAME_SIZE] = {};
	void (*m_pCallback)() = nullptr;

private:
	void setName(const char* name);
};

#endif
