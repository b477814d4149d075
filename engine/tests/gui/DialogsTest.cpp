// The file-open and colour dialogs: their listing and choosing, the working folder, the hue ring picture, the
// value rows and their answers.
#include "../io/FileTestSupport.h"
#include "CFileSystem.h"
#include "CGUIColorSelectDialog.h"
#include "CGUIFileOpenDialog.h"
#include "CGUIMessageBox.h"
#include "GUITestSupport.h"
#include "IFileList.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIImage.h"
#include "IGUIListBox.h"
#include "IGUIScrollBar.h"
#include "IGUIStaticText.h"

#include <filesystem>
#include <initializer_list>
#include <unistd.h>

namespace zaz
{
namespace test
{
namespace
{
//! A listing of the parent folder, a folder and a file, in that order.
class FakeFileList : public io::IFileList
{
public:
	u32 getFileCount() const override { return 3; }
	const c8* getFileName(u32 index) const override
	{
		static const c8* const names[] = {"..", "decks", "board.txt"};
		return index < 3 ? names[index] : nullptr;
	}
	const c8* getFullFileName(u32 index) override { return getFileName(index); }
	bool isDirectory(u32 index) const override { return index < 2; }
};

class FakeListingFileSystem : public io::CFileSystem
{
public:
	io::IFileList* createFileList() override { return new FakeFileList(); }
};

//! A parent that asks a dialog for its file name while it handles the dialog's answer.
class AnswerReader : public EventRecorder
{
public:
	explicit AnswerReader(gui::IGUIEnvironment* environment) : EventRecorder(environment) {}
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == gui::EGET_FILE_SELECTED &&
		    event.GUIEvent.Caller->getType() == gui::EGUIET_FILE_OPEN_DIALOG)
			NameWhileAnswering = static_cast<gui::IGUIFileOpenDialog*>(event.GUIEvent.Caller)->getFileName();
		return EventRecorder::OnEvent(event);
	}
	core::stringw NameWhileAnswering;
};

SEvent guiEvent(gui::EGUI_EVENT_TYPE type, gui::IGUIElement* caller)
{
	SEvent e{};
	e.EventType = EET_GUI_EVENT;
	e.GUIEvent.Caller = caller;
	e.GUIEvent.EventType = type;
	return e;
}

std::string workingFolder()
{
	return std::filesystem::canonical(std::filesystem::current_path()).string();
}

//! Runs the test inside a folder two levels below a scratch folder and comes back afterwards.
class InScratchFolder
{
public:
	InScratchFolder() : Before(workingFolder())
	{
		std::filesystem::create_directories(Scratch / "park/ramps");
		std::filesystem::current_path(Scratch / "park/ramps");
	}
	~InScratchFolder() { std::filesystem::current_path(Before); }

	std::string Before;
	ScratchFolder Scratch;
};

class Dialogs : public GUITest
{
protected:
	void click(gui::IGUIButton* button)
	{
		const core::position2d<s32> c = button->getAbsolutePosition().getCenter();
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, c.X, c.Y));
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, c.X, c.Y));
	}
};

