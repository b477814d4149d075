// zaz::gui::CGUIEditBox: the engine's edit box.
#ifndef ZAZ_C_GUI_EDIT_BOX_H
#define ZAZ_C_GUI_EDIT_BOX_H

#include "IGUIEditBox.h"
#include "zazArray.h"

namespace zaz
{
class IOSOperator;
namespace gui
{
class CGUIEditBox : public IGUIEditBox
{
public:
	CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	            const core::rect<s32>& rectangle);
	~CGUIEditBox() override;

	void setOverrideFont(IGUIFont* font) override;
	void setOverrideColor(video::SColor color) override;
	void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
	void setDrawBorder(bool border) override { Border = border; }
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override { return WordWrap; }
	void setMultiLine(bool enable) override { MultiLine = enable; }
	bool isMultiLineEnabled() const override { return MultiLine; }
	void setAutoScroll(bool enable) override { AutoScroll = enable; }
	bool isAutoScrollEnabled() const override { return AutoScroll; }
	void setPasswordBox(bool passwordBox, wchar_t passwordChar) override;
	bool isPasswordBox() const override { return PasswordBox; }
	core::dimension2d<s32> getTextDimension() override;
	void setMax(u32 max) override;
	u32 getMax() const override { return MaxChars; }

	void setText(const wchar_t* text) override;
	void updateAbsolutePosition() override;
	bool OnEvent(const SEvent& event) override;
	void draw() override;
	//! Colours, limit, modes, mask and alignment, then the element's attributes; the border is not kept.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The cursor and the two ends of the selection (equal ends: no selection).
	s32 getCursorPosition() const { return CursorPos; }
	s32 getSelectionBegin() const { return SelectionBegin; }
	s32 getSelectionEnd() const { return SelectionEnd; }
	//! The lines of the last wrap and where each starts in the text.
	const core::array<core::stringw>& getWrappedLines() const { return WrappedLines; }
	//! Horizontal and vertical scroll offsets in pixels.
	s32 getHScrollPos() const { return HScrollPos; }
	s32 getVScrollPos() const { return VScrollPos; }

	//! Milliseconds of one cursor blink, of which the first half shows it.
	static const u32 BlinkPeriod = 700;

private:
	IGUIFont* getActiveFont() const;
	bool isSingleLine() const { return !WordWrap && !MultiLine; }
	bool hasSelection() const { return SelectionBegin != SelectionEnd; }
	s32 selectionLow() const { return SelectionBegin < SelectionEnd ? SelectionBegin : SelectionEnd; }
	s32 selectionHigh() const { return SelectionBegin < SelectionEnd ? SelectionEnd : SelectionBegin; }
	void clearSelection() { SelectionBegin = SelectionEnd = 0; }
	//! Starts a keyboard selection at the cursor when none is running and moves its end.
	void extendSelectionTo(s32 end);
	//! Removes the characters from..to (exclusive) of Text.
	void eraseText(s32 from, s32 to);

	void breakText();
	void setTextRect(s32 line);
	s32 getCursorPos(s32 x, s32 y);
	s32 getLineFromPos(s32 pos) const;
	void calculateScrollPos();
	void inputChar(wchar_t c);
	bool processKey(const SEvent::SKeyInput& key);
	//! Control with a key; textChanged is set by cut and paste.
	bool processControlKey(const SEvent::SKeyInput& key, bool& textChanged);
	void moveVertically(bool up, bool shift);
	void moveToLineEdge(bool toEnd, bool shift);
	void copySelection();
	void paste();
	bool processMouse(const SEvent::SMouseInput& mouse);
	//! Width of the first count characters of text in the active font.
	s32 widthOf(const core::stringw& text, s32 count) const;

	bool MouseSelecting = false;
	bool Border;
	bool OverrideColorEnabled = false;
	s32 SelectionBegin = 0;
	s32 SelectionEnd = 0;
	video::SColor OverrideColor = video::SColor(101, 255, 255, 255);
	IGUIFont* OverrideFont = nullptr;
	//! The font of the last word wrap; not held.
	IGUIFont* LastWrapFont = nullptr;
	IOSOperator* OSOperator;
	u32 BlinkStartTime = 0;
	s32 CursorPos = 0;
	s32 HScrollPos = 0;
	s32 VScrollPos = 0;
	u32 MaxChars = 0;
	bool WordWrap = false;
	bool MultiLine = false;
	bool AutoScroll = true;
	bool PasswordBox = false;
	wchar_t PasswordChar = L'*';
	EGUI_ALIGNMENT HTextAlign = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT VTextAlign = EGUIA_CENTER;
	core::array<core::stringw> WrappedLines;
	core::array<s32> LineStarts;
	core::rect<s32> CurrentTextRect = core::rect<s32>(0, 0, 1, 1);
	core::rect<s32> FrameRect;
};
} // namespace gui
} // namespace zaz

#endif
