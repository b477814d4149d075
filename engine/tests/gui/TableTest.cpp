// The table: stable sorting that keeps the selection, shortened cell texts, header clicks and column dragging,
// rows removed around the selection, scroll bars, and its attributes.
#include "CGUITable.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "IGUISpriteBank.h"

#include <algorithm>

namespace zaz
{
namespace test
{
namespace
{
class Tables : public GUITest
{
protected:
	Tables() : Parent(new EventRecorder(Environment)) {}

	gui::CGUITable* addTable(const core::rect<s32>& r = core::rect<s32>(10, 10, 410, 300))
	{
		return static_cast<gui::CGUITable*>(Environment->addTable(r, Parent));
	}

	//! Rows of (name, tag) pairs.
	void fill(gui::CGUITable* table, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> rows)
	{
		for (const auto& row : rows)
		{
			const u32 i = static_cast<u32>(table->getRowCount());
			table->addRow(i);
			table->setCellText(i, 0, row.first);
			table->setCellText(i, 1, row.second);
		}
	}

	std::wstring column(gui::CGUITable* table, u32 c) const
	{
		std::wstring all;
		for (u32 i = 0; i < static_cast<u32>(table->getRowCount()); ++i)
			all += std::wstring(table->getCellText(i, c)) + L" ";
		return all;
	}

	s32 width(const wchar_t* text) const { return Environment->getSkin()->getFont()->getDimension(text).Width; }

	EventRecorder* Parent;
};

TEST_F(Tables, SortingIsStableAndKeepsTheSelectionOnItsRow)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Trick");
	table->addColumn(L"Tag");
	fill(table, {{L"b", L"1"}, {L"a", L"2"}, {L"ab", L"3"}, {L"a", L"4"}});
	// Select the row tagged 3 with a click on the third row.
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 50, 10 + table->getRowHeight() * 3 + 5));
	ASSERT_EQ(table->getSelected(), 2);

	table->orderRows(0, gui::EGOM_ASCENDING);
	EXPECT_EQ(column(table, 0), L"a a ab b ");
	EXPECT_EQ(column(table, 1), L"2 4 3 1 ");
	EXPECT_EQ(table->getSelected(), 2);
	table->orderRows(0, gui::EGOM_DESCENDING);
	EXPECT_EQ(column(table, 1), L"1 3 2 4 ");
	EXPECT_EQ(table->getSelected(), 1);
	EXPECT_STREQ(table->getCellText(static_cast<u32>(table->getSelected()), 1), L"3");
}

TEST_F(Tables, ActivatingColumnsSortsAndTellsTheParent)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Trick");
	table->addColumn(L"Tag");
	fill(table, {{L"b", L"x"}, {L"a", L"z"}, {L"c", L"y"}});
	table->setColumnOrdering(0, gui::EGCO_ASCEND_DESCEND);
	table->setColumnOrdering(1, gui::EGCO_CUSTOM);

	const struct
	{
		s32 Column;
		gui::EGUI_ORDERING_MODE Ordering;
		const wchar_t* Order;
		size_t Events;
	} steps[] = {{0, gui::EGOM_ASCENDING, L"a b c ", 0},  // already active: sorted, no event
	             {0, gui::EGOM_DESCENDING, L"c b a ", 0}, // flips
	             {1, gui::EGOM_NONE, L"c b a ", 2},       // custom: left to the parent, told twice
	             {0, gui::EGOM_ASCENDING, L"a b c ", 1}};
	for (const auto& s : steps)
	{
		Parent->Events.clear();
		EXPECT_TRUE(table->setActiveColumn(s.Column, true));
		EXPECT_EQ(table->getActiveColumnOrdering(), s.Ordering) << s.Column;
		EXPECT_EQ(column(table, 0), s.Order) << s.Column;
		EXPECT_EQ(Parent->count(gui::EGET_TABLE_HEADER_CHANGED), s.Events) << s.Column;
	}
	EXPECT_FALSE(table->setActiveColumn(2, true));
}