TEST_F(Dialogs, FileDialogListsTheParentFolderAndLeavesTheProcessWhereItWent)
{
	InScratchFolder folder;
	const std::string start = workingFolder();
	EventRecorder* parent = new EventRecorder(Environment);
	gui::CGUIFileOpenDialog* dialog =
	    static_cast<gui::CGUIFileOpenDialog*>(Environment->addFileOpenDialog(L"Open", false, parent));
	EXPECT_EQ(dialog->getRelativePosition(), core::rect<s32>(65, 35, 415, 285));
	gui::IGUIListBox* list = dialog->getFileListBox();
	EXPECT_EQ(dialog->getPathText()->getRelativePosition(), core::rect<s32>(10, 30, 260, 50));
	EXPECT_EQ(list->getRelativePosition(), core::rect<s32>(10, 55, 260, 230));
	EXPECT_EQ(dialog->getOkButton()->getRelativePosition(), core::rect<s32>(270, 30, 340, 50));
	EXPECT_EQ(dialog->getCancelButton()->getRelativePosition(), core::rect<s32>(270, 55, 340, 75));
	ASSERT_EQ(list->getItemCount(), 1u);
	EXPECT_STREQ(list->getListItem(0), L"..");
	EXPECT_EQ(list->getIcon(0), static_cast<s32>(Environment->getSkin()->getIcon(gui::EGDI_DIRECTORY)));
	EXPECT_STREQ(dialog->getPathText()->getText(), L"");

	// Choosing ".." again enters it: the process moves one folder up.
	list->setSelected(0);
	dialog->OnEvent(guiEvent(gui::EGET_LISTBOX_SELECTED_AGAIN, list));
	EXPECT_EQ(workingFolder(), std::filesystem::path(start).parent_path().string());
	EXPECT_STREQ(dialog->getFileName(), L"");
	click(dialog->getCancelButton());
	EXPECT_EQ(parent->count(gui::EGET_FILE_CHOOSE_DIALOG_CANCELLED), 1u);
	EXPECT_TRUE(parent->getChildren().empty());
	EXPECT_EQ(workingFolder(), std::filesystem::path(start).parent_path().string())
	    << "the process stays in the folder the user went to";
}

TEST_F(Dialogs, FileDialogChoosesFilesNotFolders)
{
	InScratchFolder folder;
	FakeListingFileSystem* files = new FakeListingFileSystem();
	gui::IGUIEnvironment* environment = gui::createGUIEnvironment(files, Driver, nullptr);
	AnswerReader* parent = new AnswerReader(environment);
	gui::CGUIFileOpenDialog* dialog =
	    static_cast<gui::CGUIFileOpenDialog*>(environment->addFileOpenDialog(nullptr, false, parent));
	gui::IGUIListBox* list = dialog->getFileListBox();
	ASSERT_EQ(list->getItemCount(), 3u);
	EXPECT_EQ(list->getIcon(1), static_cast<s32>(environment->getSkin()->getIcon(gui::EGDI_DIRECTORY)));
	EXPECT_EQ(list->getIcon(2), static_cast<s32>(environment->getSkin()->getIcon(gui::EGDI_FILE)));

	// A folder chosen: OK only passes the click on and the dialog stays.
	list->setSelected(1);
	dialog->OnEvent(guiEvent(gui::EGET_LISTBOX_CHANGED, list));
	EXPECT_FALSE(dialog->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, dialog->getOkButton())));
	EXPECT_EQ(parent->count(gui::EGET_FILE_SELECTED), 0u);
	EXPECT_EQ(parent->count(gui::EGET_BUTTON_CLICKED), 1u);

	// A file chosen twice sets the name and keeps the dialog open until OK.
	list->setSelected(2);
	EXPECT_TRUE(dialog->OnEvent(guiEvent(gui::EGET_LISTBOX_SELECTED_AGAIN, list)));
	// The name is the listing's full name for the entry.
	const core::stringw expected(L"board.txt");
	EXPECT_EQ(core::stringw(dialog->getFileName()), expected);
	EXPECT_EQ(dialog->getParent(), parent);
	EXPECT_TRUE(dialog->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, dialog->getOkButton())));
	EXPECT_EQ(parent->count(gui::EGET_FILE_SELECTED), 1u);
	EXPECT_EQ(parent->NameWhileAnswering, expected);
	EXPECT_TRUE(parent->getChildren().empty());
	environment->drop();
	files->drop();
}

