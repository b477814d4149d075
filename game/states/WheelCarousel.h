// WheelCarousel: the main menu's carousel on the 3D wheel of the menus (SubSpinMenuFramework and its SpinMenu).
#ifndef GAME_STATES_WHEEL_CAROUSEL_H
#define GAME_STATES_WHEEL_CAROUSEL_H

#include "states/IMainMenuCarousel.h"

class SubSpinMenuFramework;

class WheelCarousel : public IMainMenuCarousel
{
public:
	//! Takes the carousel over.
	explicit WheelCarousel(SubSpinMenuFramework* carousel);
	~WheelCarousel() override;
	WheelCarousel(const WheelCarousel&) = delete;
	WheelCarousel& operator=(const WheelCarousel&) = delete;

	//! The wheel of the description file over the library's elements; without a description file, or when
	//! the wheel cannot be built, a flat carousel over the library (FlatMenuCarousel::Create).
	static IMainMenuCarousel* Create(const char* descriptionFile, const char* libraryFile);

	void Update() override;
	void Render() override;
	unsigned GetElementCount() const override;
	bool SetElementCount(unsigned count) override;
	unsigned GetCurrentElement() const override;
	bool IsCurrentItemChanged() const override;
	void SetCurrentItem(unsigned position) override;
	void SetArrangement(unsigned position, unsigned element) override;
	void RotateCW() override;
	void RotateCCW() override;
	Rotation GetRotation() const override;
	bool JustStartedSpinning() const override;
	void SetEnabled(bool enabled) override;
	void SetInertia(bool enabled, float baseSpinSpeed) override;
	void PlayElementAnim(unsigned element, const char* name, bool loop) override;
	zaz::scene::ISceneNode* GetElementNode(unsigned element) const override;
	zaz::scene::ISceneNode* GetLockNode(unsigned element) const override;

private:
	SubSpinMenuFramework* m_carousel;
};

#endif
