// The table's scroll bars, drawing and mouse input.
#include "CGUITable.h"

#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "IVideoDriver.h"

#include <initializer_list>

namespace zaz
{
namespace gui
{
// Scrolls, draws and hit-tests a table whose header stays in place while its rows move under it.
// checkScrollbars() decides which bars show and how far they run; hpos() and vpos() turn them into
// pixel offsets that the hit tests and both drawing passes read afresh, so scrolling leaves no
// other state to update. OnEvent() hands mouse input to onMouse(), which on a press tries the
// scroll bars, the column edges, the header and then the rows. draw() paints the rows first, then
// the header. ResizedColumn is -1 while no column edge is being dragged.
s32 CGUITable::hpos() const
{
	// A hidden bar keeps the position it last had, so it has to count as 0 here; otherwise a table
	// that fits its frame again would still be drawn shifted.
	return HorizontalScrollBar && HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0;
}

s32 CGUITable::vpos() const
{
	return VerticalScrollBar && VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0;
}

// Takes the room of each visible bar off the right or the bottom, so that whatever is clipped to
// the result stays clear of the bars. The header is still inside; draw() cuts it off for the rows.
core::rect<s32> CGUITable::tableArea() const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 bar = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
	core::rect<s32> area(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
	                     AbsoluteRect.LowerRightCorner.X, AbsoluteRect.LowerRightCorner.Y);
	if (VerticalScrollBar && VerticalScrollBar->isVisible())
		area.LowerRightCorner.X -= bar;
	if (HorizontalScrollBar && HorizontalScrollBar->isVisible())
		area.LowerRightCorner.Y -= bar;
	return area;
}

// ---- scroll bars

void CGUITable::checkScrollbars()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!VerticalScrollBar || !HorizontalScrollBar || !skin)
		return;
	const s32 s = skin->getSize(EGDS_SCROLLBAR_SIZE);
	// Both bars are hidden below before the sizes are tested, so their earlier state must be saved
	// first: it tells a bar that has just appeared from one that was already in use.
	const bool wasVertical = VerticalScrollBar->isVisible();
	const bool wasHorizontal = HorizontalScrollBar->isVisible();
	VerticalScrollBar->setVisible(false);
	HorizontalScrollBar->setVisible(false);

	const s32 clientWidth = AbsoluteRect.LowerRightCorner.X - (AbsoluteRect.UpperLeftCorner.X + 1);
	s32 clientBottom = AbsoluteRect.LowerRightCorner.Y;
	// The horizontal bar is settled first because it takes height from the rows, which can in turn
	// call for the vertical bar.
	if (TotalWidth > clientWidth)
	{
		clientBottom -= s;
		HorizontalScrollBar->setVisible(true);
		HorizontalScrollBar->setMax(TotalWidth - clientWidth);
	}
	// The rows get what is left under the header, hence RowHeight is taken off too. With 500
	// pixels of rows and 300 of room, the bar runs to 200.
	const s32 clientHeight = clientBottom - (AbsoluteRect.UpperLeftCorner.Y + RowHeight + 2);
	if (TotalHeight > clientHeight)
	{
		VerticalScrollBar->setVisible(true);
		VerticalScrollBar->setMax(TotalHeight - clientHeight);
		// The vertical bar costs width, so columns that just fitted may no longer do so. With a
		// client width of 200, a bar of 16 and columns of 190 in total, 190 fits into 200 but not
		// into 184, and the horizontal bar appears with a maximum of 6.
		if (!HorizontalScrollBar->isVisible() && TotalWidth > clientWidth - s)
		{
			HorizontalScrollBar->setVisible(true);
			HorizontalScrollBar->setMax(TotalWidth - (clientWidth - s));
		}
	}

	const s32 w = RelativeRect.getWidth();
	const s32 h = RelativeRect.getHeight();
	const bool both = VerticalScrollBar->isVisible() && HorizontalScrollBar->isVisible();
	if (VerticalScrollBar->isVisible())
	{
		// A bar that has just appeared starts at 0 instead of its old position; one that was
		// already showing keeps its place, so a change of content does not throw the user back to
		// the top.
		if (!wasVertical)
			VerticalScrollBar->setPos(0);
		// With both bars showing, each ends s pixels early and leaves the corner between them
		// free.
		VerticalScrollBar->setRelativePosition(core::rect<s32>(w - s, 1, w - 1, h - 1 - (both ? s : 0)));
	}
	if (HorizontalScrollBar->isVisible())
	{
		if (!wasHorizontal)
			HorizontalScrollBar->setPos(0);
		HorizontalScrollBar->setRelativePosition(core::rect<s32>(1, h - s, w - 1 - (both ? s : 0), h - 1));
	}
}