TEST_F(Dialogs, FileDialogForgetsTheChosenFileWhenAFolderIsEntered)
{
	InScratchFolder folder;
	std::filesystem::create_directory("decks");
	const std::string start = workingFolder();
	FakeListingFileSystem* files = new FakeListingFileSystem();
	gui::IGUIEnvironment* environment = gui::createGUIEnvironment(files, Driver, nullptr);
	EventRecorder* parent = new EventRecorder(environment);
	gui::CGUIFileOpenDialog* dialog =
	    static_cast<gui::CGUIFileOpenDialog*>(environment->addFileOpenDialog(nullptr, false, parent));
	gui::IGUIListBox* list = dialog->getFileListBox();
	list->setSelected(2);
	dialog->OnEvent(guiEvent(gui::EGET_LISTBOX_SELECTED_AGAIN, list));
	ASSERT_STREQ(dialog->getFileName(), L"board.txt");

	// The folder is entered straight away (chosen again with no change of selection reported in between).
	list->setSelected(1);
	dialog->OnEvent(guiEvent(gui::EGET_LISTBOX_SELECTED_AGAIN, list));
	EXPECT_EQ(workingFolder(), start + "/decks");
	EXPECT_STREQ(dialog->getFileName(), L"");
	// OK with no file passes the click on and keeps the dialog.
	EXPECT_FALSE(dialog->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, dialog->getOkButton())));
	EXPECT_EQ(parent->count(gui::EGET_FILE_SELECTED), 0u);
	EXPECT_EQ(dialog->getParent(), parent);
	environment->drop();
	files->drop();
}

TEST_F(Dialogs, FileDialogHandsTheWheelToItsListOnce)
{
	EventRecorder* parent = new EventRecorder(Environment);
	gui::CGUIFileOpenDialog* dialog =
	    static_cast<gui::CGUIFileOpenDialog*>(Environment->addFileOpenDialog(nullptr, false, parent));
	EXPECT_TRUE(dialog->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 0, 0, 1.f)));
	// A disabled list hands the wheel back up; it must not come round again.
	dialog->getFileListBox()->setEnabled(false);
	EXPECT_FALSE(dialog->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 0, 0, 1.f)));
	EXPECT_EQ(parent->Forwarded, 1);
}

//! Keeps the images the driver is asked to make the hue ring from.
class RingKeepingDriver : public RecordingDriver
{
public:
	using RecordingDriver::RecordingDriver;
	~RingKeepingDriver() override
	{
		for (video::IImage* image : Rings)
			image->drop();
	}
	std::vector<video::IImage*> Rings;
	bool MipMapsWhenMade = true;

protected:
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		if (core::stringc(name) == gui::CGUIColorSelectDialog::ColorRingName)
		{
			image->grab();
			Rings.push_back(image);
			MipMapsWhenMade = getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
		}
		return RecordingDriver::createDeviceDependentTexture(image, name);
	}
};

class ColorDialogs : public ::testing::Test
{
protected:
	ColorDialogs()
	    : FileSystem(io::createFileSystem()), Driver(new RingKeepingDriver(FileSystem)),
	      Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)), Parent(new EventRecorder(Environment))
	{
		os::Timer::setTime(0);
	}
	~ColorDialogs() override
	{
		Environment->drop();
		Driver->drop();
		FileSystem->drop();
	}

	gui::CGUIColorSelectDialog* addDialog()
	{
		return static_cast<gui::CGUIColorSelectDialog*>(Environment->addColorSelectDialog(L"Colour", false, Parent));
	}

	LogCapture Log;
	io::IFileSystem* FileSystem;
	RingKeepingDriver* Driver;
	gui::IGUIEnvironment* Environment;
	EventRecorder* Parent;
};