TEST_F(Tables, CellTextsAreShortenedToTheirColumn)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Name");
	// A new column is its caption plus 5 pixels of padding on either side plus 15.
	EXPECT_EQ(table->getColumnWidth(0), static_cast<u32>(width(L"Name") + 25));
	table->addRow(0);
	table->setColumnWidth(0, 120);
	const s32 room = 120 - 2 * table->getCellWidthPadding();
	const struct
	{
		const wchar_t* Text;
		const wchar_t* Shown; // null: shortened with dots
	} cases[] = {{L"Kickflip", L"Kickflip"},
	             {L"Backside tailslide to fakie into a manual across the whole plaza", nullptr},
	             {L"ab\nmore", L"ab..."},
	             {L"", L""}};
	for (const auto& c : cases)
	{
		table->setCellText(0, 0, c.Text);
		const std::wstring shown = table->getCellShownText(0, 0);
		EXPECT_STREQ(table->getCellText(0, 0), c.Text);
		if (c.Shown)
			EXPECT_EQ(shown, c.Shown);
		else
		{
			ASSERT_GT(shown.size(), 3u);
			EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
			EXPECT_EQ(std::wstring(c.Text).compare(0, shown.size() - 3, shown.substr(0, shown.size() - 3)), 0);
			EXPECT_LE(width(shown.c_str()), room);
		}
	}
	// A column is never set narrower than its caption and its padding.
	table->setColumnWidth(0, 0);
	EXPECT_EQ(table->getColumnWidth(0), static_cast<u32>(width(L"Name") + 10));
}

TEST_F(Tables, ALoadedColumnWithNoRoomInsideItsPaddingShowsOnlyTheDots)
{
	// Only a loaded table has columns narrower than twice the padding (5 on either side): there the text has no
	// room at all, and is neither shown whole nor cut to a start.
	gui::CGUITable* table = addTable();
	ASSERT_EQ(table->getCellWidthPadding(), 5);
	for (const s32 columnWidth : {0, 6, 10})
	{
		io::IAttributes* file = FileSystem->createEmptyAttributes(Driver);
		file->addInt("ColumnCount", 1);
		file->addString("Column0name", L"");
		file->addInt("Column0width", columnWidth);
		file->addInt("RowCount", 2);
		file->addString("Row0cell0text", L"Kickflip");
		file->addString("Row1cell0text", L"");
		table->deserializeAttributes(file);
		file->drop();
		ASSERT_EQ(table->getRowCount(), 2) << columnWidth;
		EXPECT_STREQ(table->getCellText(0, 0), L"Kickflip") << columnWidth;
		EXPECT_EQ(std::wstring(table->getCellShownText(0, 0)), L"...") << columnWidth;
		EXPECT_EQ(std::wstring(table->getCellShownText(1, 0)), L"") << columnWidth;
	}
}

TEST_F(Tables, ACellTextExactlyAsWideAsItsRoomIsShownWhole)
{
	// The room is the column less its padding on both sides; the text is measured character by character, and
	// the shortened text keeps the longest start that leaves room for the dots, that start's width included.
	gui::CGUITable* table = addTable();
	table->addColumn(L"");
	table->addRow(0);
	table->setCellText(0, 0, L"Kickflip");
	const s32 padding = 2 * table->getCellWidthPadding();
	s32 characters = 0;
	for (const wchar_t* c = L"Kickflip"; *c; ++c)
	{
		const wchar_t one[2] = {*c, 0};
		characters += width(one);
	}
	const s32 kickWithDots = width(L"Kick") + width(L"...");
	ASSERT_LT(kickWithDots, characters);
	const struct
	{
		s32 column;
		const wchar_t* shown;
	} cases[] = {{characters + padding, L"Kickflip"},
	             {characters + padding + 1, L"Kickflip"},
	             {kickWithDots + padding, L"Kick..."},
	             {kickWithDots + padding - 1, L"Kic..."}};
	for (const auto& c : cases)
	{
		table->setColumnWidth(0, static_cast<u32>(c.column));
		EXPECT_EQ(std::wstring(table->getCellShownText(0, 0)), c.shown) << c.column;
	}
	// One pixel short of the whole text: the longest start whose width leaves room for the dots.
	const s32 room = characters - 1;
	std::wstring longest;
	for (size_t n = 1; n <= 8; ++n)
		if (width(std::wstring(L"Kickflip").substr(0, n).c_str()) <= room - width(L"..."))
			longest = std::wstring(L"Kickflip").substr(0, n);
	table->setColumnWidth(0, static_cast<u32>(room + padding));
	EXPECT_EQ(std::wstring(table->getCellShownText(0, 0)), longest + L"...");
}

