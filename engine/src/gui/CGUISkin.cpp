// The skin: default values of the four looks, the panes drawn from the skin's colours, and its attributes.
#include "CGUISkin.h"

#include "IAttributes.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "IVideoDriver.h"
#include "mixColors.h"

namespace zaz
{
namespace gui
{
namespace
{
//! Default colours as (alpha, red, green, blue): the classic column, then the burning column.
const u32 DefaultColors[EGDC_COUNT][2][4] = {
    {{101, 50, 50, 50}, {96, 118, 121, 130}},      {{101, 130, 130, 130}, {80, 228, 232, 241}},
    {{101, 210, 210, 210}, {192, 203, 210, 217}},  {{101, 255, 255, 255}, {64, 199, 204, 220}},
    {{101, 210, 210, 210}, {128, 46, 49, 58}},     {{101, 16, 14, 115}, {128, 64, 64, 64}},
    {{200, 255, 255, 255}, {240, 208, 208, 208}},  {{101, 100, 100, 100}, {192, 100, 100, 100}},
    {{240, 10, 10, 10}, {208, 22, 22, 22}},        {{240, 130, 130, 130}, {60, 20, 20, 20}},
    {{101, 8, 36, 107}, {108, 96, 96, 96}},        {{240, 255, 255, 255}, {208, 224, 224, 224}},
    {{101, 165, 165, 165}, {240, 165, 165, 165}},  {{101, 210, 210, 210}, {240, 210, 210, 210}},
    {{200, 0, 0, 0}, {240, 15, 32, 51}},           {{200, 255, 255, 225}, {192, 203, 210, 217}},
    {{101, 230, 230, 230}, {240, 224, 224, 224}},  {{101, 255, 255, 255}, {240, 240, 240, 240}},
    {{200, 10, 10, 10}, {208, 22, 22, 22}},        {{200, 255, 255, 255}, {208, 22, 22, 22}},
    {{200, 8, 36, 107}, {208, 96, 96, 96}}};

//! Default sizes: the classic column, then the burning column.
const s32 DefaultSizes[EGDS_COUNT][2] = {{14, 14}, {30, 48},   {15, 15},   {18, 18}, {500, 500},
                                         {200, 200}, {80, 80}, {30, 30}, {2, 3},   {0, 2}};

// The order must follow EGUI_DEFAULT_TEXT, whose values index this table.
const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK",    L"Cancel",   L"Yes",      L"No",
                                                 L"Close", L"Maximize", L"Minimize", L"Restore"};

//! The icons' sprites in the built-in font's bank.
const u32 DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
                                      235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246};

const video::SColor White(255, 255, 255, 255);
const video::SColor OpaqueBlack(255, 0, 0, 0);

} // namespace

CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver)
    : Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_BURNING_SKIN), Type(type)
{
	// The metallic look shares the classic column and differs from it by its gradients; every type
	// other than these two takes the burning column.
	const int column = (type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC) ? 0 : 1;
	for (u32 i = 0; i < EGDC_COUNT; ++i)
	{
		const u32* c = DefaultColors[i][column];
		Colors[i] = video::SColor(c[0], c[1], c[2], c[3]);
	}
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = DefaultSizes[i][column];
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = DefaultTexts[i];
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = DefaultIcons[i];
}

CGUISkin::~CGUISkin()
{
	// Slots without a font are null and are skipped; the others each hold one reference, taken in
	// setFont.
	for (IGUIFont* font : Fonts)
		if (font)
			font->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

// ---- values

video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR color) const
{
	// The cast turns a negative value into a huge one, so a single comparison rejects both ends.
	// An unknown colour comes back as fully transparent black.
	return static_cast<u32>(color) < EGDC_COUNT ? Colors[color] : video::SColor(0, 0, 0, 0);
}

void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor)
{
	if (static_cast<u32>(which) < EGDC_COUNT)
		Colors[which] = newColor;
}

s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE size) const
{
	return static_cast<u32>(size) < EGDS_COUNT ? Sizes[size] : 0;
}

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
	if (static_cast<u32>(which) < EGDS_COUNT)
		Sizes[which] = size;
}

const wchar_t* CGUISkin::getDefaultText(EGUI_DEFAULT_TEXT text) const
{
	// An unknown text falls back to the OK text, so the caller never gets null. The pointer
	// belongs to the skin's own string and may go stale once setDefaultText changes that entry.
	return Texts[static_cast<u32>(text) < EGDT_COUNT ? text : EGDT_MSG_BOX_OK].c_str();
}