TEST_F(ColorDialogs, RingIsBuiltOnceWithHuesAroundAndSoftEdges)
{
	gui::CGUIColorSelectDialog* dialog = addDialog();
	EXPECT_EQ(dialog->getRelativePosition(), core::rect<s32>(65, 10, 415, 310));
	EXPECT_EQ(dialog->getColorRingImage()->getRelativePosition(), core::rect<s32>(20, 20, 148, 148));
	addDialog();
	ASSERT_EQ(Driver->Rings.size(), 1u) << "the second dialog finds the first one's ring";
	EXPECT_FALSE(Driver->MipMapsWhenMade);
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS)) << "the option is put back";

	video::IImage* ring = Driver->Rings[0];
	ASSERT_EQ(ring->getDimension(), core::dimension2d<s32>(128, 128));
	// The centre is (64, 64) and the radius 60. Hues at three quarters of the radius (45 pixels): red above,
	// yellow-green right, cyan below, violet left (each channel within one of the exact value).
	const struct
	{
		u32 X, Y, R, G, B;
	} hues[] = {{64, 19, 255, 0, 0}, {109, 64, 127, 255, 0}, {64, 109, 0, 255, 255}, {19, 64, 127, 0, 255}};
	for (const auto& h : hues)
	{
		const video::SColor c = ring->getPixel(h.X, h.Y);
		EXPECT_EQ(c.getAlpha(), 255u) << h.X << "," << h.Y;
		EXPECT_NEAR(c.getRed(), h.R, 1) << h.X << "," << h.Y;
		EXPECT_NEAR(c.getGreen(), h.G, 1) << h.X << "," << h.Y;
		EXPECT_NEAR(c.getBlue(), h.B, 1) << h.X << "," << h.Y;
	}
	// Inside half the radius and outside the ring: the transparent grey fill.
	for (u32 p : {64u, 0u})
		EXPECT_EQ(ring->getPixel(p, p), video::SColor(0, 128, 128, 128)) << p;
	EXPECT_EQ(ring->getPixel(64, 64 - 29).getAlpha(), 0u) << "r = 0.48";
	// Between 0.5 and 0.55 of the radius the ring fades in; beyond 0.95 it fades out.
	const u32 inner = ring->getPixel(64, 64 - 31).getAlpha(); // r = 0.517: (0.0167 x 5100) = 85
	const u32 outer = ring->getPixel(64, 64 - 59).getAlpha(); // r = 0.983: 255 - 170 = 85
	EXPECT_NEAR(inner, 85, 2);
	EXPECT_NEAR(outer, 85, 2);
	// One pixel right of that, r = sqrt(962) / 60 = 0.5169: (0.0169 x 5100) = 86.4.
	EXPECT_EQ(ring->getPixel(65, 64 - 31).getAlpha(), 86u);
}

TEST_F(ColorDialogs, BarsWriteTheirValuesIntoTheirRows)
{
	gui::CGUIColorSelectDialog* dialog = addDialog();
	const wchar_t* const ends[gui::CGUIColorSelectDialog::RowCount] = {L"255", L"255", L"255", L"255",
	                                                                    L"360", L"100", L"100"};
	for (u32 row = 0; row < gui::CGUIColorSelectDialog::RowCount; ++row)
	{
		gui::IGUIScrollBar* bar = dialog->getValueBar(row);
		EXPECT_STREQ(dialog->getValueEdit(row)->getText(), L"0");
		bar->setPos(bar->getMax());
		EXPECT_TRUE(dialog->OnEvent(guiEvent(gui::EGET_SCROLL_BAR_CHANGED, bar)));
		EXPECT_STREQ(dialog->getValueEdit(row)->getText(), ends[row]) << row;
	}
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 0u) << "kept by the dialog";
	// The OK and Cancel buttons are drawn last, OK on top.
	EXPECT_EQ(dialog->getChildren().getLastElem(), dialog->getOkButton());
}

TEST_F(ColorDialogs, AnswersEndTheDialogAndAReleaseGivesUpTheFocus)
{
	const struct
	{
		bool Ok;
		gui::EGUI_EVENT_TYPE Answer;
	} cases[] = {{true, gui::EGET_FILE_SELECTED}, {false, gui::EGET_FILE_CHOOSE_DIALOG_CANCELLED}};
	for (const auto& c : cases)
	{
		gui::CGUIColorSelectDialog* dialog = addDialog();
		dialog->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 30));
		EXPECT_EQ(Environment->getFocus(), dialog);
		dialog->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 100, 30));
		EXPECT_EQ(Environment->getFocus(), nullptr);
		dialog->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, c.Ok ? dialog->getOkButton() : dialog->getCancelButton()));
		EXPECT_EQ(Parent->count(c.Answer), 1u);
		EXPECT_TRUE(Parent->getChildren().empty());
	}
}