TEST_F(Tables, HeaderClicksSortAndEdgesResizeDownToTheCaption)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Spot");
	table->addColumn(L"Score");
	table->setColumnOrdering(1, gui::EGCO_ASCEND);
	fill(table, {{L"park", L"30"}, {L"pool", L"10"}, {L"yard", L"20"}});
	const s32 left = 11;
	const s32 first = static_cast<s32>(table->getColumnWidth(0));
	const s32 header = 15;

	// A press in the middle of the second header activates it and sorts by score.
	EXPECT_TRUE(table->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, left + first + 20, header)));
	EXPECT_EQ(table->getActiveColumn(), 1);
	EXPECT_EQ(column(table, 1), L"10 20 30 ");
	EXPECT_EQ(Parent->count(gui::EGET_TABLE_HEADER_CHANGED), 1u);

	// A press 3 pixels left of the first column's right edge starts a resize instead; 4 pixels left is a
	// click on the first header.
	table->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, left + first - 3, header));
	EXPECT_EQ(table->getActiveColumn(), 1);
	table->OnEvent(makeMouse(EMIE_MOUSE_MOVED, left + first + 27, header));
	EXPECT_EQ(table->getColumnWidth(0), static_cast<u32>(first + 30));
	table->OnEvent(makeMouse(EMIE_MOUSE_MOVED, left - 300, header));
	EXPECT_EQ(table->getColumnWidth(0), static_cast<u32>(width(L"Spot") + 2 * table->getCellWidthPadding()));
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, left - 300, header));
	table->OnEvent(makeMouse(EMIE_MOUSE_MOVED, left + 200, header));
	EXPECT_EQ(table->getColumnWidth(0), static_cast<u32>(width(L"Spot") + 2 * table->getCellWidthPadding()))
	    << "the drag ended with the release";
	const s32 narrowed = static_cast<s32>(table->getColumnWidth(0));
	table->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, left + narrowed - 4, header));
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, left + narrowed - 4, header));
	EXPECT_EQ(table->getActiveColumn(), 0);

	// The active column's ordering arrow is centred 5 pixels left of its right padding, 8 rows down.
	gui::IGUISkin* skin = Environment->getSkin();
	gui::IGUISpriteBank* icons = skin->getSpriteBank();
	const u32 arrow = skin->getIcon(gui::EGDI_CURSOR_DOWN);
	const core::rect<s32> cell = icons->getPositions()[icons->getSprites()[arrow].Frames[0].RectIndex];
	Driver->Calls.clear();
	table->draw();
	auto drawn = std::find_if(Driver->Calls.begin(), Driver->Calls.end(),
	                          [&](const DrawCall& c) { return c.Kind == DrawCall::IMAGE && c.Source == cell; });
	ASSERT_NE(drawn, Driver->Calls.end());
	const core::position2d<s32> centre(left + narrowed - table->getCellWidthPadding() - 5, 10 + 1 + 7);
	EXPECT_EQ(drawn->Rect.UpperLeftCorner,
	          centre - core::position2d<s32>(cell.getWidth() / 2, cell.getHeight() / 2));
}

