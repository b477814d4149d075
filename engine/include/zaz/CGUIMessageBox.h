// zaz::gui::CGUIMessageBox: a window with a wrapped message and a row of OK, Cancel, Yes and No buttons.
#ifndef ZAZ_C_GUI_MESSAGE_BOX_H
#define ZAZ_C_GUI_MESSAGE_BOX_H

#include "CGUIWindow.h"
#include "EMessageBoxFlags.h"
#include "IGUISkin.h"

namespace zaz
{
namespace gui
{
class IGUIStaticText;

class CGUIMessageBox : public CGUIWindow
{
public:
	//! caption and text may be null; flags are EGUI_MESSAGE_BOX_FLAG bits. The box takes the focus, gives it
	//! to its first button and sizes itself to the message, centred on the parent's height.
	CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
	               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIMessageBox() override;

	//! Button clicks and the keys Return, Escape, Y and N answer the parent and end the box.
	bool OnEvent(const SEvent& event) override;
	//! The window's attributes, then the four buttons as booleans and the message.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them back and lays the box out again, making or removing buttons to match.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	IGUIStaticText* getMessageLabel() const { return MessageLabel; }
	//! The button of one flag, null while the flag is clear.
	IGUIButton* getButton(EGUI_MESSAGE_BOX_FLAG flag) const;

private:
	struct SButtonSlot
	{
		EGUI_MESSAGE_BOX_FLAG Flag;
		EGUI_DEFAULT_TEXT Caption;
		const wchar_t* FallbackCaption;
		const c8* Attribute;
		EGUI_EVENT_TYPE Answer;
	};
	//! OK, Cancel, Yes, No: the order of the row, the focus candidates and the attributes.
	static const SButtonSlot Slots[4];

	void refreshControls();
	void placeButtons(IGUISkin* skin, s32 top);
	//! Sends the answer to the parent and ends the box.
	bool answer(EGUI_EVENT_TYPE type);
	bool onKeyPressed(EKEY_CODE key);
	bool onKeyReleased(EKEY_CODE key);
	//! Shows a button pressed for a key choice that completes on the key's release.
	bool pressForKey(IGUIButton* button);

	IGUIButton* Buttons[4] = {nullptr, nullptr, nullptr, nullptr};
	IGUIStaticText* MessageLabel = nullptr;
	s32 Flags;
	core::stringw MessageText;
	bool KeyPressPending = false;
};
} // namespace gui
} // namespace zaz

#endif
