// The colour dialog: its parts, the hue ring picture, the value rows and its answers.
#include "CGUIColorSelectDialog.h"

#include "CImage.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIEnvironment.h"
#include "IGUIImage.h"
#include "IGUIScrollBar.h"
#include "IGUIStaticText.h"
#include "IImage.h"
#include "IVideoDriver.h"
#include "WindowChrome.h"

#include <cmath>

namespace zaz
{
namespace gui
{
// Name under which the driver keeps the ring: buildColorRing stores the texture by it and
// addColorRing looks there first, so later dialogs can reuse the picture.
const c8* const CGUIColorSelectDialog::ColorRingName = "#colorring";

namespace
{
const s32 DialogWidth = 350;
const s32 DialogHeight = 300;
const s32 RingSize = 128;

struct SRowTemplate
{
	const wchar_t* Label;
	const wchar_t* Text;
	const wchar_t* Unit;
	s32 X, Y;
	s32 Min, Max;
};

// The order is binding: addRows fills Battery in this order, and onGUIEvent pairs Battery[i] with
// Template[i].
const SRowTemplate Template[CGUIColorSelectDialog::RowCount] = {
    {L"A:", L"0", nullptr, 20, 165, 0, 255}, {L"R:", L"0", nullptr, 20, 205, 0, 255},
    {L"G:", L"0", nullptr, 20, 230, 0, 255}, {L"B:", L"0", nullptr, 20, 255, 0, 255},
    {L"H:", L"0", L"\u00b0", 180, 205, 0, 360}, {L"S:", L"0", L"%", 180, 230, 0, 100},
    {L"L:", L"0", L"%", 180, 255, 0, 100}};

const f32 Pi = 3.14159265358979f;

//! One colour channel of the hue angle t: rising over the first sixth of the circle, full for the next two,
//! falling over the fourth and off for the rest.
u32 hueChannel(f32 t)
{
	// Brings the angle into one turn, since ringPixel passes values from below zero to above a
	// full circle.
	while (t > 2.f * Pi)
		t -= 2.f * Pi;
	while (t < 0.f)
		t += 2.f * Pi;
	const f32 sixth = Pi / 3.f;
	// Half way up the first sixth, at 30 degrees, the channel is 0.5 * 255, cut to 127.
	if (t < sixth)
		return static_cast<u32>(t * 255.f / sixth);
	if (t < Pi)
		return 255;
	if (t < 4.f * sixth)
		return static_cast<u32>((4.f * sixth - t) * 255.f / sixth);
	return 0;
}

//! The ring's pixel at offset (x, y) from the centre, for a ring of radius; false where the fill stays.
bool ringPixel(s32 x, s32 y, s32 radius, video::SColor& colour)
{
	if (x * x + y * y >= radius * radius)
		return false;
	const f32 d = std::sqrt(static_cast<f32>(x * x + y * y));
	const f32 r = d / static_cast<f32>(radius);
	// Cuts the hole out of the ring and also keeps the centre, where d is 0, from reaching the
	// division below.
	if (r < 0.5f)
		return false;
	// acos covers only half a turn, so points with y above 0 are mirrored into the other half.
	// Measured from the left, the angle is a quarter turn at the top, where h is 0 and the colour
	// pure red: the channels get 255, 0 and 0.
	f32 a = std::acos(static_cast<f32>(-x) / d);
	if (y > 0)
		a = 2.f * Pi - a;
	const f32 h = a - Pi / 2.f;
	// The edges fade over a twentieth of the radius: at r = 0.525 and at r = 0.975 alpha is about
	// 127, and between 0.55 and 0.95 it is 255.
	u32 alpha = 255;
	if (r <= 0.55f)
		alpha = static_cast<u32>((r - 0.5f) * 5100.f);
	if (r >= 0.95f)
		alpha = static_cast<u32>(255.f - (r - 0.95f) * 5100.f);
	colour = video::SColor(alpha, hueChannel(h + 2.f * Pi / 3.f), hueChannel(h), hueChannel(h - 2.f * Pi / 3.f));
	return true;
}
} // namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment,
                                             IGUIElement* parent, s32 id)
    : IGUIColorSelectDialog(environment, parent, id, centredRect(parent, DialogWidth, DialogHeight))
{
	if (title)
		setText(title);
	addCloseOkCancelButtons(Environment, this, CloseButton, OkButton, CancelButton);

	// The ring and the rows are made by the environment; a dialog made without one has only its buttons.
	if (Environment)
	{
		addColorRing();
		addRows();
	}
	bringToFront(CancelButton);
	bringToFront(OkButton);
}

// Gives back the references held on the parts; the edit boxes, bars and ring image were grabbed
// when made. The ring image is tested because it is made only with an environment.
CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
	CloseButton->drop();
	OkButton->drop();
	CancelButton->drop();
	for (u32 i = 0; i < Battery.size(); ++i)
	{
		Battery[i].ValueEdit->drop();
		Battery[i].ValueBar->drop();
	}
	if (ColorRingImage)
		ColorRingImage->drop();
}

