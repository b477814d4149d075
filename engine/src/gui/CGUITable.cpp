// The table's model: columns, rows and cells, sorting, shortened texts, heights and widths, attributes.
#include "CGUITable.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "boundedCoordinates.h"
#include "storedCount.h"

#include <algorithm>

namespace zaz
{
namespace gui
{
namespace
{
//! "Column3name", "Row2cell4text": a word, a number, a word (and so on).
core::stringc key(const c8* a, u32 i, const c8* b, s32 k = -1, const c8* c = nullptr)
{
	core::stringc name(a);
	name += core::stringc(i);
	name += b;
	// Without a second index the name ends here, as for columns. Writing and reading both build
	// their names with this function, so the two cannot drift apart.
	if (k >= 0)
	{
		name += core::stringc(static_cast<u32>(k));
		name += c;
	}
	return name;
}

IGUIScrollBar* makeBar(IGUIEnvironment* environment, bool horizontal, IGUIElement* table)
{
	if (!environment)
		return nullptr;
	IGUIScrollBar* bar = environment->addScrollBar(horizontal, core::rect<s32>(0, 0, 100, 100), table);
	// The table keeps its own pointer to the bar, and its destructor drops this reference.
	bar->grab();
	bar->setNotClipped(false);
	bar->setSubElement(true);
	return bar;
}
} // namespace

// The table holds rows with one cell per column. A cell keeps its full Text and a ShownText cut to
// the column width by breakText. Adding or removing rows ends in recalculateHeights, and changing
// columns in recalculateWidths; both update a total and call checkScrollbars. The font is taken
// from the skin during refreshControls, which runs last, once the scroll bars exist.
CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                     bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle), Clip(clip), DrawBack(drawBack), MoveOverSelect(moveOverSelect)
{
	VerticalScrollBar = makeBar(Environment, false, this);
	HorizontalScrollBar = makeBar(Environment, true, this);
	refreshControls();
}

CGUITable::~CGUITable()
{
	if (VerticalScrollBar)
		VerticalScrollBar->drop();
	if (HorizontalScrollBar)
		HorizontalScrollBar->drop();
	if (Font)
		Font->drop();
}

// Brings position, font, row height and totals up to date after construction or loading. Heights
// come before widths because recalculateHeights also fetches the font.
void CGUITable::refreshControls()
{
	updateAbsolutePosition();
	if (VerticalScrollBar)
		VerticalScrollBar->setVisible(false);
	if (HorizontalScrollBar)
		HorizontalScrollBar->setVisible(false);
	recalculateHeights();
	recalculateWidths();
}

video::SColor CGUITable::defaultTextColor() const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	return skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0);
}

CGUITable::Cell CGUITable::emptyCell() const
{
	// A cell's colour is written to GUI files even before any text is set, so it starts as a real colour.
	Cell cell;
	cell.Color = defaultTextColor();
	return cell;
}

void CGUITable::sendEvent(EGUI_EVENT_TYPE type)
{
	sendGUIEventToParent(type);
}

// ---- columns

void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
	Column column;
	column.Name = caption ? caption : L"";
	// Caption width plus padding on both sides plus 15: a caption of 40 with a CellWidthPadding of
	// 5 gives 65. Without a font the caption counts as 0.
	column.Width = static_cast<u32>((Font ? Font->getDimension(column.Name.c_str()).Width : 0) +
	                                2 * CellWidthPadding + 15);
	column.TextColor = defaultTextColor();
	const bool append = columnIndex < 0 || columnIndex >= static_cast<s32>(Columns.size());
	if (append)
		Columns.push_back(column);
	else
		Columns.insert(column, static_cast<u32>(columnIndex));
	// Each row needs a cell at the same index as the new column: the cell methods check a column
	// index against Columns alone and then use it on Cells.
	for (u32 i = 0; i < Rows.size(); ++i)
	{
		if (append)
			Rows[i].Cells.push_back(emptyCell());
		else
			Rows[i].Cells.insert(emptyCell(), static_cast<u32>(columnIndex));
	}
	if (ActiveColumn == -1)
		ActiveColumn = 0;
	recalculateWidths();
}

void CGUITable::removeColumn(u32 columnIndex)
{
	if (columnIndex < Columns.size())
	{
		Columns.erase(columnIndex);
		for (u32 i = 0; i < Rows.size(); ++i)
			Rows[i].Cells.erase(columnIndex);
	}
	// When the active column or one before it goes, the first column becomes active, or -1 if none
	// is left. With column 2 active, removing column 1 gives 0, while removing column 3 changes
	// nothing.
	if (static_cast<s32>(columnIndex) <= ActiveColumn)
		ActiveColumn = Columns.empty() ? -1 : 0;
	recalculateWidths();
}