//! Reaches the ring's picture, which the dialog otherwise only hands to the driver.
struct RingPainter : gui::CGUIColorSelectDialog
{
	using gui::CGUIColorSelectDialog::makeColorRing;
};

TEST(ColorRing, SupersampledRingIsScaledDownToItsSize)
{
	video::IImage* ring = RingPainter::makeColorRing(core::dimension2d<s32>(64, 64), 2);
	ASSERT_EQ(ring->getDimension(), core::dimension2d<s32>(64, 64));
	// Drawn at 128 x 128 (centre 64, radius 60) and halved: the top of the ring, 45 pixels above the large
	// centre, lands 22 or 23 above the small one and is opaque red; the centre and the corner keep the fill.
	const video::SColor top = ring->getPixel(32, 32 - 22);
	EXPECT_EQ(top.getAlpha(), 255u);
	EXPECT_GE(top.getRed(), 250u);
	EXPECT_LE(top.getGreen(), 12u);
	EXPECT_EQ(top.getBlue(), 0u);
	for (u32 p : {32u, 0u})
		EXPECT_EQ(ring->getPixel(p, p), video::SColor(0, 128, 128, 128)) << p;
	// 29 above the centre is 57 or 58 above the large one, inside its soft outer edge; a ring drawn at 64
	// pixels directly (radius 28) has nothing there.
	EXPECT_GT(ring->getPixel(32, 32 - 29).getAlpha(), 100u);
	ring->drop();
}

TEST_F(ColorDialogs, WithoutASkinBothDialogsAreMadeAndDrawNothing)
{
	Environment->setSkin(nullptr);
	gui::CGUIColorSelectDialog* colour = addDialog();
	gui::IGUIFileOpenDialog* file = Environment->addFileOpenDialog(nullptr, true);
	EXPECT_STREQ(colour->getOkButton()->getText(), L"OK");
	EXPECT_EQ(core::stringw(colour->getCloseButton()->getToolTipText()), core::stringw(L"Close"));
	EXPECT_EQ(file->getParent()->getType(), gui::EGUIET_MODAL_SCREEN);
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_TRUE(Driver->Calls.empty());
}
TEST_F(ColorDialogs, WithoutAParentDialogsAreMadeAtTheOriginAndAnswerNobody)
{
	gui::CGUIColorSelectDialog* colour = new gui::CGUIColorSelectDialog(L"C", Environment, nullptr, -1);
	gui::CGUIFileOpenDialog* file = new gui::CGUIFileOpenDialog(L"F", Environment, nullptr, -1);
	gui::CGUIMessageBox* box = new gui::CGUIMessageBox(Environment, L"M", L"Text", gui::EGMBF_OK, nullptr, -1,
	                                                   core::rect<s32>(0, 0, 200, 100));
	EXPECT_EQ(colour->getRelativePosition(), core::rect<s32>(0, 0, 350, 300));
	EXPECT_EQ(file->getRelativePosition(), core::rect<s32>(0, 0, 350, 250));
	EXPECT_TRUE(colour->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, colour->getOkButton())));
	EXPECT_TRUE(file->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, file->getCancelButton())));
	EXPECT_TRUE(box->OnEvent(guiEvent(gui::EGET_BUTTON_CLICKED, box->getButton(gui::EGMBF_OK))));
	for (gui::IGUIElement* element : std::initializer_list<gui::IGUIElement*>{colour, file, box})
	{
		element->draw();
		element->drop();
	}
}
} // namespace
} // namespace test
} // namespace zaz