// ---- hit tests and selection

void CGUITable::getRowColumn(u32 x, u32 y, s32& row, s32& column)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 top = AbsoluteRect.UpperLeftCorner.Y;
	// On this return, row and column keep what the caller put into them, so the caller must set
	// them beforehand. The same holds for column when x hits none.
	if (!skin || static_cast<s32>(y) < top + RowHeight)
		return;
	u32 q = 0;
	// With the table's top at 100, rows 20 high and a scroll offset of 40, y = 125 gives 125 - 100
	// - 20 - 1 + 40 = 44, and 44 / 20 is row 2. A RowHeight of 0 skips the division and leaves q
	// at 0.
	if (RowHeight)
		q = (y - static_cast<u32>(top) - static_cast<u32>(RowHeight) - 1 + static_cast<u32>(vpos())) /
		    static_cast<u32>(RowHeight);
	// The pixel right under the header wraps: unscrolled, y = 120 gives -1, which as an unsigned
	// number is huge even after the division, so it fails this test and becomes row -1.
	row = q < Rows.size() ? static_cast<s32>(q) : -1;

	// Walks from the right edge of the last column to the left, which relies on TotalWidth being
	// the sum of the column widths.
	s32 right = AbsoluteRect.UpperLeftCorner.X + 1 - hpos() + TotalWidth;
	for (s32 i = static_cast<s32>(Columns.size()) - 1; i >= 0; --i)
	{
		const s32 left = right - static_cast<s32>(Columns[static_cast<u32>(i)].Width);
		// Intended: wrong result: edges are compared as signed numbers, as unsigned ones missed a column whose left edge lies left of the screen.
		if (static_cast<s32>(x) >= left && static_cast<s32>(x) < right)
		{
			column = i;
			return;
		}
		right = left;
	}
}

// Selects the row under y and clamps it to the rows there are: a point below the last row picks
// the last one, and an empty table ends at -1. With onlyHover the selection moves without an
// event.
void CGUITable::selectNew(s32 y, bool onlyHover)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 top = AbsoluteRect.UpperLeftCorner.Y;
	if (!skin || y < top + RowHeight)
		return;
	const s32 before = Selected;
	// Signed arithmetic here, unlike in getRowColumn(): the pixel right under an unscrolled header
	// gives -1 / 20, which truncates to row 0.
	if (RowHeight)
		Selected = (y - top - RowHeight - 1 + vpos()) / RowHeight;
	if (Selected >= static_cast<s32>(Rows.size()))
		Selected = static_cast<s32>(Rows.size()) - 1;
	else if (Selected < 0)
		Selected = 0;
	// Selected is already updated when the event goes out, so a handler that asks for it gets the
	// new row.
	if (!onlyHover)
		sendEvent(Selected != before ? EGET_TABLE_CHANGED : EGET_TABLE_SELECTED_AGAIN);
}

void CGUITable::selectColumn(s32 x, bool onlyHover)
{
	if (!SelectableColumn)
		return;
	s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - hpos();
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		const s32 right = left + static_cast<s32>(Columns[i].Width);
		// The left edge belongs to the column and the right edge to the next one, so neighbours do
		// not both claim a pixel, and a column of width 0 cannot be hit.
		if (x >= left && x < right)
		{
			// As for rows: a change of column is a change, the same column again a repeated choice.
			const bool changed = SelectedColumn != static_cast<s32>(i);
			SelectedColumn = static_cast<s32>(i);
			if (!onlyHover)
				sendEvent(changed ? EGET_TABLE_CHANGED : EGET_TABLE_SELECTED_AGAIN);
			return;
		}
		left = right;
	}
}

// Makes the column under x the active one if y is not below the header. A false result, from
// setActiveColumn() or because no column was hit, lets onMouse() treat the press as one on the
// rows.
bool CGUITable::selectColumnHeader(s32 x, s32 y)
{
	if (y > AbsoluteRect.UpperLeftCorner.Y + RowHeight)
		return false;
	s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - hpos();
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		const s32 right = left + static_cast<s32>(Columns[i].Width);
		if (x >= left && x < right)
			return setActiveColumn(static_cast<s32>(i), true);
		left = right;
	}
	return false;
}

