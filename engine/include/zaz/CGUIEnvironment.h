// zaz::gui::CGUIEnvironment: the engine's GUI environment, itself the root of the element tree.
#ifndef ZAZ_C_GUI_ENVIRONMENT_H
#define ZAZ_C_GUI_ENVIRONMENT_H

#include "IGUIElement.h"
#include "IGUIElementFactory.h"
#include "IGUIEnvironment.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
	//! Holds a reference on each of the three when given; loads the built-in font and makes a
	//! "windowsMetallic" skin. The root covers the driver's screen.
	CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
	~CGUIEnvironment() override;

	void drawAll() override;
	bool setFocus(IGUIElement* element) override;
	IGUIElement* getFocus() const override { return Focus; }
	bool removeFocus(IGUIElement* element) override;
	bool hasFocus(IGUIElement* element) const override { return Focus == element; }
	video::IVideoDriver* getVideoDriver() const override { return Driver; }
	io::IFileSystem* getFileSystem() const override { return FileSystem; }
	IOSOperator* getOSOperator() const override { return OSOperator; }
	void clear() override;
	bool postEventFromUser(const SEvent& event) override;
	void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }

	IGUISkin* getSkin() const override { return CurrentSkin; }
	void setSkin(IGUISkin* skin) override;
	IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;

	IGUIElement* getElementById(s32 id, IGUIElement* start) override;
	IGUIElement* getElementByName(const c8* name, IGUIElement* start) override;

	IGUIFont* getFont(const c8* filename) override;
	IGUIFont* getTTFont(const c8*, u32) override { return nullptr; }
	IGUIFont* getTTFont(io::IReadFile*, u32) override { return nullptr; }
	bool removeTTFont(const c8*, u32) override { return true; }
	bool removeTTFont(io::IReadFile*, u32) override { return true; }
	bool removeTTFontFace(const c8*) override { return true; }
	bool removeTTFontFace(io::IReadFile*) override { return true; }
	// Intended: wrong result: once other fonts were loaded, the built-in font was whichever font's name sorted first; it stays the one loaded first.
	IGUIFont* getBuiltInFont() const override { return BuiltInFont; }
	IGUISpriteBank* getSpriteBank(const c8* filename) override;
	IGUISpriteBank* addEmptySpriteBank(const c8* name) override;

	IGUIElement* getRootGUIElement() override { return this; }
	IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
	                    IGUIElement* parent, s32 id, const wchar_t* text) override;
	IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	                    const wchar_t* text) override;
	IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border, bool wordWrap,
	                              IGUIElement* parent, s32 id, bool fillBackground) override;
	IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id) override;
	IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id, const wchar_t* text,
	                      const wchar_t* toolTipText) override;
	IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
	                            s32 id) override;
	IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	                          const wchar_t* text) override;
	IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	                        bool drawBackground) override;
	IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border, IGUIElement* parent,
	                        s32 id) override;
	IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent,
	                        s32 id) override;
	IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
	IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text, IGUIElement* parent,
	                      s32 id) override;
	IGUIElement* addModalScreen(IGUIElement* parent) override;
	IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
	                          IGUIElement* parent, s32 id) override;
	IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	                              const wchar_t* text) override;
	IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id) override;
	IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
	                                            s32 id) override;
	IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
	IGUIContextMenu* addMenu(IGUIElement* parent, s32 id) override;
	IGUIToolBar* addToolBar(IGUIElement* parent, s32 id) override;
	IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent, bool fillbackground,
	                              bool border, s32 id) override;
	IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
	IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id, bool drawBackground) override;

	void registerGUIElementFactory(IGUIElementFactory* factory) override;
	u32 getRegisteredGUIElementFactoryCount() const override { return Factories.size(); }
	IGUIElementFactory* getGUIElementFactory(u32 index) const override;
	IGUIElementFactory* getDefaultGUIElementFactory() const override { return getGUIElementFactory(0); }
	IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent) override;

	bool saveGUI(const c8* filename, IGUIElement* start) override;
	bool saveGUI(io::IWriteFile* file, IGUIElement* start) override;
	bool loadGUI(const c8* filename, IGUIElement* parent) override;
	bool loadGUI(io::IReadFile* file, IGUIElement* parent) override;
	void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) override;
	void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) override;
	//! The skin's type and attributes; nothing without a skin.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Takes a skin of the stored type (keeping the current one when it is of that type) and its attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Element entries nested deeper than this in a GUI file are skipped and the load reported as failed:
	//! every pass over the tree recurses once per level.
	static const u32 MaxGUIFileNesting = 64;

	//! The root hands GUI, log and user events that climb to it on to the user receiver.
	bool OnEvent(const SEvent& event) override;
	//! Launches a tool tip when one is due, then post-renders the children.
	void OnPostRender(u32 timeMs) override;

	//! Milliseconds the pointer rests on an element before its tool tip shows.
	static const u32 ToolTipLaunchDelay = 1000;

private:
	struct SFont
	{
		core::stringc Filename;
		IGUIFont* Font;
		bool operator<(const SFont& other) const { return Filename < other.Filename; }
	};
	struct SSpriteBank
	{
		core::stringc Filename;
		IGUISpriteBank* Bank;
		bool operator<(const SSpriteBank& other) const { return Filename < other.Filename; }
	};
	struct SToolTip
	{
		u32 HoverStartTime = 0;
		u32 LaunchDelay = ToolTipLaunchDelay;
		IGUIStaticText* Element = nullptr;
	};

	//! The parent to create under: parent, or the root; with modal, a new modal screen under it.
	IGUIElement* creationParent(IGUIElement* parent, bool modal);
	//! The screen in 2D coordinates, (0,0)-(0,0) without a driver.
	static core::rect<s32> getScreenRect(video::IVideoDriver* driver);
	void loadBuiltInFont();
	//! Reads a font description; null when the file is none or its font cannot be read.
	IGUIFont* loadFontDescription(const c8* filename, const core::stringc& key);
	//! Drops a font that failed to load together with the bank its constructor registered.
	void discardFont(IGUIFont* font);
	void updateHoveredElement(core::position2d<s32> mousePos);
	void removeToolTip();
	void launchToolTip();
	//! The tab stop that a Tab press moves to, the root to remove the focus, or null.
	IGUIElement* getNextTabTarget(bool reverse, bool group);
	//! Sends a focus event to element; true when it refuses the change.
	static bool vetoes(IGUIElement* element, EGUI_EVENT_TYPE type, IGUIElement* other);

	//! readGUIElement at a nesting depth.
	void readGUIElement(io::IXMLReader* reader, IGUIElement* parent, u32 depth);
	//! The node an entry stands for: the root, a new element, or null.
	IGUIElement* nodeForEntry(io::IXMLReader* reader, IGUIElement* parent);

	SToolTip ToolTip;
	core::array<IGUIElementFactory*> Factories;
	//! Set while a GUI file is read when something in it could not be read or made.
	bool LoadFailed = false;
	core::array<SFont> Fonts;
	core::array<SSpriteBank> Banks;
	//! The first font loaded; owned by Fonts.
	IGUIFont* BuiltInFont = nullptr;
	video::IVideoDriver* Driver;
	IGUIElement* Hovered = nullptr;
	IGUIElement* Focus = nullptr;
	core::position2d<s32> LastHoverPosition;
	IGUISkin* CurrentSkin = nullptr;
	io::IFileSystem* FileSystem;
	IEventReceiver* UserReceiver = nullptr;
	IOSOperator* OSOperator;
};
} // namespace gui
} // namespace zaz

#endif
