// Element factories and GUI files: every type by name, a second factory behind the default one, a tree of
// every type written, checked by independent tools and read back to the same bytes, and hostile files.
#include "../io/FileTestSupport.h"
#include "CDefaultGUIElementFactory.h"
#include "EMessageBoxFlags.h"
#include "IAttributes.h"
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUIComboBox.h"
#include "IGUIContextMenu.h"
#include "IGUIEditBox.h"
#include "IGUIListBox.h"
#include "IGUISpinBox.h"
#include "IGUITable.h"
#include "IGUIStaticText.h"
#include "IGUITabControl.h"
#include "IGUITable.h"
#include "IGUIToolBar.h"
#include "IGUIWindow.h"
#include "IWriteFile.h"

#include <functional>

namespace zaz
{
namespace test
{
namespace
{
//! Makes plain elements for the one name it knows and notes every name it is asked for.
class ProbeFactory : public gui::IGUIElementFactory
{
public:
	explicit ProbeFactory(gui::IGUIEnvironment* environment) : Environment(environment) {}
	gui::IGUIElement* addGUIElement(gui::EGUI_ELEMENT_TYPE, gui::IGUIElement*) override { return nullptr; }
	gui::IGUIElement* addGUIElement(const c8* typeName, gui::IGUIElement* parent) override
	{
		Asked.push_back(typeName);
		if (std::string(typeName) != "probe")
			return nullptr;
		gui::IGUIElement* element = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment,
		                                                 parent ? parent : Environment->getRootGUIElement(), 77,
		                                                 core::rect<s32>(0, 0, 5, 5));
		element->drop();
		return element;
	}
	s32 getCreatableGUIElementTypeCount() const override { return 0; }
	gui::EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32) const override { return gui::EGUIET_ELEMENT; }
	const c8* getCreateableGUIElementTypeName(s32) const override { return nullptr; }
	const c8* getCreateableGUIElementTypeName(gui::EGUI_ELEMENT_TYPE) const override { return nullptr; }

	gui::IGUIEnvironment* Environment;
	std::vector<std::string> Asked;
};

//! A write file that takes only the first Room bytes, as a full disk does.
class ShortWriteFile : public io::IWriteFile
{
public:
	s32 write(const void*, u32 size) override
	{
		const u32 taken = size < Room ? size : Room;
		Room -= taken;
		return static_cast<s32>(taken);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return 0; }
	const c8* getFileName() const override { return "full"; }
	u32 Room = 40;
};

u32 countElements(gui::IGUIElement* element)
{
	u32 count = 1;
	for (gui::IGUIElement* child : element->getChildren())
		count += countElements(child);
	return count;
}

class GUIFiles : public GUITest
{
protected:
	//! Every type that a GUI file can hold (a modal screen writes nothing: its children stand in its place).
	void buildEveryType()
	{
		gui::IGUIElement* r = root();
		gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(5, 5, 205, 155), false, L"Window", r, 1);
		Environment->addButton(core::rect<s32>(10, 30, 90, 50), window, 2, L"Go", L"Start the run");
		Environment->addCheckBox(true, core::rect<s32>(10, 60, 90, 80), window, 3, L"Music");
		gui::IGUIEditBox* password = Environment->addEditBox(L"secret", core::rect<s32>(100, 30, 190, 50), true, window, 4);
		password->setPasswordBox(true);
		Environment->addStaticText(L"Label", core::rect<s32>(100, 60, 190, 80), true, true, window, 5);
		Environment->addScrollBar(true, core::rect<s32>(10, 90, 190, 105), window, 6);
		Environment->addSpinBox(nullptr, core::rect<s32>(10, 110, 90, 130), window, 7)->setValue(3.f);
		Environment->addImage(core::rect<s32>(100, 110, 120, 130), window, 8, L"img");
		gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(210, 5, 300, 80), r, 9, true);
		list->addItem(L"Park");
		list->addItem(L"Pool");
		gui::IGUIComboBox* combo = Environment->addComboBox(core::rect<s32>(210, 90, 300, 110), r, 10);
		combo->addItem(L"Easy");
		combo->addItem(L"Hard");
		Environment->addInOutFader(nullptr, r, 11);
		Environment->addMeshViewer(core::rect<s32>(310, 5, 400, 80), r, 12);
		Environment->addMessageBox(L"Box", L"Message", false, gui::EGMBF_OK | gui::EGMBF_NO, r, 13);
		gui::IGUITabControl* tabs = Environment->addTabControl(core::rect<s32>(10, 160, 200, 300), r, true, true, 14);
		tabs->addTab(L"One", 15);
		tabs->addTab(L"Two", 16);
		tabs->setActiveTab(1);
		gui::IGUITable* table = Environment->addTable(core::rect<s32>(210, 160, 470, 300), r, 17);
		table->addColumn(L"Spot");
		table->addColumn(L"Score");
		table->addRow(0);
		table->setCellText(0, 0, L"park");
		gui::IGUIToolBar* bar = Environment->addToolBar(r, 18);
		bar->addButton(19, L"Tool");
		Environment->addFileOpenDialog(L"Open", true, r, 20);
		Environment->addColorSelectDialog(L"Colour", true, r, 21);
		gui::IGUIContextMenu* menuBar = Environment->addMenu(r, 22);
		menuBar->addItem(L"File", 23, true, true);
		menuBar->getSubMenu(0)->addItem(L"Quit", 24);
		// Last: a context menu goes as soon as another element takes the focus.
		gui::IGUIContextMenu* menu = Environment->addContextMenu(core::rect<s32>(300, 200, 350, 250), r, 25);
		menu->addItem(L"Copy", 26, true, false, true);
		menu->addSeparator();
	}

	bool saveTo(const std::string& path) { return Environment->saveGUI(path.c_str()); }

	ScratchFolder Folder;
};

