// zaz::gui::ICursorControl: the pointer position in window pixels and relative to the window.
#ifndef ZAZ_I_CURSOR_CONTROL_H
#define ZAZ_I_CURSOR_CONTROL_H

#include "IReferenceCounted.h"
#include "position2d.h"
#include "rect.h"

namespace zaz
{
namespace gui
{
class ICursorControl : public virtual IReferenceCounted
{
public:
	virtual void setVisible(bool visible) = 0;
	virtual bool isVisible() const = 0;

	//! Relative position: 0..1 across the window (or the reference rectangle).
	virtual void setPosition(const core::position2d<f32>& pos) = 0;
	virtual void setPosition(f32 x, f32 y) = 0;
	//! Absolute position in pixels.
	virtual void setPosition(const core::position2d<s32>& pos) = 0;
	virtual void setPosition(s32 x, s32 y) = 0;

	virtual core::position2d<s32> getPosition() = 0;
	virtual core::position2d<f32> getRelativePosition() = 0;

	//! Relative positions are then taken within rect; null goes back to the whole window.
	virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;
};
} // namespace gui
} // namespace zaz

#endif