// Looks for a column's right edge near x and remembers it in ResizedColumn, which turns later
// mouse moves into calls of dragColumnUpdate().
bool CGUITable::dragColumnStart(s32 x, s32 y)
{
	if (!ResizableColumns || y > AbsoluteRect.UpperLeftCorner.Y + RowHeight)
		return false;
	s32 edge = AbsoluteRect.UpperLeftCorner.X + 1 - hpos() + TotalWidth;
	for (s32 i = static_cast<s32>(Columns.size()) - 1; i >= 0; --i)
	{
		// An edge can be grabbed from 3 pixels left to 2 pixels right of it. Going from the right
		// matters for columns of width 0: theirs is the same edge as their left neighbour's, and
		// the later column wins, so it can be pulled open again.
		if (edge - 3 <= x && x <= edge + 2)
		{
			ResizedColumn = i;
			ResizeStartX = x;
			return true;
		}
		edge -= static_cast<s32>(Columns[static_cast<u32>(i)].Width);
	}
	return false;
}

bool CGUITable::dragColumnUpdate(s32 x)
{
	// The index is checked on each move because the columns may have changed since the drag began;
	// a stale one ends the drag.
	if (!ResizableColumns || ResizedColumn < 0 || ResizedColumn >= static_cast<s32>(Columns.size()))
	{
		ResizedColumn = -1;
		return false;
	}
	// Only the step since the last move is added: width 100, start 200 and x = 215 give 115. A
	// negative result is cut to 0 before the cast, as it would otherwise become a huge unsigned
	// width.
	const s32 width = static_cast<s32>(Columns[static_cast<u32>(ResizedColumn)].Width) - ResizeStartX + x;
	setColumnWidth(static_cast<u32>(ResizedColumn), width < 0 ? 0 : static_cast<u32>(width));
	// The next step is measured from here, even if the width was cut to 0, so the column grows as
	// soon as the mouse turns back.
	ResizeStartX = x;
	return false;
}

// ---- input

bool CGUITable::offerToScrollBars(const SEvent& event)
{
	if (!Environment || !Environment->hasFocus(this))
		return false;
	const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
	// The list may hold null pointers, so each bar is tested before use. A bar that declines the
	// event does not stop the search.
	for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar})
		if (bar && bar->isVisible() && bar->getAbsolutePosition().isPointInside(p) && bar->OnEvent(event))
			return true;
	return false;
}

bool CGUITable::onMouse(const SEvent& event)
{
	const s32 x = event.MouseInput.X;
	const s32 y = event.MouseInput.Y;
	switch (event.MouseInput.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		// The bars lie within the table's rectangle, so they are asked first; otherwise a press on
		// one would also start a selection or a column drag.
		if (offerToScrollBars(event))
			return true;
		// Must come before the header test: the grab zone of an edge lies within the header, and a
		// press there would otherwise activate the column.
		if (dragColumnStart(x, y))
		{
			if (Environment)
				Environment->setFocus(this);
			return true;
		}
		if (selectColumnHeader(x, y))
			return true;
		Selecting = true;
		if (Environment)
			Environment->setFocus(this);
		return true;
	case EMIE_LMOUSE_LEFT_UP:
		// Both drags end before anything can return, so a release taken by a scroll bar does not
		// leave one running.
		ResizedColumn = -1;
		Selecting = false;
		if (!AbsoluteRect.isPointInside(core::position2d<s32>(x, y)) && Environment)
			Environment->removeFocus(this);
		if (offerToScrollBars(event))
			return true;
		// The selection is made on release, not on press. With SelectableColumn set, one release
		// can send two events, one for the row and one for the column.
		selectNew(y, false);
		selectColumn(x, false);
		return true;
	case EMIE_MOUSE_MOVED:
		// A column drag goes on outside the table's rectangle, unlike the selection below, which
		// needs the mouse inside.
		if (ResizedColumn >= 0)
			dragColumnUpdate(x);
		if ((Selecting || MoveOverSelect) && AbsoluteRect.isPointInside(core::position2d<s32>(x, y)))
		{
			selectNew(y, false);
			return true;
		}
		return false;
	case EMIE_MOUSE_WHEEL:
		// A wheel value of 1 moves the bar back by 10, and -1 moves it on by 10.
		if (VerticalScrollBar)
			VerticalScrollBar->setPos(VerticalScrollBar->getPos() + static_cast<s32>(event.MouseInput.Wheel) * -10);
		return true;
	default:
		return false;
	}
}

bool CGUITable::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		if (event.EventType == EET_GUI_EVENT)
		{
			// Without the focus the release may go elsewhere, so both drags end here. The event
			// still travels on to the parent.
			if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST)
			{
				Selecting = false;
				ResizedColumn = -1;
			}
			else if (event.GUIEvent.EventType == EGET_SCROLL_BAR_CHANGED &&
			         (event.GUIEvent.Caller == VerticalScrollBar || event.GUIEvent.Caller == HorizontalScrollBar))
				return true;
		}
		else if (event.EventType == EET_MOUSE_INPUT_EVENT && onMouse(event))
			return true;
	}
	return IGUIElement::OnEvent(event);
}