bool CGUITable::setActiveColumn(s32 idx, bool doOrder)
{
	if (idx < 0 || idx >= static_cast<s32>(Columns.size()))
		return false;
	const bool changed = idx != ActiveColumn;
	ActiveColumn = idx;
	if (doOrder)
	{
		switch (Columns[static_cast<u32>(idx)].OrderingMode)
		{
		// Custom sorting is left to the parent: it gets the event, and orderRows below returns
		// without touching the rows because the mode is EGOM_NONE.
		case EGCO_CUSTOM:
			CurrentOrdering = EGOM_NONE;
			sendEvent(EGET_TABLE_HEADER_CHANGED);
			break;
		case EGCO_ASCEND:
			CurrentOrdering = EGOM_ASCENDING;
			break;
		case EGCO_DESCEND:
			CurrentOrdering = EGOM_DESCENDING;
			break;
		case EGCO_ASCEND_DESCEND:
			// CurrentOrdering belongs to the table, not to a column: from EGOM_NONE the first call
			// sorts ascending and the next descending, even if that one names another column.
			CurrentOrdering = CurrentOrdering == EGOM_ASCENDING ? EGOM_DESCENDING : EGOM_ASCENDING;
			break;
		default:
			CurrentOrdering = EGOM_NONE;
			break;
		}
		orderRows(getActiveColumn(), CurrentOrdering);
	}
	if (changed)
		sendEvent(EGET_TABLE_HEADER_CHANGED);
	return true;
}

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
	if (columnIndex < Columns.size())
	{
		Column& column = Columns[columnIndex];
		// The width asked for is raised to caption plus padding if it is smaller: for a caption of
		// 40 and a padding of 5, a width of 30 becomes 50. The cells are then cut anew, as
		// ShownText depends on the width.
		const u32 minimum = static_cast<u32>((Font ? Font->getDimension(column.Name.c_str()).Width : 0) +
		                                     2 * CellWidthPadding);
		column.Width = width < minimum ? minimum : width;
		for (u32 i = 0; i < Rows.size(); ++i)
		{
			Cell& cell = Rows[i].Cells[columnIndex];
			breakText(cell.Text, cell.ShownText, column.Width);
		}
	}
	recalculateWidths();
}

void CGUITable::setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode)
{
	if (columnIndex < Columns.size())
		Columns[columnIndex].OrderingMode = mode;
}

// ---- rows

void CGUITable::addRow(u32 rowIndex)
{
	if (rowIndex > Rows.size())
		return;
	Row row;
	for (u32 i = 0; i < Columns.size(); ++i)
		row.Cells.push_back(emptyCell());
	Rows.insert(row, rowIndex);
	recalculateHeights();
}

void CGUITable::removeRow(u32 rowIndex)
{
	if (rowIndex >= Rows.size())
		return;
	Rows.erase(rowIndex);
	// The selection keeps its number: with a row above it gone, it names the row that followed it.
	if (Selected >= static_cast<s32>(Rows.size()))
		Selected = static_cast<s32>(Rows.size()) - 1;
	recalculateHeights();
}

void CGUITable::clearRows()
{
	Rows.clear();
	if (VerticalScrollBar)
		VerticalScrollBar->setPos(0);
	recalculateHeights();
}

void CGUITable::clear()
{
	Rows.clear();
	Columns.clear();
	if (VerticalScrollBar)
		VerticalScrollBar->setPos(0);
	if (HorizontalScrollBar)
		HorizontalScrollBar->setPos(0);
	recalculateHeights();
	recalculateWidths();
}

void CGUITable::exchangeRows(u32 a, u32 b)
{
	// Whole rows are copied, and the selection moves with its row, so sorting keeps the same entry
	// selected. The indices must be valid: swapRows checks them, and orderRows stays in range by
	// its loop bounds.
	const Row swap = Rows[a];
	Rows[a] = Rows[b];
	Rows[b] = swap;
	if (Selected == static_cast<s32>(a))
		Selected = static_cast<s32>(b);
	else if (Selected == static_cast<s32>(b))
		Selected = static_cast<s32>(a);
}

void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
	if (rowIndexA < Rows.size() && rowIndexB < Rows.size())
		exchangeRows(rowIndexA, rowIndexB);
}

// Sorts by the full Text, not the shortened one, and compares as strings, so "10" comes before "9"
// in ascending order. A column of -1 stands for the active one; a mode other than ascending or
// descending leaves the rows as they are. Each pass puts one more row in its final place at the
// end, which is why the inner loop gets shorter.
void CGUITable::orderRows(s32 columnIndex, EGUI_ORDERING_MODE mode)
{
	if (columnIndex == -1)
		columnIndex = getActiveColumn();
	if (columnIndex < 0 || columnIndex >= static_cast<s32>(Columns.size()) || Rows.size() < 2)
		return;
	if (mode != EGOM_ASCENDING && mode != EGOM_DESCENDING)
		return;
	const u32 c = static_cast<u32>(columnIndex);
	const u32 n = Rows.size();
	// A bubble sort: equal texts never change places, so earlier orders are kept among them.
	for (u32 i = 0; i + 1 < n; ++i)
		for (u32 j = 0; j + 1 < n - i; ++j)
		{
			const core::stringw& upper = Rows[j].Cells[c].Text;
			const core::stringw& lower = Rows[j + 1].Cells[c].Text;
			if (mode == EGOM_ASCENDING ? lower < upper : upper < lower)
				exchangeRows(j, j + 1);
		}
}