TEST_F(Tables, RowClicksReportChangesAndRepeats)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Spot");
	fill(table, {{L"park", nullptr}, {L"pool", nullptr}});
	// A row is the font's height with 2 pixels above and below.
	EXPECT_EQ(table->getRowHeight(), Environment->getSkin()->getFont()->getDimension(L"A").Height + 4);
	const s32 rowTop = 10 + table->getRowHeight() + 2;
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 40, rowTop + 1));
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 40, rowTop + 1));
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 40, 290));
	EXPECT_EQ(table->getSelected(), 1) << "below the last row selects the last row";
	ASSERT_EQ(Parent->Events.size(), 3u);
	EXPECT_EQ(Parent->Events[0].Type, gui::EGET_TABLE_CHANGED);
	EXPECT_EQ(Parent->Events[1].Type, gui::EGET_TABLE_SELECTED_AGAIN);
	EXPECT_EQ(Parent->Events[2].Type, gui::EGET_TABLE_CHANGED);
	s32 row = 7, col = 7;
	table->getRowColumn(40, static_cast<u32>(rowTop + table->getRowHeight() + 1), row, col);
	EXPECT_EQ(row, 1);
	EXPECT_EQ(col, 0);
}

TEST_F(Tables, RemovingRowsKeepsTheSelectedNumber)
{
	gui::CGUITable* table = addTable();
	table->addColumn(L"Spot");
	table->addColumn(L"Tag");
	fill(table, {{L"a", L"0"}, {L"b", L"1"}, {L"c", L"2"}});
	table->swapRows(0, 2);
	EXPECT_EQ(table->getSelected(), -1);
	table->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 40, 10 + table->getRowHeight() * 2 + 5));
	ASSERT_EQ(table->getSelected(), 1);
	ASSERT_STREQ(table->getCellText(1, 0), L"b");
	table->removeRow(0);
	EXPECT_EQ(table->getSelected(), 1) << "a row above the selection went: the number stays";
	EXPECT_STREQ(table->getCellText(1, 0), L"a") << "and names the row that followed the selected one";
	table->removeRow(5);
	EXPECT_EQ(table->getRowCount(), 2);
	table->removeRow(1);
	EXPECT_EQ(table->getSelected(), 0) << "the selected last row went: the new last row";
	table->removeRow(0);
	EXPECT_EQ(table->getSelected(), -1);
}

TEST_F(Tables, WideColumnsBringTheHorizontalBarAndManyRowsBoth)
{
	gui::CGUITable* table = addTable(core::rect<s32>(0, 0, 200, 100));
	table->addColumn(L"Spot");
	gui::IGUIScrollBar* horizontal = table->getHorizontalScrollBar();
	gui::IGUIScrollBar* vertical = table->getVerticalScrollBar();
	EXPECT_FALSE(horizontal->isVisible());
	table->setColumnWidth(0, 300);
	EXPECT_TRUE(horizontal->isVisible());
	EXPECT_FALSE(vertical->isVisible());
	EXPECT_EQ(horizontal->getMax(), 300 - 199);
	for (u32 i = 0; i < 10; ++i)
		table->addRow(i);
	EXPECT_TRUE(vertical->isVisible());
	const s32 s = Environment->getSkin()->getSize(gui::EGDS_SCROLLBAR_SIZE);
	EXPECT_EQ(vertical->getRelativePosition(), core::rect<s32>(200 - s, 1, 199, 99 - s));
	EXPECT_EQ(horizontal->getRelativePosition(), core::rect<s32>(1, 100 - s, 199 - s, 99));
	// The wheel moves ten pixels a step, towards the first row for a positive step.
	vertical->setPos(50);
	table->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 50, 50, 1.5f));
	EXPECT_EQ(vertical->getPos(), 40);
	// Bars that stay visible keep their positions when the table is measured again; a bar that comes
	// back after being hidden starts at 0.
	horizontal->setPos(30);
	table->addRow(10);
	EXPECT_TRUE(vertical->isVisible());
	EXPECT_EQ(vertical->getPos(), 40);
	EXPECT_EQ(horizontal->getPos(), 30);
	table->setColumnWidth(0, 100);
	EXPECT_FALSE(horizontal->isVisible());
	EXPECT_EQ(vertical->getPos(), 40);
	table->setColumnWidth(0, 300);
	EXPECT_TRUE(horizontal->isVisible());
	EXPECT_EQ(horizontal->getPos(), 0);
}