TEST_F(GUIFiles, DefaultFactoryMakesEveryTypeByName)
{
	gui::IGUIElementFactory* factory = Environment->getDefaultGUIElementFactory();
	ASSERT_NE(factory, nullptr);
	ASSERT_EQ(factory->getCreatableGUIElementTypeCount(), 22);
	for (s32 i = 0; i < 22; ++i)
	{
		const c8* name = factory->getCreateableGUIElementTypeName(i);
		gui::IGUIElement* element = Environment->addGUIElement(name);
		ASSERT_NE(element, nullptr) << name;
		EXPECT_EQ(element->getType(), static_cast<gui::EGUI_ELEMENT_TYPE>(i)) << name;
		EXPECT_STREQ(element->getTypeName(), name);
		EXPECT_EQ(factory->getCreateableGUIElementType(i), static_cast<gui::EGUI_ELEMENT_TYPE>(i));
	}
	EXPECT_EQ(gui::CDefaultGUIElementFactory::getTypeFromName("window"), gui::EGUIET_WINDOW);
	EXPECT_EQ(gui::CDefaultGUIElementFactory::getTypeFromName("Window"), gui::EGUIET_ELEMENT);
	EXPECT_EQ(gui::CDefaultGUIElementFactory::getTypeFromName(nullptr), gui::EGUIET_ELEMENT);
	EXPECT_EQ(factory->getCreateableGUIElementType(22), gui::EGUIET_ELEMENT);
	EXPECT_EQ(factory->getCreateableGUIElementType(-1), gui::EGUIET_ELEMENT);
	EXPECT_EQ(factory->getCreateableGUIElementTypeName(22), nullptr);
	EXPECT_EQ(Environment->addGUIElement("skateboard"), nullptr);
	EXPECT_EQ(Environment->getGUIElementFactory(1), nullptr);
	// A spin box made by name shows "0.0" until its attributes are read.
	EXPECT_STREQ(Environment->addGUIElement("spinBox")->getText(), L"0.0");
}

TEST_F(GUIFiles, SecondFactoryIsAskedOnlyForNamesTheDefaultDoesNotKnow)
{
	ProbeFactory* probe = new ProbeFactory(Environment);
	Environment->registerGUIElementFactory(probe);
	Environment->registerGUIElementFactory(nullptr);
	probe->drop();
	ASSERT_EQ(Environment->getRegisteredGUIElementFactoryCount(), 2u);
	EXPECT_NE(Environment->addGUIElement("button"), nullptr);
	gui::IGUIElement* made = Environment->addGUIElement("probe");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->getID(), 77);
	EXPECT_EQ(Environment->addGUIElement("neither"), nullptr);
	EXPECT_EQ(probe->Asked, (std::vector<std::string>{"probe", "neither"}));
}

