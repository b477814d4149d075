// FlatMenuCarousel: a carousel without a wheel model: positions over an element library, turned one step at a time.
#ifndef GAME_STATES_FLAT_MENU_CAROUSEL_H
#define GAME_STATES_FLAT_MENU_CAROUSEL_H

#include "states/IMainMenuCarousel.h"

#include <vector>

//! Stands in for the 3D carousel until the wheel scenes exist: it keeps the positions, the arrangement
//! and the rotation state the menu reads, settles every step on the next Update and draws nothing.
class FlatMenuCarousel : public IMainMenuCarousel
{
public:
	//! A carousel over `elementCount` elements, all shown, in library order.
	explicit FlatMenuCarousel(unsigned elementCount);

	//! One over the records of the element library file; null (with a log line) when the library is
	//! missing or empty.
	static IMainMenuCarousel* Create(const char* descriptionFile, const char* libraryFile);

	void Update() override;
	void Render() override {}
	unsigned GetElementCount() const override { return m_count; }
	bool SetElementCount(unsigned count) override;
	unsigned GetCurrentElement() const override { return m_current; }
	bool IsCurrentItemChanged() const override { return m_changed; }
	void SetCurrentItem(unsigned position) override;
	void SetArrangement(unsigned position, unsigned element) override;
	void RotateCW() override { startStep(ROTATION_CW); }
	void RotateCCW() override { startStep(ROTATION_CCW); }
	Rotation GetRotation() const override { return m_rotation; }
	bool JustStartedSpinning() const override { return false; }
	void SetEnabled(bool enabled) override { m_enabled = enabled; }
	void SetInertia(bool, float) override {}
	void PlayElementAnim(unsigned, const char*, bool) override {}
	zaz::scene::ISceneNode* GetElementNode(unsigned) const override { return nullptr; }
	zaz::scene::ISceneNode* GetLockNode(unsigned) const override { return nullptr; }

	unsigned GetArrangement(unsigned position) const { return position < m_arrangement.size() ? m_arrangement[position] : 0; }
	bool IsEnabled() const { return m_enabled; }

private:
	void startStep(Rotation rotation);

	unsigned m_libraryCount;
	unsigned m_count;
	unsigned m_current = 0;
	bool m_changed = false;
	bool m_enabled = true;
	Rotation m_rotation = ROTATION_NONE;
	int m_stepUpdates = 0; // Updates until the running step settles
	std::vector<unsigned> m_arrangement;
};

#endif
