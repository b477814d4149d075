// Base of the SDK's web-service components: the observer, the game id and the user id.
#ifndef OVRIN_COMPONENT_H
#define OVRIN_COMPONENT_H

#include <cstdint>
#include <string>

class OvrinObserver;

class OvrinComponent
{
public:
	virtual ~OvrinComponent() = default;

	//! Called once per frame by the owner.
	virtual void Update() = 0;

	void RegisterObserver(OvrinObserver* observer) { m_observer = observer; }
	void SetGGI(uint32_t id) { m_ggi = id; }
	uint32_t GetGGI() const { return m_ggi; }
	//! Keeps a copy of the user id (null forgets it).
	void SetUID(const char* uid);
	//! The user id, or null until set; owned by the component.
	const char* GetUID() const { return m_hasUid ? m_uid.c_str() : nullptr; }

protected:
	OvrinObserver* m_observer = nullptr;
	uint32_t m_ggi = 0;
	std::string m_uid;
	bool m_hasUid = false;
};

#endif
