// zaz::gui::IGUITable: a grid of text cells under a header of named columns, with sorting and selection.
#ifndef ZAZ_I_GUI_TABLE_H
#define ZAZ_I_GUI_TABLE_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
//! What activating a column (a click on its header) does to the rows. Read from a file, a missing or unknown
//! mode is -1, which the fixed type keeps a valid value.
enum EGUI_COLUMN_ORDERING : s32
{
	//! No sorting.
	EGCO_NONE = 0,
	//! No sorting; the parent hears EGET_TABLE_HEADER_CHANGED and sorts itself.
	EGCO_CUSTOM,
	EGCO_ASCEND,
	EGCO_DESCEND,
	//! Descending when the rows are ascending, ascending otherwise.
	EGCO_ASCEND_DESCEND,
	EGCO_COUNT
};

const c8* const GUIColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend", nullptr};

//! How the rows are ordered now (-1, read from a file, orders like none).
enum EGUI_ORDERING_MODE : s32
{
	EGOM_NONE = 0,
	EGOM_ASCENDING,
	EGOM_DESCENDING,
	EGOM_COUNT
};

const c8* const GUIOrderingModeNames[] = {"none", "ascending", "descending", nullptr};

//! What the table draws, as bits.
enum EGUI_TABLE_DRAW_FLAG
{
	//! A line under each row.
	EGTDF_ROW_LINES = 1,
	//! A line at each column's left edge.
	EGTDF_COLUMN_LINES = 2,
	//! The selected row's background.
	EGTDF_SELECTED_ROW = 4,
	EGTDF_COUNT
};

class IGUITable : public IGUIElement
{
public:
	IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
	{
	}

	// ---- columns; indexes out of range are ignored

	//! Inserts a column at columnIndex, or appends it for an index out of range.
	virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
	virtual void removeColumn(u32 columnIndex) = 0;
	virtual s32 getColumnCount() const = 0;
	//! Makes idx the active column, sorting by it with doOrder; false out of range.
	virtual bool setActiveColumn(s32 idx, bool doOrder = false) = 0;
	virtual s32 getActiveColumn() const = 0;
	virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
	//! Never narrower than the caption with its padding.
	virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
	virtual void setResizableColumns(bool resizable = true) = 0;
	virtual bool hasResizableColumns() const = 0;
	virtual void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) = 0;

	// ---- rows and cells

	//! The selected row, -1 for none.
	virtual s32 getSelected() const = 0;
	virtual s32 getSelectedColumn() const = 0;
	virtual s32 getRowCount() const = 0;
	//! Inserts an empty row; rowIndex may be the row count (append).
	virtual void addRow(u32 rowIndex) = 0;
	virtual void removeRow(u32 rowIndex) = 0;
	virtual void clearRows() = 0;
	virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
	//! Sorts the rows by a column's texts (-1: the active column), stably; the selection follows its row.
	virtual void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) = 0;
	//! The cell under a screen point; row -1 below or between the rows, column untouched outside them.
	virtual void getRowColumn(u32 x, u32 y, s32& row, s32& column) = 0;
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) = 0;
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) = 0;
	//! Data the table keeps for the caller and never reads or frees.
	virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
	virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
	virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
	virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
	//! Removes every row and column.
	virtual void clear() = 0;
	//! EGUI_TABLE_DRAW_FLAG bits.
	virtual void setDrawFlags(s32 flags) = 0;
	virtual s32 getDrawFlags() const = 0;
	virtual void setSelectableColumn(bool select) = 0;
	virtual bool getSelectableColumn() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
