// zaz::gui::CGUIColorSelectDialog: the engine's colour dialog.
#ifndef ZAZ_C_GUI_COLOR_SELECT_DIALOG_H
#define ZAZ_C_GUI_COLOR_SELECT_DIALOG_H

#include "IGUIColorSelectDialog.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class IImage;
class ITexture;
} // namespace video
namespace gui
{
class IGUIButton;
class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
	//! A 350 x 300 dialog centred in parent with the hue ring and the value rows; title may be null.
	CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
	~CGUIColorSelectDialog() override;

	//! A row's bar writes its value into the row's edit box; OK, Cancel, closing and dragging.
	bool OnEvent(const SEvent& event) override;
	//! Window background, title and the children; nothing without a skin.
	void draw() override;

	//! The value rows: alpha, red, green, blue, hue, saturation, lightness.
	static const u32 RowCount = 7;
	IGUIEditBox* getValueEdit(u32 row) const { return row < Battery.size() ? Battery[row].ValueEdit : nullptr; }
	IGUIScrollBar* getValueBar(u32 row) const { return row < Battery.size() ? Battery[row].ValueBar : nullptr; }
	IGUIImage* getColorRingImage() const { return ColorRingImage; }
	IGUIButton* getOkButton() const { return OkButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }

	//! Name of the ring's texture in the driver, shared by every dialog.
	static const c8* const ColorRingName;

protected:
	//! The hue ring's picture of the given size, drawn supersample times larger and scaled down when
	//! supersample is above 1; the caller drops it.
	static video::IImage* makeColorRing(const core::dimension2d<s32>& size, s32 supersample);

private:
	struct SBatteryItem
	{
		IGUIEditBox* ValueEdit;
		IGUIScrollBar* ValueBar;
	};

	void addRows();
	void addColorRing();
	//! Makes the ring's picture and registers it with the driver as its texture, without mip-maps.
	video::ITexture* buildColorRing(const core::dimension2d<s32>& size, s32 supersample);
	bool finish(EGUI_EVENT_TYPE type);
	bool onGUIEvent(const SEvent& event);

	core::position2d<s32> DragAnchor = core::position2d<s32>(0, 0);
	bool IsDragging = false;
	IGUIButton* CloseButton = nullptr;
	IGUIButton* OkButton = nullptr;
	IGUIButton* CancelButton = nullptr;
	core::array<SBatteryItem> Battery;
	IGUIImage* ColorRingImage = nullptr;
	video::ITexture* ColorRingTexture = nullptr;
};
} // namespace gui
} // namespace zaz

#endif