void CGUISkin::setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText)
{
	// Null is stored as an empty text.
	if (static_cast<u32>(which) < EGDT_COUNT)
		Texts[which] = newText ? newText : L"";
}

IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
	// A purpose without a font of its own shares the default one, so setting the default changes
	// all of these at once. The result is null when no default is set either.
	if (static_cast<u32>(which) < EGDF_COUNT && Fonts[which])
		return Fonts[which];
	return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
	if (static_cast<u32>(which) >= EGDF_COUNT)
		return;
	// The new font is grabbed before the old one is dropped: if both are the same object holding
	// its last reference here, the other order would destroy it. Null simply clears the slot.
	if (font)
		font->grab();
	if (Fonts[which])
		Fonts[which]->drop();
	Fonts[which] = font;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
	// As in setFont, grabbing first keeps a bank that is set twice alive.
	if (bank)
		bank->grab();
	if (SpriteBank)
		SpriteBank->drop();
	SpriteBank = bank;
}

u32 CGUISkin::getIcon(EGUI_DEFAULT_ICON icon) const
{
	return static_cast<u32>(icon) < EGDI_COUNT ? Icons[icon] : 0;
}

void CGUISkin::setIcon(EGUI_DEFAULT_ICON icon, u32 index)
{
	if (static_cast<u32>(icon) < EGDI_COUNT)
		Icons[icon] = index;
}

// ---- drawing

void CGUISkin::fill(video::SColor c, s32 x1, s32 y1, s32 x2, s32 y2, const core::rect<s32>* clip)
{
	// Driver is not checked here, nor in shade or drawFace; the pane methods return early without
	// one, and a new caller must do the same.
	Driver->draw2DRectangle(c, core::rect<s32>(x1, y1, x2, y2), clip);
}

void CGUISkin::shade(const core::rect<s32>& r, video::SColor upperLeft, video::SColor upperRight,
                     video::SColor lowerLeft, video::SColor lowerRight, const core::rect<s32>* clip)
{
	Driver->draw2DRectangle(r, upperLeft, upperRight, lowerLeft, lowerRight, clip);
}

void CGUISkin::drawFace(const core::rect<s32>& r, video::SColor bottom, const core::rect<s32>* clip)
{
	// With gradients the face runs from its own colour at the top to bottom at the lower edge.
	// Without them bottom is ignored and the face is flat.
	const video::SColor face = getColor(EGDC_3D_FACE);
	if (UseGradient)
		shade(r, face, face, bottom, bottom, clip);
	else
		Driver->draw2DRectangle(face, r, clip);
}

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
                                        const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	if (isBurning())
	{
		// The burning look draws its raised button as a sunken pane, one pixel larger on each side
		// than the rectangle asked for.
		draw3DSunkenPane(element, mixColors(getColor(EGDC_WINDOW), White, 0.1f), false, true,
		                 core::rect<s32>(L - 1, T - 1, R + 1, B + 1), clip);
		return;
	}
	// The edges are what remains of ever smaller fills, so their order matters. For a rectangle
	// from 0,0 to 100,20, the dark shadow is left in column 99 and row 19, the highlight in column
	// 0 and row 0, and the shadow in column 98 and row 18; the face covers 1,1 to 98,18.
	fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R, B, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
	drawFace(core::rect<s32>(L + 1, T + 1, R - 2, B - 2),
	         mixColors(getColor(EGDC_3D_FACE), getColor(EGDC_3D_DARK_SHADOW), 0.6f), clip);
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	// Highlight and dark shadow swap places with the raised pane, so the light seems to fall on
	// the lower right edges. The face keeps its size but starts at 2,2 instead of 1,1, which
	// shifts it by one pixel as if pushed in.
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
	drawFace(core::rect<s32>(L + 2, T + 2, R - 1, B - 1),
	         mixColors(getColor(EGDC_3D_FACE), getColor(EGDC_3D_DARK_SHADOW), 0.6f), clip);
}