TEST_F(GUIFiles, TreeOfEveryTypeIsCheckedByOtherToolsAndReadsBackToTheSameBytes)
{
	buildEveryType();
	ASSERT_TRUE(saveTo(Folder / "first.xml"));
	// The writer writes UTF-32; iconv makes the UTF-8 copy that the other tools read.
	ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && iconv -f UTF-32LE -t UTF-8 first.xml > utf8.xml"));
	ASSERT_TRUE(runCommand("xmllint --noout '" + (Folder / "utf8.xml") + "'"));
	// The structure, read by python3: the skin on the environment, each type as an element with its own
	// attributes, the modal screens absent and the password box's text written as its caption.
	ASSERT_TRUE(runPython(Folder, R"(
import xml.etree.ElementTree as ET, sys
root = ET.fromstring(open('utf8.xml', 'rb').read().decode('utf-8-sig'))
assert root.tag == 'zaz_gui', root.tag
attrs = root.find('attributes')
assert any(a.get('name') == 'Skin' and a.get('value') == 'windowsMetallic' for a in attrs), 'skin'
types = [e.get('type') for e in root.iter('element')]
expected = {'button', 'checkBox', 'comboBox', 'contextMenu', 'menu', 'editBox', 'fileOpenDialog',
            'colorSelectDialog', 'inOutFader', 'image', 'listBox', 'meshViewer', 'messageBox', 'scrollBar',
            'spinBox', 'staticText', 'tab', 'tabControl', 'table', 'toolBar', 'window'}
assert set(types) == expected, set(types) ^ expected
for e in root.iter('element'):
    assert e[0].tag == 'attributes', e.get('type')
window = [e for e in root.findall('element') if e.get('type') == 'window'][0]
assert [c.get('type') for c in window.findall('element')] == ['button', 'checkBox', 'editBox', 'staticText',
                                                                'scrollBar', 'spinBox', 'image'], 'window children'
edit = [e for e in window.findall('element') if e.get('type') == 'editBox'][0]
caption = [a for a in edit.find('attributes') if a.get('name') == 'Caption'][0]
assert caption.get('value') == 'secret', 'a password box keeps its text as its caption'
)")) << "structure";

	Environment->clear();
	ASSERT_TRUE(root()->getChildren().empty());
	ASSERT_TRUE(Environment->loadGUI((Folder / "first.xml").c_str()));
	ASSERT_TRUE(saveTo(Folder / "second.xml"));
	EXPECT_TRUE(readWholeFile(Folder / "first.xml") == readWholeFile(Folder / "second.xml"))
	    << "see: diff <(iconv -f UTF-32LE -t UTF-8 " << Folder.Path << "/first.xml) <(iconv ... second.xml)";
	if (HasFailure())
		runCommand("cd '" + Folder.Path + "' && iconv -f UTF-32LE -t UTF-8 second.xml | tr '\\r' '\\n' > b.txt && tr '\\r' '\\n' < utf8.xml > a.txt && "
		           "diff a.txt b.txt | head -60");
}

TEST_F(GUIFiles, SkinEntryKeepsTheSkinOfItsTypeAndReplacesAnother)
{
	gui::IGUISkin* metallic = Environment->getSkin();
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	attributes->addEnum("Skin", "windowsMetallic", gui::GUISkinTypeNames);
	attributes->addInt("ButtonHeight", 40);
	root()->deserializeAttributes(attributes);
	EXPECT_EQ(Environment->getSkin(), metallic);
	EXPECT_EQ(metallic->getSize(gui::EGDS_BUTTON_HEIGHT), 40);

	attributes->setAttribute("Skin", "burning", gui::GUISkinTypeNames);
	root()->deserializeAttributes(attributes);
	EXPECT_EQ(Environment->getSkin()->getType(), gui::EGST_BURNING_SKIN);
	EXPECT_EQ(Environment->getSkin()->getSize(gui::EGDS_BUTTON_HEIGHT), 40);

	// A name that is none of the types reads -1: a skin of that type takes over, with the built-in font.
	attributes->setAttribute("Skin", "chrome", gui::GUISkinTypeNames);
	root()->deserializeAttributes(attributes);
	EXPECT_EQ(static_cast<s32>(Environment->getSkin()->getType()), -1);
	EXPECT_EQ(Environment->getSkin()->getFont(), Environment->getBuiltInFont());
	attributes->drop();
}

TEST_F(GUIFiles, SavingReportsFilesThatCannotBeWrittenWhole)
{
	Environment->addButton(core::rect<s32>(0, 0, 10, 10));
	ShortWriteFile* full = new ShortWriteFile();
	EXPECT_FALSE(Environment->saveGUI(full));
	full->drop();
	EXPECT_FALSE(Environment->saveGUI((Folder / "missing/folder/gui.xml").c_str()));
	writeWholeFile(Folder / "kept.xml", "earlier");
	EXPECT_TRUE(saveTo(Folder / "kept.xml"));
	EXPECT_NE(readWholeFile(Folder / "kept.xml"), "earlier");
}

TEST_F(GUIFiles, HostileFilesEndBoundedAndReportedAsFailures)
{
	const std::string header = "<?xml version=\"1.0\"?>\n";
	std::string deep = header;
	for (int i = 0; i < 5000; ++i)
		deep += "<element type=\"window\"><attributes></attributes>";
	for (int i = 0; i < 5000; ++i)
		deep += "</element>";
	const std::string manyItems = header +
	                              "<element type=\"listBox\"><attributes><int name=\"ItemCount\" "
	                              "value=\"2000000000\" /><string name=\"text0\" value=\"only\" /></attributes>"
	                              "</element>";
	const struct
	{
		const char* Name;
		std::string Content;
		bool Loads;
		const char* Log;
	} cases[] = {
	    {"unknown type", header + "<element type=\"skateboard\"><element type=\"button\"></element></element>",
	     true, "unknown type"},
	    // Narrowed a character at a time, a type of two megabytes copied itself at each one and took minutes.
	    {"unknown type of 2 MB",
	     header + "<element type=\"" + std::string(2u << 20, 's') + "\"><element type=\"button\"></element></element>",
	     true, "unknown type"},
	    {"deep nesting", deep, false, "too deeply"},
	    {"huge count", manyItems, true, "count cut"},
	    {"cut short", header + "<zaz_gui><element type=\"button\"><attributes><int name=\"Id\" value=\"3\"", false,
	     "not read whole"},
	    {"cut short under another top tag", header + "<layout><element type=\"button\"></element>", false,
	     "not read whole"},
	    {"no XML", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, "not"},
	    {"missing file", "", false, "Unable to open"},
	};
	for (const auto& c : cases)
	{
		Environment->clear();
		Log.Lines.clear();
		const std::string path = Folder / (std::string(c.Name) + ".xml");
		if (c.Content.size())
			writeWholeFile(path, c.Content);
		EXPECT_EQ(Environment->loadGUI(path.c_str()), c.Loads) << c.Name;
		EXPECT_TRUE(logged(c.Log)) << c.Name;
		// At most the nesting limit of windows with their three buttons each.
		EXPECT_LE(countElements(root()), 1u + 4u * gui::CGUIEnvironment::MaxGUIFileNesting) << c.Name;
	}
	// The unknown element's nested button was still made, under the root.
	Environment->clear();
	Environment->loadGUI((Folder / "unknown type.xml").c_str());
	ASSERT_EQ(root()->getChildren().getSize(), 1u);
	EXPECT_EQ((*root()->getChildren().begin())->getType(), gui::EGUIET_BUTTON);
}
// A well-formed file under a top tag of another name: its entries are made under the root with their
// attributes, a foreign tag inside is reported and passed over, and the file loads.
TEST_F(GUIFiles, AFileUnderAnotherTopTagLoadsItsEntriesUnderTheRoot)
{
	writeWholeFile(Folder / "layout.xml",
	               "<?xml version=\"1.0\"?>\n<layout><note>made by hand</note>\n"
	               "<element type=\"button\"><attributes><int name=\"Id\" value=\"9\" /></attributes></element>\n"
	               "<element type=\"checkBox\"><attributes><int name=\"Id\" value=\"4\" /></attributes></element>\n"
	               "</layout>\n<!-- the end -->\n");
	EXPECT_TRUE(Environment->loadGUI((Folder / "layout.xml").c_str()));
	EXPECT_FALSE(logged("not read whole"));
	EXPECT_TRUE(logged("Found unknown element in dazizido GUI file"));
	ASSERT_EQ(root()->getChildren().getSize(), 2u);
	EXPECT_EQ((*root()->getChildren().begin())->getType(), gui::EGUIET_BUTTON);
	EXPECT_EQ((*root()->getChildren().begin())->getID(), 9);
	ASSERT_NE(root()->getElementFromId(4), nullptr);
	EXPECT_EQ(root()->getElementFromId(4)->getType(), gui::EGUIET_CHECK_BOX);
}

// A context menu closes, with what it holds, when a message box made inside it takes the focus: the loader
// must not go on using the menu it no longer holds (the list box and attributes read after it go with it;
// the address sanitizer saw the freed menu used).
TEST_F(GUIFiles, AnElementThatRemovesItselfWhileItsChildrenAreReadIsNotUsedAfterward)
{
	writeWholeFile(Folder / "menu.xml",
	               "<element type=\"contextMenu\"><element type=\"messageBox\"></element>"
	               "<element type=\"listBox\"><attributes><int name=\"Id\" value=\"7\" /></attributes></element>"
	               "<attributes><int name=\"Id\" value=\"5\" /></attributes></element>");
	EXPECT_TRUE(Environment->loadGUI((Folder / "menu.xml").c_str()));
	EXPECT_EQ(root()->getChildren().getSize(), 0u) << "the menu went, and the message box inside it";
	EXPECT_EQ(root()->getElementFromId(5, true), nullptr);
	EXPECT_EQ(root()->getElementFromId(7, true), nullptr);
}

// Rectangles at the ends of the 32-bit range are read within the GUI's bounds (16,777,216 either way), and
// laying them out under a parent away from the origin saturates there instead of wrapping round to the other
// side of the screen.
TEST_F(GUIFiles, RectanglesAtTheEndsOfTheRangeAreLaidOutWithoutWrapping)
{
	writeWholeFile(Folder / "far.xml",
	               "<element type=\"window\"><attributes><rect name=\"Rect\" value=\"100, 100, 300, 200\" />"
	               "</attributes><element type=\"button\"><attributes><int name=\"Id\" value=\"9\" />"
	               "<rect name=\"Rect\" value=\"2147483600, -2147483648, 2147483647, 2147483647\" />"
	               "</attributes></element></element>");
	ASSERT_TRUE(Environment->loadGUI((Folder / "far.xml").c_str()));
	gui::IGUIElement* button = root()->getElementFromId(9, true);
	ASSERT_NE(button, nullptr);
	const core::rect<s32>& where = button->getAbsolutePosition();
	EXPECT_EQ(where.UpperLeftCorner.X, 16777216);
	EXPECT_EQ(where.LowerRightCorner.X, 16777216);
	EXPECT_EQ(where.UpperLeftCorner.Y, -16777216 + 100);
	EXPECT_EQ(where.LowerRightCorner.Y, 16777216);
}

// A table at X = INT_MAX with columns as wide as an int, clicked and drawn: its corners, column widths and
// paddings are read within the bounds, so none of its corner arithmetic passes the 32-bit range.
TEST_F(GUIFiles, ATableAtTheEndOfTheRangeIsReadWithinTheBounds)
{
	writeWholeFile(Folder / "table.xml",
	               "<element type=\"table\"><attributes><int name=\"Id\" value=\"4\" />"
	               "<rect name=\"Rect\" value=\"2147483647, 0, 2147483647, 100\" />"
	               "<int name=\"ColumnCount\" value=\"2\" />"
	               "<string name=\"Column0name\" value=\"a\" /><color name=\"Column0color\" value=\"ffffffff\" />"
	               "<int name=\"Column0width\" value=\"2147483647\" /><enum name=\"Column0OrderingMode\" value=\"none\" />"
	               "<string name=\"Column1name\" value=\"b\" /><color name=\"Column1color\" value=\"ffffffff\" />"
	               "<int name=\"Column1width\" value=\"-5\" /><enum name=\"Column1OrderingMode\" value=\"none\" />"
	               "<int name=\"CellWidthPadding\" value=\"2147483647\" />"
	               "</attributes></element>");
	ASSERT_TRUE(Environment->loadGUI((Folder / "table.xml").c_str()));
	auto* table = static_cast<gui::IGUITable*>(root()->getElementFromId(4, true));
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(table->getRelativePosition().UpperLeftCorner.X, 16777216);
	EXPECT_EQ(table->getAbsolutePosition().LowerRightCorner.X, 16777216);
	EXPECT_EQ(table->getColumnCount(), 2);
	SEvent click{};
	click.EventType = EET_MOUSE_INPUT_EVENT;
	click.MouseInput.Event = EMIE_LMOUSE_PRESSED_DOWN;
	click.MouseInput.X = 16777216;
	click.MouseInput.Y = 5;
	table->OnEvent(click);
	Environment->drawAll();
}
} // namespace
} // namespace test
} // namespace zaz
