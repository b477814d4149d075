// FlatMenuCarousel: positions, arrangement and one-step rotations without a scene.
#include "states/FlatMenuCarousel.h"

#include "core/Logs.h"
#include "world/SimpleAnimatedObjectDescriptorArray.h"

#include <string>

FlatMenuCarousel::FlatMenuCarousel(unsigned elementCount)
	: m_libraryCount(elementCount)
	, m_count(elementCount)
{
	for (unsigned i = 0; i < elementCount; ++i)
		m_arrangement.push_back(i);
}

IMainMenuCarousel* FlatMenuCarousel::Create(const char*, const char* libraryFile)
{
	const SimpleAnimatedObjectDescriptorArray library(libraryFile);
	if (library.m_num == 0)
	{
		Logs::error((std::string("Carousel library ") + libraryFile + " holds no element: no carousel").c_str());
		return nullptr;
	}
	return new FlatMenuCarousel(library.m_num);
}

bool FlatMenuCarousel::SetElementCount(unsigned count)
{
	if (count == 0 || count > m_libraryCount)
		return false;
	m_count = count;
	m_current %= m_count;
	return true;
}

void FlatMenuCarousel::SetCurrentItem(unsigned position)
{
	m_current = position % m_count;
}

void FlatMenuCarousel::SetArrangement(unsigned position, unsigned element)
{
	if (position < m_arrangement.size() && element < m_libraryCount)
		m_arrangement[position] = element;
}

// A step runs through one whole Update and settles at the next, as a wheel's would after its animation.
void FlatMenuCarousel::startStep(Rotation rotation)
{
	if (m_enabled && m_rotation == ROTATION_NONE)
	{
		m_rotation = rotation;
		m_stepUpdates = 2;
	}
}

void FlatMenuCarousel::Update()
{
	m_changed = false;
	if (m_rotation == ROTATION_NONE || --m_stepUpdates > 0)
		return;
	// Clockwise brings the previous position to the front, as the wheel's clockwise clip does.
	const unsigned previous = m_current;
	m_current = m_rotation == ROTATION_CW ? (m_current + m_count - 1) % m_count : (m_current + 1) % m_count;
	m_changed = m_current != previous;
	m_rotation = ROTATION_NONE;
}