void CGUIColorSelectDialog::addColorRing()
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	if (driver)
	{
		ColorRingTexture = driver->getTexture(ColorRingName);
		if (!ColorRingTexture)
			ColorRingTexture = buildColorRing(core::dimension2d<s32>(RingSize, RingSize), 1);
	}
	ColorRingImage =
	    Environment->addImage(ColorRingTexture, core::position2d<s32>(20, 20), true, this, -1, nullptr);
	ColorRingImage->setSubElement(true);
	ColorRingImage->grab();
}

void CGUIColorSelectDialog::addRows()
{
	for (const SRowTemplate& row : Template)
	{
		const s32 x = row.X;
		const s32 y = row.Y;
		if (row.Label)
			Environment->addStaticText(row.Label, core::rect<s32>(x, y, x + 15, y + 20), false, false, this)
			    ->setSubElement(true);
		if (row.Unit)
			Environment->addStaticText(row.Unit, core::rect<s32>(x + 52, y, x + 67, y + 20), false, false, this)
			    ->setSubElement(true);
		SBatteryItem item;
		item.ValueEdit = Environment->addEditBox(row.Text, core::rect<s32>(x + 15, y, x + 50, y + 20), true, this);
		item.ValueEdit->setSubElement(true);
		// Held by the dialog itself, so the pointers in Battery stay usable until the destructor
		// drops them.
		item.ValueEdit->grab();
		item.ValueBar = Environment->addScrollBar(true, core::rect<s32>(x + 70, y + 4, x + 130, y + 16), this);
		item.ValueBar->grab();
		item.ValueBar->setSubElement(true);
		// The bar counts from 0 to the size of the range; onGUIEvent adds Min back when it shows
		// the value.
		item.ValueBar->setMax(row.Max - row.Min);
		item.ValueBar->setSmallStep(1);
		Battery.push_back(item);
	}
}

// Paints at supersample times the wanted size and scales down when that is above 1, which smooths
// the edges. The returned image belongs to the caller, who must drop it.
video::IImage* CGUIColorSelectDialog::makeColorRing(const core::dimension2d<s32>& size, s32 supersample)
{
	video::CImage* image = new video::CImage(
	    video::ECF_A8R8G8B8, core::dimension2d<s32>(size.Width * supersample, size.Height * supersample));
	image->fill(video::SColor(0, 128, 128, 128));
	// Leaves a four pixel margin: a width of 128 gives a radius of 60, and the offset -60 lands on
	// pixel 4.
	const s32 radius = image->getDimension().Width / 2 - 4;
	video::SColor colour;
	for (s32 y = -radius; y <= radius; ++y)
		for (s32 x = -radius; x <= radius; ++x)
			if (ringPixel(x, y, radius, colour))
				image->setPixel(static_cast<u32>(x + radius + 4), static_cast<u32>(y + radius + 4), colour);
	if (supersample > 1)
	{
		video::CImage* scaled = new video::CImage(video::ECF_A8R8G8B8, size);
		image->copyToScalingBoxFilter(scaled);
		image->drop();
		image = scaled;
	}
	return image;
}

// Needs a driver, which addColorRing checks before calling. The mip-map option is a setting of the
// whole driver, so its old value is put back afterwards.
video::ITexture* CGUIColorSelectDialog::buildColorRing(const core::dimension2d<s32>& size, s32 supersample)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	video::IImage* image = makeColorRing(size, supersample);
	// The ring is drawn at its size only: mip-maps would be wasted on it.
	const bool mipmaps = driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	video::ITexture* texture = driver->addTexture(ColorRingName, image);
	image->drop();
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipmaps);
	return texture;
}

// The event goes out while the dialog still has its parent; remove() detaches it and may release
// the last reference, so no member is used after it.
bool CGUIColorSelectDialog::finish(EGUI_EVENT_TYPE type)
{
	sendGUIEventToParent(type);
	remove();
	return true;
}

bool CGUIColorSelectDialog::onGUIEvent(const SEvent& event)
{
	const SEvent::SGUIEvent& gui = event.GUIEvent;
	switch (gui.EventType)
	{
	case EGET_BUTTON_CLICKED:
		if (gui.Caller == CloseButton || gui.Caller == CancelButton)
			return finish(EGET_FILE_CHOOSE_DIALOG_CANCELLED);
		if (gui.Caller == OkButton)
			return finish(EGET_FILE_SELECTED);
		break;
	case EGET_SCROLL_BAR_CHANGED:
		for (u32 i = 0; i < Battery.size(); ++i)
			if (Battery[i].ValueBar == gui.Caller)
			{
				const s32 value = Battery[i].ValueBar->getPos() + Template[i].Min;
				Battery[i].ValueEdit->setText(core::stringw(value).c_str());
			}
		return true;
	case EGET_ELEMENT_FOCUS_LOST:
		// Losing focus ends a drag, as the release of the mouse button may then not arrive here.
		IsDragging = false;
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT)
		return onGUIEvent(event);
	if (event.EventType == EET_MOUSE_INPUT_EVENT && handleDragMouse(IsDragging, DragAnchor, this, event.MouseInput))
	{
		if (Environment && event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
			Environment->setFocus(this);
		else if (Environment && event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP)
			Environment->removeFocus(this);
		return true;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
	if (!isVisible())
		return;
	// Without a skin not even the children are drawn.
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	drawWindowFrame(this, skin, 2, 0);
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