// ---- cells

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text)
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return;
	Cell& cell = Rows[rowIndex].Cells[columnIndex];
	cell.Text = text ? text : L"";
	breakText(cell.Text, cell.ShownText, Columns[columnIndex].Width);
	// This overload also resets the cell's colour to the skin's, so a colour set earlier with
	// setCellColor is lost.
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		cell.Color = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color)
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return;
	Cell& cell = Rows[rowIndex].Cells[columnIndex];
	cell.Text = text ? text : L"";
	breakText(cell.Text, cell.ShownText, Columns[columnIndex].Width);
	cell.Color = color;
}

void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
	if (rowIndex < Rows.size() && columnIndex < Columns.size())
		Rows[rowIndex].Cells[columnIndex].Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
	if (rowIndex < Rows.size() && columnIndex < Columns.size())
		Rows[rowIndex].Cells[columnIndex].Color = color;
}

const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return nullptr;
	// Points into the cell's own string, so it must not be kept across a change of that text or of
	// the rows.
	return Rows[rowIndex].Cells[columnIndex].Text.c_str();
}

const wchar_t* CGUITable::getCellShownText(u32 rowIndex, u32 columnIndex) const
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return nullptr;
	return Rows[rowIndex].Cells[columnIndex].ShownText.c_str();
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return nullptr;
	return Rows[rowIndex].Cells[columnIndex].Data;
}

// ---- text and extent

void CGUITable::breakText(const core::stringw& text, core::stringw& shownText, u32 cellWidth)
{
	// Widths are measured with the skin's font. Until the table has taken a Font of its own,
	// shownText is left as it was.
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	if (!Font || !font)
		return;
	// A cell narrower than its padding has no room at all, rather than a width that wraps around.
	const u32 padding = static_cast<u32>(2 * CellWidthPadding);
	const u32 available = cellWidth > padding ? cellWidth - padding : 0;
	// Example with characters 8 wide, dots 6 wide in all and a cell of 50 with padding 5:
	// available is 40 and availableWithDots 34. "abcde" takes exactly 40 and is shown whole;
	// "abcdef" reaches 48 and becomes "abcd...", as cut stopped growing at 32.
	const s32 availableWithDots = static_cast<s32>(available) - font->getDimension(L"...").Width;

	core::stringw line;
	core::stringw cut;
	u32 width = 0;
	for (u32 i = 0; i < text.size(); ++i)
	{
		const wchar_t c[2] = {text[i], 0};
		if (c[0] == L'\n')
		{
			shownText = cut + L"...";
			return;
		}
		width += static_cast<u32>(font->getDimension(c).Width);
		if (width > available)
		{
			shownText = cut + L"...";
			return;
		}
		line += c;
		// cut trails behind line and holds the longest beginning that still leaves room for the
		// dots. If even the dots do not fit, it stays empty and only they are shown.
		if (font->getDimension(line.c_str()).Width <= availableWithDots)
			cut = line;
	}
	shownText = line;
}

void CGUITable::recalculateHeights()
{
	TotalHeight = 0;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// The font is fetched again only when the skin's differs from the one held, and RowHeight is
	// worked out only then. A new padding alone therefore has no effect until Font is cleared, as
	// deserializeAttributes does.
	if (skin && skin->getFont() != Font)
	{
		if (Font)
			Font->drop();
		Font = skin->getFont();
		RowHeight = 0;
		if (Font)
		{
			Font->grab();
			RowHeight = Font->getDimension(L"A").Height + 2 * CellHeightPadding;
		}
	}
	// Multiplied in 64 bits, as many rows of a large height could exceed 32 bits before
	// boundedCoordinate gets the product.
	TotalHeight = boundedCoordinate(s64(RowHeight) * static_cast<s64>(Rows.size()));
	checkScrollbars();
}

void CGUITable::recalculateWidths()
{
	s64 total = 0;
	for (u32 i = 0; i < Columns.size(); ++i)
		total += Columns[i].Width;
	TotalWidth = boundedCoordinate(total);
	checkScrollbars();
}

// ---- GUI files

