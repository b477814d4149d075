// WheelCarousel: the main menu's operations on the wheel's fields.
#include "states/WheelCarousel.h"

#include "core/Logs.h"
#include "menus/SpinMenu.h"
#include "menus/SubSpinMenuFramework.h"
#include "states/FlatMenuCarousel.h"
#include "world/SimpleAnimatedWorldObject.h"

#include <string>

// Adapts a spinning wheel to the carousel interface by reading and setting the fields of the
// framework and its wheel directly. Create builds the framework and wraps it only if it has a
// wheel and at least one element, since the methods here use the wheel without testing for null.
// Positions on the wheel and elements of the library are separate numbers, joined by the
// arrangement map.
WheelCarousel::WheelCarousel(SubSpinMenuFramework* carousel)
	: m_carousel(carousel)
{
}

WheelCarousel::~WheelCarousel()
{
	// The wrapper owns the framework from construction on.
	delete m_carousel;
}

IMainMenuCarousel* WheelCarousel::Create(const char* descriptionFile, const char* libraryFile)
{
	SubSpinMenuFramework* carousel = new SubSpinMenuFramework(descriptionFile, libraryFile);
	if (carousel->m_spinMenu != nullptr && carousel->m_numElements > 0)
		return new WheelCarousel(carousel);
	// Not wrapped, so nothing else would free it before the flat carousel takes over.
	delete carousel;
	Logs::warning((std::string("No wheel from ") + descriptionFile + ": the carousel over " + libraryFile + " is shown flat").c_str());
	return FlatMenuCarousel::Create(descriptionFile, libraryFile);
}

void WheelCarousel::Update()
{
	m_carousel->Update();
}

void WheelCarousel::Render()
{
	m_carousel->m_spinMenu->Render();
}

unsigned WheelCarousel::GetElementCount() const
{
	return m_carousel->m_spinMenu->m_numItems;
}

// The wheel turns over the first `count` positions of its arrangement; the library's elements stay loaded.
bool WheelCarousel::SetElementCount(unsigned count)
{
	if (count == 0 || count > m_carousel->m_numElements)
		return false;
	SpinMenu& wheel = *m_carousel->m_spinMenu;
	wheel.m_numItems = count;
	// A front position beyond the new count is wrapped into it: position 7 with a count of 5
	// becomes 2.
	if (m_carousel->m_currentElement >= count)
		m_carousel->SetCurrentItem(m_carousel->m_currentElement % count);
	return true;
}

unsigned WheelCarousel::GetCurrentElement() const
{
	return m_carousel->m_currentElement;
}

bool WheelCarousel::IsCurrentItemChanged() const
{
	return m_carousel->m_isCurrentItemChanged;
}

void WheelCarousel::SetCurrentItem(unsigned position)
{
	// Wraps instead of refusing: with 5 positions, 6 becomes 1. The count must not be 0 here,
	// which SetElementCount ensures by refusing it.
	m_carousel->SetCurrentItem(position % GetElementCount());
}

void WheelCarousel::SetArrangement(unsigned position, unsigned element)
{
	// Out-of-range pairs are ignored; an element already shown elsewhere is accepted.
	if (position < m_carousel->m_arrangementMap.size() && element < m_carousel->m_numElements)
		m_carousel->m_arrangementMap[position] = element;
}

void WheelCarousel::RotateCW()
{
	m_carousel->m_spinMenu->RotateCW();
}

void WheelCarousel::RotateCCW()
{
	m_carousel->m_spinMenu->RotateCCW();
}

IMainMenuCarousel::Rotation WheelCarousel::GetRotation() const
{
	// Converted by number, so both enumerations must keep the same order.
	return static_cast<Rotation>(m_carousel->m_spinMenu->m_rotation);
}

bool WheelCarousel::JustStartedSpinning() const
{
	return m_carousel->m_spinMenu->m_bJustStartedSpinning;
}

void WheelCarousel::SetEnabled(bool enabled)
{
	m_carousel->m_spinMenu->m_isEnabled = enabled;
}

void WheelCarousel::SetInertia(bool enabled, float baseSpinSpeed)
{
	m_carousel->m_spinMenu->m_enabledInertia = enabled;
	m_carousel->m_spinMenu->m_baseSpinSpeed = baseSpinSpeed;
}

void WheelCarousel::PlayElementAnim(unsigned element, const char* name, bool loop)
{
	SimpleAnimatedWorldObject* model = element < m_carousel->m_elements.size() ? m_carousel->m_elements[element] : nullptr;
	if (!model)
		return;
	model->SetAnim(name, loop, 1.0f);
	// Plays the current clip, so SetAnim has to come first.
	model->PlayCurAnimFromStart();
}

zaz::scene::ISceneNode* WheelCarousel::GetElementNode(unsigned element) const
{
	return element < m_carousel->m_elementSceneNode.size() ? m_carousel->m_elementSceneNode[element] : nullptr;
}

zaz::scene::ISceneNode* WheelCarousel::GetLockNode(unsigned element) const
{
	return element < m_carousel->m_lockNode.size() ? m_carousel->m_lockNode[element] : nullptr;
}
