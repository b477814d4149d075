// zaz::gui::CGUIMenu: the menu bar, a context menu laid out as a strip of titles along its parent's top.
#ifndef ZAZ_C_GUI_MENU_H
#define ZAZ_C_GUI_MENU_H

#include "CGUIContextMenu.h"

namespace zaz
{
namespace gui
{
class CGUIMenu : public CGUIContextMenu
{
public:
	CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	//! Presses open and close the titles' sub-menus and choose their items; moves follow the pointer while a
	//! sub-menu is open; losing the focus closes everything but keeps the bar.
	bool OnEvent(const SEvent& event) override;
	//! The tool-bar pane, the titles, then the open sub-menu; nothing without a skin.
	void draw() override;
	//! Follows the parent's width.
	void updateAbsolutePosition() override;

	//! Titles side by side, as high as the menu font's "A" plus 5 and as wide as the parent; each sub-menu
	//! drops down below its title.
	void recalculateSize() override;
	core::rect<s32> getHRect(const SItem& item, const core::rect<s32>& absolute) const override;
	core::rect<s32> getRect(const SItem& item, const core::rect<s32>& absolute) const override;

private:
	bool onMousePressed(const core::position2d<s32>& p);
};
} // namespace gui
} // namespace zaz

#endif
