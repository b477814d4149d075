// zaz::gui::CGUIListBox: the engine's list box with its vertical scroll bar.
#ifndef ZAZ_C_GUI_LIST_BOX_H
#define ZAZ_C_GUI_LIST_BOX_H

#include "IGUIListBox.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class IGUIFont;
class IGUIScrollBar;

class CGUIListBox : public IGUIListBox
{
public:
	CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	            bool clip = true, bool drawBack = false, bool moveOverSelect = false);
	~CGUIListBox() override;

	u32 getItemCount() const override { return Items.size(); }
	const wchar_t* getListItem(u32 id) const override;
	u32 addItem(const wchar_t* text) override { return addItem(text, -1); }
	u32 addItem(const wchar_t* text, s32 icon) override;
	void removeItem(u32 id) override;
	s32 getIcon(u32 id) const override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	void clear() override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 id) override;
	void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
	bool isAutoScrollEnabled() const override { return AutoScroll; }
	void setItemOverrideColor(u32 index, const video::SColor& color) override;
	void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color) override;
	void clearItemOverrideColor(u32 index) override;
	void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) override;
	bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const override;
	void setItem(u32 index, const wchar_t* text, s32 icon) override;
	s32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
	void swapItems(u32 index1, u32 index2) override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	//! The element's attributes, the flags, and each item's text and used override colours.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Pixel height of one row: the font's "A" plus 4, 0 without a font.
	s32 getItemHeight() const { return ItemHeight; }
	IGUIScrollBar* getScrollBar() const { return ScrollBar; }

	//! Milliseconds within which a repeated click chooses again and typed characters extend the search.
	static const u32 RepeatInterval = 500;

private:
	struct ListItemOverrideColor
	{
		bool Use = false;
		video::SColor Color;
	};
	struct ListItem
	{
		core::stringw text;
		s32 icon = -1;
		ListItemOverrideColor OverrideColors[EGUI_LBC_COUNT];
	};

	bool handleEvent(const SEvent& event);
	//! The attribute names of a colour kind's flag and colour; false for a kind out of range.
	static bool getSerializationLabels(EGUI_LISTBOX_COLOR kind, core::stringc& useColorLabel,
	                                   core::stringc& colorLabel);
	void recalculateItemHeight();
	void recalculateItemWidth(s32 icon);
	void recalculateScrollPos();
	void selectNew(s32 ypos, bool onlyHover);
	//! Brings Selected into the items: below them to the first, beyond them to the last.
	void clampSelection();
	bool onKeyPress(const SEvent::SKeyInput& key);
	bool onTypeAhead(wchar_t c);
	bool onMouse(const SEvent::SMouseInput& mouse);
	//! The first item after the selection, wrapping round to it, whose text begins with KeyBuffer; -1 for none.
	s32 findTypeAheadMatch() const;
	bool itemBeginsWithKeyBuffer(s32 index) const;
	video::SColor colorOf(const ListItem& item, EGUI_LISTBOX_COLOR kind) const;

	core::array<ListItem> Items;
	s32 Selected = -1;
	s32 ItemHeight = 0;
	s32 TotalItemHeight = 0;
	s32 ItemsIconWidth = 0;
	IGUIFont* Font = nullptr;
	IGUISpriteBank* IconBank = nullptr;
	IGUIScrollBar* ScrollBar = nullptr;
	bool Selecting = false;
	bool DrawBack;
	bool MoveOverSelect;
	u32 selectTime = 0;
	bool AutoScroll = true;
	core::stringw KeyBuffer;
	u32 LastKeyTime = 0;
	bool HighlightWhenNotFocused = true;
};
} // namespace gui
} // namespace zaz

#endif