void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor bgcolor, bool flat, bool fillBackGround,
                                const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	if (flat)
	{
		// The background comes before the four lines, as it covers the whole rectangle and would
		// hide them.
		if (fillBackGround)
			fill(bgcolor, L, T, R, B, clip);
		fill(getColor(EGDC_3D_SHADOW), L, T, R, T + 1, clip);
		fill(getColor(EGDC_3D_SHADOW), L, T, L + 1, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), R - 1, T, R, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, B - 1, R, B, clip);
		return;
	}
	// In this form fillBackGround only decides on the highlight layer, which ends up as the outer
	// right and bottom edge; bgcolor is filled in either case.
	if (fillBackGround)
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
	// Each fill leaves a one-pixel edge of the one before. For 0,0 to 100,20, the shadow stays in
	// column 0 and the dark shadow in column 1, the light in column 98 and the highlight in column
	// 99, with rows likewise. The background gets 2,2 to 98,18.
	fill(getColor(EGDC_3D_SHADOW), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_LIGHT), L + 1, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L + 1, T + 1, R - 2, B - 2, clip);
	fill(bgcolor, L + 2, T + 2, R - 2, B - 2, clip);
}

core::rect<s32> CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor titleBarColor,
                                                 const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	// Without a driver the caller still gets a usable rectangle, namely the whole window rather
	// than its title bar.
	if (!Driver)
		return rect;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	// Thin lines form the frame: one pixel of highlight at the top and left, two pixels of shadow
	// at the right and bottom. That is why the body starts one pixel in but ends two pixels early.
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T, R, B, clip);
	fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, B - 1, R, B, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, B - 2, R - 1, B - 1, clip);

	const core::rect<s32> body(L + 1, T + 1, R - 2, B - 2);
	const video::SColor face = getColor(EGDC_3D_FACE);
	if (!UseGradient)
		Driver->draw2DRectangle(face, body, clip);
	else if (isBurning())
	{
		// The burning body ignores the face colour and runs from top to bottom between two mixes
		// of the window colour with white.
		const video::SColor top = mixColors(getColor(EGDC_WINDOW), White, 0.1f);
		const video::SColor bottom = mixColors(getColor(EGDC_WINDOW), White, 0.2f);
		shade(body, top, top, bottom, bottom, clip);
	}
	else
		shade(body, face, face, face, getColor(EGDC_3D_SHADOW), clip);

	// The bar is as high as a window button plus 2 pixels: with a button width of 15 it runs from
	// T + 2 to T + 19. It is worked out and returned even when it is not drawn, so callers can lay
	// out their contents by it.
	const core::rect<s32> titleBar(L + 2, T + 2, R - 2, T + 2 + getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2);
	if (drawTitleBar)
	{
		if (isBurning())
		{
			const video::SColor lighter = mixColors(titleBarColor, White, 0.2f);
			shade(titleBar, titleBarColor, titleBarColor, lighter, lighter, clip);
		}
		else
		{
			// Outside the burning look the title bar darkens from left to right, even in a skin
			// whose faces are flat; the burning one changes from top to bottom.
			const video::SColor darker = mixColors(titleBarColor, OpaqueBlack, 0.8f);
			shade(titleBar, titleBarColor, darker, titleBarColor, darker, clip);
		}
	}
	return titleBar;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	if (isBurning())
	{
		// The pane is pulled up by 3 pixels here, and the burning button pane adds one more on
		// each side, so it starts 4 pixels above T.
		draw3DButtonPaneStandard(element, core::rect<s32>(L, T - 3, R, B), clip);
		return;
	}
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T, R, B, clip);
	fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, B - 1, R, B, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, B - 2, R - 1, B - 1, clip);
	// The face fills what the frame lines leave free; with gradients it darkens to the shadow
	// colour at the bottom.
	drawFace(core::rect<s32>(L + 1, T + 1, R - 2, B - 2), getColor(EGDC_3D_SHADOW), clip);
}

void CGUISkin::draw3DToolBar(IGUIElement*, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	// A single line along the bottom edge sets the bar off from what lies beneath it; the other
	// edges get none.
	fill(getColor(EGDC_3D_SHADOW), L, B - 1, R, B, clip);
	if (!UseGradient)
		fill(getColor(EGDC_3D_FACE), L, T, R, B - 1, clip);
	else if (isBurning())
	{
		video::SColor face = getColor(EGDC_3D_FACE);
		video::SColor shadow = getColor(EGDC_3D_SHADOW);
		// Setting the upper four bits raises the alpha to at least 240: 192 becomes 240 and 101
		// becomes 245. This makes the bar nearly opaque. Both colours are copies, so the skin's
		// own values stay as they are.
		face.setAlpha(face.getAlpha() | 0xf0);
		shadow.setAlpha(shadow.getAlpha() | 0xf0);
		shade(rect, face, shadow, face, shadow, clip);
	}
	else
		drawFace(core::rect<s32>(L, T, R, B - 1), getColor(EGDC_3D_SHADOW), clip);
}

