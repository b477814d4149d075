// How each side of an element follows a change of its parent's size.
#ifndef ZAZ_E_GUI_ALIGNMENT_H
#define ZAZ_E_GUI_ALIGNMENT_H

#include "zazTypes.h"

namespace zaz
{
namespace gui
{
enum EGUI_ALIGNMENT : s32
{
	//! The side keeps its distance to the parent's upper-left corner.
	EGUIA_UPPERLEFT = 0,
	//! The side keeps its distance to the parent's lower-right corner.
	EGUIA_LOWERRIGHT,
	//! The side moves by half the parent's change.
	EGUIA_CENTER,
	//! The side stays at its fraction of the parent's size.
	EGUIA_SCALE
};

//! The four names and a null entry.
const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", nullptr};
} // namespace gui
} // namespace zaz

#endif