// ---- drawing

void CGUITable::drawRows(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& client)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	const s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - hpos();
	// Starts where the first row would lie after scrolling; rows above the view get positions over
	// the header, and the client rectangle cuts them off.
	s32 top = AbsoluteRect.UpperLeftCorner.Y + RowHeight + 2 - vpos();
	for (u32 i = 0; i < Rows.size(); ++i, top += RowHeight)
	{
		const core::rect<s32> row(left, top, left + TotalWidth, top + RowHeight);
		// Skips rows wholly outside the table, though the loop still passes over each of them to
		// advance top.
		if (row.LowerRightCorner.Y < AbsoluteRect.UpperLeftCorner.Y || row.UpperLeftCorner.Y > AbsoluteRect.LowerRightCorner.Y)
			continue;
		const bool selected = static_cast<s32>(i) == Selected;
		if ((DrawFlags & EGTDF_ROW_LINES) && driver)
			driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
			                        core::rect<s32>(row.UpperLeftCorner.X, row.LowerRightCorner.Y - 1,
			                                        row.LowerRightCorner.X, row.LowerRightCorner.Y),
			                        &client);
		if (selected && (DrawFlags & EGTDF_SELECTED_ROW) && driver)
			driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), row, &client);

		s32 columnLeft = left;
		for (u32 k = 0; k < Columns.size(); ++k)
		{
			const s32 columnRight = columnLeft + static_cast<s32>(Columns[k].Width);
			// Each row must hold at least as many cells as there are columns; there is no check
			// here.
			const Cell& cell = Rows[i].Cells[k];
			const video::SColor colour = !isEnabled() ? skin->getColor(EGDC_GRAY_TEXT)
			                             : selected    ? skin->getColor(EGDC_HIGH_LIGHT_TEXT)
			                                           : cell.Color;
			font->draw(cell.ShownText.c_str(),
			           core::rect<s32>(columnLeft + CellWidthPadding, top, columnRight - CellWidthPadding,
			                           top + RowHeight),
			           colour, false, true, &client);
			columnLeft = columnRight;
		}
	}
}

void CGUITable::drawHeader(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& area, const core::rect<s32>& client)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	const s32 top = AbsoluteRect.UpperLeftCorner.Y + 1;
	const s32 headerBottom = top + RowHeight;
	s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - hpos();
	for (u32 j = 0; j < Columns.size(); ++j)
	{
		const s32 right = left + static_cast<s32>(Columns[j].Width);
		const core::rect<s32> cell(left, top, right, headerBottom);
		skin->draw3DButtonPaneStandard(this, cell, &area);
		if ((DrawFlags & EGTDF_COLUMN_LINES) && driver)
			driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
			                        core::rect<s32>(left, client.UpperLeftCorner.Y, left + 1, client.LowerRightCorner.Y),
			                        &area);
		// The highlight spans header and rows, and the caption follows it so that it stays on top.
		if (SelectableColumn && static_cast<s32>(j) == SelectedColumn && driver)
			driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT),
			                        core::rect<s32>(left, top, right, area.LowerRightCorner.Y), &area);
		core::rect<s32> caption = cell;
		caption.UpperLeftCorner.X += CellWidthPadding;
		font->draw(Columns[j].Name.c_str(), caption, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT),
		           false, true, &area);
		if (static_cast<s32>(j) == ActiveColumn)
			skin->drawIcon(this, CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
			               core::position2d<s32>(right - CellWidthPadding - 5, top + 7), 0, 0, false, &area);
		left = right;
	}
	// After the loop, left is the end of the last column, so this pane fills the rest of the
	// header.
	skin->draw3DButtonPaneStandard(this, core::rect<s32>(left, top, area.LowerRightCorner.X, headerBottom), &area);
}

void CGUITable::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	if (!font)
		return;
	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
	                       Clip ? &AbsoluteClippingRect : nullptr);
	const core::rect<s32> area = tableArea();
	// Starts two pixels plus one RowHeight below the table's top, so scrolled rows cannot paint
	// over the header.
	const core::rect<s32> client(area.UpperLeftCorner.X, AbsoluteRect.UpperLeftCorner.Y + 1 + RowHeight + 1,
	                             area.LowerRightCorner.X, area.LowerRightCorner.Y);
	drawRows(skin, font, client);
	// Comes after the rows because the column lines drawn here have to lie over the row highlight.
	drawHeader(skin, font, area, client);
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
