// zaz::gui::CGUITable: the engine's table.
#ifndef ZAZ_C_GUI_TABLE_H
#define ZAZ_C_GUI_TABLE_H

#include "IGUITable.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class IGUIFont;
class IGUIScrollBar;
class IGUISkin;

class CGUITable : public IGUITable
{
public:
	CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	          bool clip = true, bool drawBack = false, bool moveOverSelect = true);
	~CGUITable() override;

	void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
	void removeColumn(u32 columnIndex) override;
	s32 getColumnCount() const override { return static_cast<s32>(Columns.size()); }
	bool setActiveColumn(s32 idx, bool doOrder = false) override;
	s32 getActiveColumn() const override { return ActiveColumn; }
	EGUI_ORDERING_MODE getActiveColumnOrdering() const override { return CurrentOrdering; }
	void setColumnWidth(u32 columnIndex, u32 width) override;
	void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
	bool hasResizableColumns() const override { return ResizableColumns; }
	void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) override;

	s32 getSelected() const override { return Selected; }
	s32 getSelectedColumn() const override { return SelectedColumn; }
	s32 getRowCount() const override { return static_cast<s32>(Rows.size()); }
	void addRow(u32 rowIndex) override;
	//! The selection stays on its row: removing a row above it moves it up with the row.
	void removeRow(u32 rowIndex) override;
	void clearRows() override;
	void swapRows(u32 rowIndexA, u32 rowIndexB) override;
	void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) override;
	void getRowColumn(u32 x, u32 y, s32& row, s32& column) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) override;
	void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
	void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
	const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
	void* getCellData(u32 rowIndex, u32 columnIndex) const override;
	void clear() override;
	void setDrawFlags(s32 flags) override { DrawFlags = flags; }
	s32 getDrawFlags() const override { return DrawFlags; }
	void setSelectableColumn(bool select) override { SelectableColumn = select; }
	bool getSelectableColumn() const override { return SelectableColumn; }

	//! Selection, header clicks, column resizing by dragging an edge, and the wheel.
	bool OnEvent(const SEvent& event) override;
	//! Frame, rows, header and scroll bars; nothing without a skin or its font.
	void draw() override;
	//! The element's attributes, the columns, the rows' cells and the drawing settings.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them back; counts larger than the list could hold are not believed.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Lays the table out again: position, row height, widths and scroll bars.
	virtual void refreshControls();
	//! Shows, sizes and places the scroll bars for the rows' and columns' extent.
	virtual void checkScrollbars();

	//! The text a cell shows: its text shortened with "..." to the column.
	const wchar_t* getCellShownText(u32 rowIndex, u32 columnIndex) const;
	u32 getColumnWidth(u32 columnIndex) const { return columnIndex < Columns.size() ? Columns[columnIndex].Width : 0; }
	s32 getRowHeight() const { return RowHeight; }
	IGUIScrollBar* getVerticalScrollBar() const { return VerticalScrollBar; }
	IGUIScrollBar* getHorizontalScrollBar() const { return HorizontalScrollBar; }
	s32 getCellWidthPadding() const { return CellWidthPadding; }

private:
	struct Column
	{
		core::stringw Name;
		video::SColor TextColor;
		u32 Width = 0;
		EGUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
	};
	struct Cell
	{
		core::stringw Text;
		core::stringw ShownText;
		video::SColor Color;
		void* Data = nullptr;
	};
	struct Row
	{
		core::array<Cell> Cells;
	};

	// CGUITable.cpp: the model
	void recalculateHeights();
	void recalculateWidths();
	void breakText(const core::stringw& text, core::stringw& shownText, u32 cellWidth);
	//! A cell of no text in the colour of the skin's button text (opaque black without a skin).
	Cell emptyCell() const;
	video::SColor defaultTextColor() const;
	void sendEvent(EGUI_EVENT_TYPE type);
	//! Exchanges two rows; the selection follows its row.
	void exchangeRows(u32 a, u32 b);

	// CGUITable_input.cpp: geometry, drawing and the mouse
	bool dragColumnStart(s32 x, s32 y);
	bool dragColumnUpdate(s32 x);
	bool selectColumnHeader(s32 x, s32 y);
	void selectNew(s32 y, bool onlyHover = false);
	void selectColumn(s32 x, bool onlyHover = false);
	//! The horizontal and vertical scroll positions in effect.
	s32 hpos() const;
	s32 vpos() const;
	//! The area inside the frame left of and above the visible scroll bars.
	core::rect<s32> tableArea() const;
	bool offerToScrollBars(const SEvent& event);
	bool onMouse(const SEvent& event);
	void drawRows(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& client);
	void drawHeader(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& area, const core::rect<s32>& client);

	core::array<Column> Columns;
	core::array<Row> Rows;
	IGUIFont* Font = nullptr;
	IGUIScrollBar* VerticalScrollBar = nullptr;
	IGUIScrollBar* HorizontalScrollBar = nullptr;
	bool Clip;
	bool DrawBack;
	bool MoveOverSelect;
	bool Selecting = false;
	s32 ResizedColumn = -1;
	s32 ResizeStartX = 0;
	bool ResizableColumns = true;
	bool SelectableColumn = false;
	s32 RowHeight = 0;
	s32 TotalHeight = 0;
	s32 TotalWidth = 0;
	s32 Selected = -1;
	s32 SelectedColumn = -1;
	s32 CellHeightPadding = 2;
	s32 CellWidthPadding = 5;
	s32 ActiveColumn = -1;
	EGUI_ORDERING_MODE CurrentOrdering = EGOM_NONE;
	s32 DrawFlags = EGTDF_ROW_LINES | EGTDF_COLUMN_LINES | EGTDF_SELECTED_ROW;
};
} // namespace gui
} // namespace zaz

#endif