void CGUISkin::draw3DTabButton(IGUIElement*, bool, const core::rect<s32>& rect, const core::rect<s32>* clip,
                               EGUI_ALIGNMENT alignment)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	// A tab above its body has no lower line, and its sides run down to B so that it opens into
	// the body. The top line starts at L + 1 and the dark right edge at T + 2, which takes the
	// corners off.
	if (alignment == EGUIA_UPPERLEFT)
	{
		fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, T, R - 2, T + 1, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T + 1, L + 1, B, clip);
		fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B, clip);
		fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T + 2, R, B, clip);
	}
	else
	{
		// Every other alignment is treated as a tab below its body: the shape is mirrored, with
		// the line at the bottom. Face and right edge start at T - 1, one pixel into the body
		// above.
		fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, B - 1, R - 2, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B - 1, clip);
		fill(getColor(EGDC_3D_FACE), L + 1, T - 1, R - 2, B - 1, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 2, T - 1, R - 1, B - 1, clip);
		fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T - 1, R, B - 2, clip);
	}
}

void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const core::rect<s32>& rect,
                             const core::rect<s32>* clip, s32 tabHeight, EGUI_ALIGNMENT alignment)
{
	if (!Driver)
		return;
	const s32 L = rect.UpperLeftCorner.X, T = rect.UpperLeftCorner.Y;
	const s32 R = rect.LowerRightCorner.X, B = rect.LowerRightCorner.Y;
	// A height of -1 stands for the skin's button height. The 2 extra pixels belong to the strip
	// kept free for the tabs: a tab height of 30 starts the body at T + 32, or ends it at B - 32
	// when the tabs are below.
	const s32 h = (tabHeight == -1 ? getSize(EGDS_BUTTON_HEIGHT) : tabHeight) + 2;
	const bool onTop = alignment == EGUIA_UPPERLEFT;
	if (border && onTop)
	{
		// The side facing the tabs gets no line here; only the left, right and far edges are
		// drawn.
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T + h, L + 1, B, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 1, T + h, R, B, clip);
		fill(getColor(EGDC_3D_SHADOW), L, B - 1, R, B, clip);
	}
	else if (border)
	{
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B - h, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 1, T, R, B - h, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
	}
	if (background)
	{
		const core::rect<s32> area =
		    onTop ? core::rect<s32>(L + 1, T + h, R - 1, B - 1) : core::rect<s32>(L + 1, T - 1, R - 1, B - h);
		drawFace(area, getColor(EGDC_3D_SHADOW), clip);
	}
}

void CGUISkin::drawIcon(IGUIElement*, EGUI_DEFAULT_ICON icon, core::position2d<s32> position, u32 starttime,
                        u32 currenttime, bool loop, const core::rect<s32>* clip)
{
	// An icon needs a sprite bank, and its number is checked before it indexes Icons; otherwise
	// nothing is drawn.
	if (!SpriteBank || static_cast<u32>(icon) >= EGDI_COUNT)
		return;
	SpriteBank->draw2DSprite(Icons[icon], position, clip, OpaqueBlack, starttime, currenttime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, const video::SColor& color, const core::rect<s32>& pos,
                               const core::rect<s32>* clip)
{
	if (Driver)
		Driver->draw2DRectangle(color, pos, clip);
}

// ---- attributes

void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	// The name tables supply the keys, so each must keep the order of its enum. Fonts, sprite bank
	// and skin type are not written.
	for (u32 i = 0; i < EGDC_COUNT; ++i)
		out->addColor(GUISkinColorNames[i], Colors[i], false);
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		out->addInt(GUISkinSizeNames[i], Sizes[i], false);
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		out->addString(GUISkinTextNames[i], Texts[i].c_str(), false);
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		out->addInt(GUISkinIconNames[i], static_cast<s32>(Icons[i]), false);
}

void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	// Each entry is overwritten with what the getter returns, so the current values do not serve
	// as defaults for missing attributes.
	for (u32 i = 0; i < EGDC_COUNT; ++i)
		Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = in->getAttributeAsInt(GUISkinSizeNames[i]);
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
	// The cast undoes the one made when writing, so an index comes back unchanged.
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = static_cast<u32>(in->getAttributeAsInt(GUISkinIconNames[i]));
}
} // namespace gui
} // namespace zaz