void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITable::serializeAttributes(out, options);
	out->addInt("ColumnCount", static_cast<s32>(Columns.size()), false);
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		// Four attributes per column and two per cell are written. The numbers passed to
		// storedCount when reading must match, so adding an attribute here means changing them
		// too. ShownText is not written; it is built again on loading.
		const Column& column = Columns[i];
		out->addString(key("Column", i, "name").c_str(), column.Name.c_str(), false);
		out->addColor(key("Column", i, "color").c_str(), column.TextColor, false);
		out->addInt(key("Column", i, "width").c_str(), static_cast<s32>(column.Width), false);
		out->addEnum(key("Column", i, "OrderingMode").c_str(), column.OrderingMode, GUIColumnOrderingNames, false);
	}
	out->addInt("RowCount", static_cast<s32>(Rows.size()), false);
	for (u32 i = 0; i < Rows.size(); ++i)
		for (u32 k = 0; k < Rows[i].Cells.size(); ++k)
		{
			const Cell& cell = Rows[i].Cells[k];
			out->addString(key("Row", i, "cell", static_cast<s32>(k), "text").c_str(), cell.Text.c_str(), false);
			out->addColor(key("Row", i, "cell", static_cast<s32>(k), "color").c_str(), cell.Color, false);
		}
	out->addBool("Clip", Clip, false);
	out->addBool("DrawBack", DrawBack, false);
	out->addBool("MoveOverSelect", MoveOverSelect, false);
	out->addBool("ResizableColumns", ResizableColumns, false);
	out->addInt("CellWidthPadding", CellWidthPadding, false);
	out->addInt("CellHeightPadding", CellHeightPadding, false);
	out->addEnum("CurrentOrdering", CurrentOrdering, GUIOrderingModeNames, false);
	out->addInt("DrawFlags", DrawFlags, false);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITable::deserializeAttributes(in, options);

	// Each column is stored as four attributes and each cell as two, so counts beyond what the list holds
	// come from a damaged or hostile file and would only fill memory with empty entries.
	const u32 columns = storedCount(in, "ColumnCount", 4);
	Columns.clear();
	for (u32 i = 0; i < columns; ++i)
	{
		Column column;
		column.Name = in->getAttributeAsStringW(key("Column", i, "name").c_str());
		column.TextColor = in->getAttributeAsColor(key("Column", i, "color").c_str());
		const s32 width = in->getAttributeAsInt(key("Column", i, "width").c_str());
		column.Width = static_cast<u32>(boundedCoordinate(std::max(0, width)));
		// A missing or unknown mode reads -1, which orders like none.
		column.OrderingMode = static_cast<EGUI_COLUMN_ORDERING>(
		    in->getAttributeAsEnumeration(key("Column", i, "OrderingMode").c_str(), GUIColumnOrderingNames));
		Columns.push_back(column);
	}

	// With 3 columns, a row takes up 6 attributes. The columns are read first because both this
	// figure and the cutting of cell texts need them.
	const u32 rows = storedCount(in, "RowCount", 2 * columns);
	Rows.clear();
	for (u32 i = 0; i < rows; ++i)
	{
		Row row;
		for (u32 k = 0; k < columns; ++k)
		{
			Cell cell;
			cell.Text = in->getAttributeAsStringW(key("Row", i, "cell", static_cast<s32>(k), "text").c_str());
			// Font must not be cleared before this point: breakText does nothing without it, and
			// ShownText would stay empty.
			breakText(cell.Text, cell.ShownText, Columns[k].Width);
			cell.Color = in->getAttributeAsColor(key("Row", i, "cell", static_cast<s32>(k), "color").c_str());
			row.Cells.push_back(cell);
		}
		Rows.push_back(row);
	}

	RowHeight = 0;
	TotalHeight = 0;
	TotalWidth = 0;
	if (Font)
		Font->drop();
	// With Font null, recalculateHeights sees a difference from the skin's font and works out
	// RowHeight again from the padding read below. Keeping the old pointer could leave RowHeight
	// at 0.
	Font = nullptr;

	Clip = in->getAttributeAsBool("Clip");
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	// Column resizing, the selection and the active column refer to the old contents, so they
	// start afresh.
	ResizedColumn = -1;
	ResizeStartX = 0;
	ResizableColumns = in->getAttributeAsBool("ResizableColumns");
	Selected = -1;
	CellWidthPadding = boundedCoordinate(in->getAttributeAsInt("CellWidthPadding"));
	CellHeightPadding = boundedCoordinate(in->getAttributeAsInt("CellHeightPadding"));
	ActiveColumn = -1;
	Selecting = false;
	CurrentOrdering =
	    static_cast<EGUI_ORDERING_MODE>(in->getAttributeAsEnumeration("CurrentOrdering", GUIOrderingModeNames));
	DrawFlags = in->getAttributeAsInt("DrawFlags");
	refreshControls();
}
} // namespace gui
} // namespace zaz
