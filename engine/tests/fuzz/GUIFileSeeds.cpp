// Seeds of the GUI file fuzz target: small GUI files of the composite elements, as the environment writes them.
#include "FuzzSeeds.h"

namespace
{
// Takes the characters alone, without a terminating zero, as a file would hold them.
FuzzSeed text(const char* name, const std::string& body)
{
	return {name, std::vector<uint8_t>(body.begin(), body.end())};
}

// Attributes come before the children, and both are inserted as they stand, so callers pass
// finished markup. Starting from a std::string makes every + a string join.
std::string element(const char* type, const std::string& attributes, const std::string& children = "")
{
	return std::string("<element type=\"") + type + "\"><attributes>" + attributes + "</attributes>" + children +
	       "</element>";
}

// The attributes shared by most elements here. It is a plain pointer, so callers wrap it in
// std::string before adding a literal to it; two character pointers cannot be added.
const char* const Rect = "<rect name=\"Rect\" value=\"10, 10, 200, 150\" /><bool name=\"Visible\" value=\"true\" />"
                         "<bool name=\"Enabled\" value=\"true\" />";
} // namespace

// Some seeds carry values at the edge of what the elements must cope with. In the far table, left
// edge, right edge, column width and padding are 2147483647, the largest signed 32-bit number, so
// adding even 1 to one of them no longer fits. The plain table puts a long text into a column 30
// wide, and the list box announces three items but describes none.
std::vector<FuzzSeed> fuzzSeeds()
{
	// Only the window seed wraps its elements in zaz_gui and sets skin values; the others put
	// their elements directly after this line. The menu seed has three of them side by side, and
	// its context menu refers to item 0, the single "File" entry.
	const std::string header = "<?xml version=\"1.0\"?>\n";
	return {
	    text("window.xml", header + "<zaz_gui><attributes><enum name=\"Skin\" value=\"windowsClassic\" />"
	                                "<int name=\"ButtonHeight\" value=\"24\" /></attributes>" +
	                           element("window", Rect, element("button", Rect) + element("editBox", Rect)) +
	                           "</zaz_gui>"),
	    text("tabs.xml", header + element("tabControl", std::string(Rect) + "<int name=\"TabHeight\" value=\"20\" />",
	                                      element("tab", std::string(Rect) + "<int name=\"TabNumber\" value=\"2\" />") +
	                                          element("tab", Rect))),
	    text("table.xml",
	         header + element("table", std::string(Rect) +
	                                       "<int name=\"ColumnCount\" value=\"2\" />"
	                                       "<string name=\"Column0name\" value=\"A\" /><int name=\"Column0width\" "
	                                       "value=\"30\" /><string name=\"Column1name\" value=\"B\" />"
	                                       "<int name=\"RowCount\" value=\"1\" />"
	                                       "<string name=\"Row0cell0text\" value=\"long text here\" />")),
	    text("far-table.xml",
	         header + element("table", "<rect name=\"Rect\" value=\"2147483647, 0, 2147483647, 100\" />"
	                                   "<int name=\"ColumnCount\" value=\"1\" />"
	                                   "<int name=\"Column0width\" value=\"2147483647\" />"
	                                   "<int name=\"CellWidthPadding\" value=\"2147483647\" />")),
	    text("menus.xml", header + element("menu", "<int name=\"ItemCount\" value=\"1\" /><string name=\"Text0\" "
	                                               "value=\"File\" />",
	                                       element("contextMenu", "<int name=\"ParentItem\" value=\"0\" />"
	                                                              "<int name=\"ItemCount\" value=\"1\" />")) +
	                          element("messageBox", std::string(Rect) + "<bool name=\"YesButton\" value=\"true\" />") +
	                          element("listBox", "<int name=\"ItemCount\" value=\"3\" />")),
	};
}
