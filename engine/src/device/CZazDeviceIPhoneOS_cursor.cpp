// The touch-screen device's cursor control: a stored pointer position, absolute and relative.
#include "CZazDeviceIPhoneOS.h"

namespace zaz
{
namespace
{
f32 inverseOf(s32 size)
{
	return size != 0 ? 1.0f / static_cast<f32>(size) : 0.0f;
}

// A reference rectangle's side of 0 or an odd number of pixels grows by one.
bool needsOnePixelMore(s32 side)
{
	return side == 0 || (side % 2) != 0;
}
} // namespace

CZazDeviceIPhoneOS::CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize)
	: CursorPos(0, 0)
	, WindowSize(windowSize)
	, InvWindowSize(inverseOf(windowSize.Width), inverseOf(windowSize.Height))
{
}

void CZazDeviceIPhoneOS::CCursorControl::setPosition(f32 x, f32 y)
{
	setPosition(static_cast<s32>(x * static_cast<f32>(WindowSize.Width)),
	            static_cast<s32>(y * static_cast<f32>(WindowSize.Height)));
}

void CZazDeviceIPhoneOS::CCursorControl::setPosition(const core::position2d<s32>& pos)
{
	if (pos != CursorPos)
		setPosition(pos.X, pos.Y);
}

// The platform's pointer is a finger: there is nothing to move.
void CZazDeviceIPhoneOS::CCursorControl::setPosition(s32 x, s32 y)
{
	CursorPos.X = x;
	CursorPos.Y = y;
}

core::position2d<f32> CZazDeviceIPhoneOS::CCursorControl::getRelativePosition()
{
	if (UseReferenceRect)
		return core::position2d<f32>(static_cast<f32>(CursorPos.X) / static_cast<f32>(ReferenceRect.getWidth()),
		                             static_cast<f32>(CursorPos.Y) / static_cast<f32>(ReferenceRect.getHeight()));
	return core::position2d<f32>(static_cast<f32>(CursorPos.X) * InvWindowSize.Width,
	                             static_cast<f32>(CursorPos.Y) * InvWindowSize.Height);
}

void CZazDeviceIPhoneOS::CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
	UseReferenceRect = rect != nullptr;
	if (!rect)
		return;
	ReferenceRect = *rect;
	if (needsOnePixelMore(ReferenceRect.getHeight()))
		ReferenceRect.LowerRightCorner.Y += 1;
	if (needsOnePixelMore(ReferenceRect.getWidth()))
		ReferenceRect.LowerRightCorner.X += 1;
}
} // namespace zaz
