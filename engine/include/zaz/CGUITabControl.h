// zaz::gui::CGUITabControl: the engine's tab control.
#ifndef ZAZ_C_GUI_TAB_CONTROL_H
#define ZAZ_C_GUI_TAB_CONTROL_H

#include "IGUISkin.h"
#include "IGUITabControl.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class CGUITab;
class IGUIButton;
class IGUIFont;

class CGUITabControl : public IGUITabControl
{
public:
	CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
	               bool fillBackground = true, bool border = true, s32 id = -1);
	~CGUITabControl() override;

	IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
	//! Places a page made elsewhere at its number (the end for -1); a page already at that number moves to
	//! the end. A number far beyond the pages there places the page at the end.
	virtual void addTab(CGUITab* tab);
	s32 getTabCount() const override { return static_cast<s32>(Tabs.size()); }
	IGUITab* getTab(s32 idx) const override;
	bool setActiveTab(s32 idx) override;
	bool setActiveTab(IGUIElement* tab) override;
	s32 getActiveTab() const override { return ActiveTab; }
	void setTabHeight(s32 height) override;
	s32 getTabHeight() const override { return TabHeight; }
	void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
	EGUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
	void setTabExtraWidth(s32 extraWidth) override;
	s32 getTabExtraWidth() const override { return TabExtraWidth; }

	//! Scroll-button clicks, and a left release on a caption activates its page.
	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	//! A page taken out leaves the list; the later pages are renumbered.
	void removeChild(IGUIElement* child) override;
	//! The row of tabs, the active one raised, the body, then the pages; nothing without a skin.
	void draw() override;
	//! The element's attributes, then active page, border, background, row height and its alignment.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Whether the captions from startIndex on run past the row (past its scroll area with reserveScrollArea).
	bool needScrollControl(s32 startIndex = 0, bool reserveScrollArea = false);
	void scrollLeft();
	void scrollRight();
	IGUIButton* getScrollLeftButton() const { return ScrollLeftButton; }
	IGUIButton* getScrollRightButton() const { return ScrollRightButton; }
	s32 getFirstShownTab() const { return FirstShownTab; }

	//! Most empty places a page's number may open in front of it: a GUI file cannot grow the list without end.
	static const s32 MaxTabNumberGap = 64;

private:
	//! Activates the page whose caption is at p; false when none is.
	bool selectTab(core::position2d<s32> p);
	void recalculateScrollBar();
	//! Width of a tab's caption in the row; empty places are as wide as an empty caption.
	s32 tabWidth(IGUIFont* font, const CGUITab* tab) const;
	//! Top and bottom of the band that clicks on tabs are taken from.
	void rowBand(s32& y1, s32& y2) const;
	IGUIButton* makeScrollButton(EGUI_DEFAULT_ICON icon);
	IGUIFont* font() const;

	core::array<CGUITab*> Tabs;
	s32 ActiveTab = -1;
	bool Border;
	bool FillBackground;
	bool ScrollButtonsShown = false;
	s32 TabHeight;
	EGUI_ALIGNMENT VerticalAlignment = EGUIA_UPPERLEFT;
	IGUIButton* ScrollLeftButton;
	IGUIButton* ScrollRightButton;
	s32 ScrollAreaWidth = 0;
	s32 FirstShownTab = 0;
	s32 TabExtraWidth = 20;
};
} // namespace gui
} // namespace zaz

#endif
