// zaz::gui::CGUIContextMenu: the engine's context menu, also the base of the menu bar.
#ifndef ZAZ_C_GUI_CONTEXT_MENU_H
#define ZAZ_C_GUI_CONTEXT_MENU_H

#include "IGUIContextMenu.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class IGUIFont;
class IGUISkin;

class CGUIContextMenu : public IGUIContextMenu
{
public:
	//! getFocus: take the focus at once. allowFocusChange: let the focus go and then remove itself; when
	//! false the menu refuses the focus (sub-menus).
	CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	                bool getFocus = true, bool allowFocusChange = true);
	~CGUIContextMenu() override;

	u32 getItemCount() const override { return Items.size(); }
	u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
	            bool checked = false) override;
	void addSeparator() override;
	const wchar_t* getItemText(u32 idx) const override;
	void setItemText(u32 idx, const wchar_t* text) override;
	bool isItemEnabled(u32 idx) const override;
	void setItemEnabled(u32 idx, bool enabled) override;
	void setItemChecked(u32 idx, bool checked) override;
	bool isItemChecked(u32 idx) const override;
	//! The highlight stays on the item it was on (none when that item goes); the item's sub-menu goes with it.
	void removeItem(u32 idx) override;
	void removeAllItems() override;
	s32 getSelectedItem() const override { return Highlighted; }
	s32 getItemCommandId(u32 idx) const override;
	void setItemCommandId(u32 idx, s32 id) override;
	IGUIContextMenu* getSubMenu(u32 idx) const override;

	//! Pointer moves highlight (and open sub-menus), a left release chooses, losing the focus ends the menu.
	bool OnEvent(const SEvent& event) override;
	//! Menu pane, items with arrows and check marks, then the open sub-menus; nothing without a skin.
	void draw() override;
	//! Clears the highlight and hides every sub-menu, then shows or hides the menu.
	void setVisible(bool visible) override;
	//! The element's attributes, "Position", "ParentItem" for a sub-menu, "ItemCount" and each item's keys.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them back, attaching itself to its parent menu's item "ParentItem".
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	struct SItem
	{
		core::stringw Text;
		bool IsSeparator = false;
		bool Enabled = true;
		bool Checked = false;
		//! Laid out: the room the item takes.
		core::dimension2d<s32> Size = core::dimension2d<s32>(0, 0);
		//! Laid out: distance of the item's top (of its left edge in a menu bar) from the menu's.
		s32 Offset = 0;
		//! Held with one reference, or null.
		CGUIContextMenu* SubMenu = nullptr;
		s32 CommandId = -1;
	};

	//! Attaches menu to an item (null detaches); the menu is hidden and refuses the focus from then on.
	virtual void setSubMenu(u32 index, CGUIContextMenu* menu);
	//! Lays the items out; without a skin or a menu font nothing changes.
	virtual void recalculateSize();
	//! Highlights the item under p (screen coordinates), asking the open sub-menu first; true on a hit.
	virtual bool highlight(const core::position2d<s32>& p, bool canOpenSubMenu);
	//! 0: p hit nothing of the menu; 1: an item was chosen and reported; 2: the item cannot be chosen.
	virtual u32 sendClick(const core::position2d<s32>& p);
	//! The item's highlight rectangle inside absolute.
	virtual core::rect<s32> getHRect(const SItem& item, const core::rect<s32>& absolute) const;
	//! The item's text rectangle inside absolute.
	virtual core::rect<s32> getRect(const SItem& item, const core::rect<s32>& absolute) const;

	//! The receiver of selection events while the menu has no parent, for the whole menu tree.
	void setEventParent(IGUIElement* parent);
	bool hasOpenSubMenu() const;
	void closeAllSubMenus();

	const SItem& getItem(u32 idx) const { return Items[idx]; }

protected:
	//! Takes the skin's menu font when it changed since the last layout; false without a skin.
	bool refreshFont();
	//! The first item whose sub-menu is open, -1 for none.
	s32 openSubMenuItem() const;
	//! Drops the item's reference on its sub-menu and forgets it.
	void dropSubMenu(SItem& item);
	void setHighlighted(s32 index);

	s32 Highlighted = -1;
	core::array<SItem> Items;
	core::position2d<s32> Position;
	u32 HighlightTime = 0;
	IGUIElement* EventParent = nullptr;
	bool AllowFocusChange;
	IGUIFont* LastFont = nullptr;

private:
	void drawItem(const SItem& item, bool highlighted, IGUISkin* skin, IGUIFont* font);
};
} // namespace gui
} // namespace zaz

#endif
