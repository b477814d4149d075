// zaz::gui::CGUIStaticText: the engine's static text, its word wrap kept as a list of lines.
#ifndef ZAZ_C_GUI_STATIC_TEXT_H
#define ZAZ_C_GUI_STATIC_TEXT_H

#include "IGUIStaticText.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class CGUIStaticText : public IGUIStaticText
{
public:
	CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	               const core::rect<s32>& rectangle, bool background = false);
	~CGUIStaticText() override;

	void setOverrideFont(IGUIFont* font) override;
	IGUIFont* getOverrideFont() const override { return OverrideFont; }
	void setOverrideColor(video::SColor color) override;
	const video::SColor& getOverrideColor() const override { return OverrideColor; }
	void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
	bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
	void setBackgroundColor(video::SColor color) override;
	void setDrawBackground(bool draw) override { Background = draw; }
	void setDrawBorder(bool draw) override { Border = draw; }
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override { return WordWrap; }
	s32 getTextHeight() const override;
	s32 getTextWidth() const override;
	void setText(const wchar_t* text) override;
	void updateAbsolutePosition() override;
	void draw() override;
	//! The element's attributes, then border, colours, wrap, background and alignment; the background colour
	//! is not written.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

	//! The wrapped lines are drawn only while the characters of the lines before them number less than end;
	//! for the next draw only. (0, 0) draws the first line alone; start >= end is ignored.
	void setTrimmingPositions(s32 start, s32 end);
	//! The lines of the last word wrap.
	const core::array<core::stringw>& getWrappedLines() const { return WrappedLines; }

private:
	//! The override font, else the skin's default font, else null.
	IGUIFont* getActiveFont() const;
	//! Splits Text into WrappedLines at separators and line breaks to fit the width.
	void breakText();
	void drawLines(IGUIFont* font, const core::rect<s32>& frame, video::SColor color);

	core::array<core::stringw> WrappedLines;
	IGUIFont* OverrideFont = nullptr;
	bool Border;
	EGUI_ALIGNMENT HTextAlign = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT VTextAlign = EGUIA_UPPERLEFT;
	bool OverrideColorEnabled = false;
	bool WordWrap = false;
	bool Background;
	s32 TrimmingStart = -1;
	s32 TrimmingEnd = -1;
	video::SColor OverrideColor = video::SColor(101, 255, 255, 255);
	video::SColor BackgroundColor = video::SColor(101, 210, 210, 210);
	//! The font of the last wrap; not held.
	IGUIFont* LastWrapFont = nullptr;
};
} // namespace gui
} // namespace zaz

#endif
