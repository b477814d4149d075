// What windows and the window-like dialogs share: their title-bar buttons, their dragging and their frame.
#ifndef ZAZ_GUI_WINDOW_CHROME_H
#define ZAZ_GUI_WINDOW_CHROME_H

#include "IGUISkin.h"
#include "SEvent.h"
#include "position2d.h"
#include "rect.h"

namespace zaz
{
namespace gui
{
class IGUIButton;
class IGUIElement;
class IGUIEnvironment;

//! A rectangle of that size centred in parent, dropping half pixels; at the origin without a parent.
core::rect<s32> centredRect(IGUIElement* parent, s32 width, s32 height);

//! Width of the title-bar buttons: the skin's size, 15 without a skin.
s32 titleButtonWidth(IGUISkin* skin);

//! The skin's default text, or fallback without a skin.
const wchar_t* skinText(IGUISkin* skin, EGUI_DEFAULT_TEXT which, const wchar_t* fallback);

//! A button owned by parent alone, made directly so that an element built without an environment gets its
//! buttons too.
IGUIButton* addOwnedButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                           const wchar_t* caption, const wchar_t* toolTip = nullptr);

//! A button in parent's title bar at rectangle: a sub-element outside tab navigation that keeps its distance to
//! the parent's right edge, showing the skin's icon in the window-symbol colour when the skin has a sprite bank.
IGUIButton* addTitleBarButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                              const wchar_t* toolTip, EGUI_DEFAULT_ICON icon);

//! A dialog button (OK, Cancel) pinned to the parent's right edge like the title-bar buttons.
IGUIButton* addDialogButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                            const wchar_t* caption);

//! The close, OK and Cancel buttons of a dialog: the close button in the title bar, OK and Cancel stacked at the
//! right edge. Each is grabbed for the dialog, which drops them when it goes.
void addCloseOkCancelButtons(IGUIEnvironment* environment, IGUIElement* dialog, IGUIButton*& close, IGUIButton*& ok,
                             IGUIButton*& cancel);

//! Draws the skin's window background with its title bar over element and the title inside the bar, moved in
//! by leftInset and topInset and kept clear of the title-bar buttons. Nothing without a skin.
void drawWindowFrame(IGUIElement* element, IGUISkin* skin, s32 leftInset, s32 topInset);

//! The left-button press, release and pointer moves of a draggable element; true when one of them was used.
//! A press starts a drag at the pointer, a release ends it, and a move while dragging moves the element by the
//! pointer's travel since the anchor. While the pointer is on or outside the parent's border nothing moves and
//! the anchor stays, so the whole distance follows once the pointer is back inside.
bool handleDragMouse(bool& isDragging, core::position2d<s32>& anchor, IGUIElement* element,
                     const SEvent::SMouseInput& mouse);
} // namespace gui
} // namespace zaz

#endif