TEST_F(Tables, AttributesKeepColumnsAndCells)
{
	gui::CGUITable* table = addTable();
	for (const wchar_t* name : {L"Spot", L"Score", L"Note"})
		table->addColumn(name);
	table->setColumnOrdering(1, gui::EGCO_DESCEND);
	table->setColumnWidth(2, 140);
	table->addRow(0);
	table->addRow(1);
	table->setCellText(0, 0, L"park", video::SColor(255, 200, 10, 20));
	table->setCellText(1, 2, L"rainy");
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	table->serializeAttributes(attributes);
	// A cell never given a text still has a real colour: the skin's button text.
	EXPECT_EQ(attributes->getAttributeAsColor("Row1cell0color"), Environment->getSkin()->getColor(gui::EGDC_BUTTON_TEXT));

	gui::CGUITable* copy = addTable();
	copy->deserializeAttributes(attributes);
	ASSERT_EQ(copy->getColumnCount(), 3);
	ASSERT_EQ(copy->getRowCount(), 2);
	EXPECT_EQ(copy->getColumnWidth(2), 140u);
	EXPECT_STREQ(copy->getCellText(0, 0), L"park");
	EXPECT_STREQ(copy->getCellText(1, 2), L"rainy");
	EXPECT_EQ(copy->getSelected(), -1);
	EXPECT_EQ(copy->getActiveColumn(), -1);
	io::IAttributes* again = FileSystem->createEmptyAttributes(Driver);
	copy->serializeAttributes(again);
	EXPECT_EQ(again->getAttributeAsColor("Row0cell0color"), video::SColor(255, 200, 10, 20));
	EXPECT_EQ(again->getAttributeAsEnumeration("Column1OrderingMode", gui::GUIColumnOrderingNames), gui::EGCO_DESCEND);

	// Counts beyond what the list holds are cut.
	attributes->setAttribute("RowCount", 2000000000);
	attributes->setAttribute("ColumnCount", 2000000000);
	copy->deserializeAttributes(attributes);
	EXPECT_LE(static_cast<u32>(copy->getColumnCount()), attributes->getAttributeCount() / 4);
	EXPECT_LE(static_cast<u32>(copy->getRowCount() * copy->getColumnCount()), attributes->getAttributeCount());
	EXPECT_TRUE(logged("count cut"));
	attributes->drop();
	again->drop();

	// Orderings missing from a file read -1, which is written back as no name at all.
	io::IAttributes* sparse = FileSystem->createEmptyAttributes(Driver);
	sparse->addInt("ColumnCount", 1);
	sparse->addString("Column0name", L"Spot");
	sparse->addColor("Column0color", video::SColor(255, 1, 2, 3));
	sparse->addInt("Column0width", 60);
	copy->deserializeAttributes(sparse);
	EXPECT_EQ(static_cast<s32>(copy->getActiveColumnOrdering()), -1);
	io::IAttributes* written = FileSystem->createEmptyAttributes(Driver);
	copy->serializeAttributes(written);
	EXPECT_EQ(written->getAttributeAsEnumeration("Column0OrderingMode", gui::GUIColumnOrderingNames), -1);
	EXPECT_TRUE(written->existsAttribute("Column0OrderingMode"));
	sparse->drop();
	written->drop();
}
} // namespace
} // namespace test
} // namespace zaz
