// zaz::gui::IGUIEnvironment: the GUI's central object: focus and input routing, drawing, the skin, the font
// and sprite-bank caches and the creation of elements.
#ifndef ZAZ_I_GUI_ENVIRONMENT_H
#define ZAZ_I_GUI_ENVIRONMENT_H

#include "IEventReceiver.h"
#include "IGUISkin.h"
#include "IReferenceCounted.h"
#include "rect.h"

namespace zaz
{
class IOSOperator;
namespace io
{
class IFileSystem;
class IReadFile;
class IWriteFile;
template <class T, class B>
class IZazXMLReader;
typedef IZazXMLReader<wchar_t, IReferenceCounted> IXMLReader;
class IXMLWriter;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace gui
{
class IGUIButton;
class IGUICheckBox;
class IGUIComboBox;
class IGUIEditBox;
class IGUIElement;
class IGUIFont;
class IGUIListBox;
class IGUIScrollBar;
class IGUISpinBox;
class IGUIImage;
class IGUIInOutFader;
class IGUISpriteBank;
class IGUIStaticText;
class IGUIWindow;
class IGUIMeshViewer;
class IGUIFileOpenDialog;
class IGUIColorSelectDialog;
class IGUIContextMenu;
class IGUIToolBar;
class IGUITab;
class IGUITabControl;
class IGUITable;
class IGUIElementFactory;

class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	// ---- drawing, focus and input

	//! Lays the tree out to the screen when its size changed, draws it, then shows tool tips and fades.
	virtual void drawAll() = 0;
	//! Moves the focus, asking the old and the new element first; true when it changed. The root or null
	//! removes the focus.
	virtual bool setFocus(IGUIElement* element) = 0;
	virtual IGUIElement* getFocus() const = 0;
	//! Removes the focus from element when it holds it; false only when the element refuses to let go.
	virtual bool removeFocus(IGUIElement* element) = 0;
	virtual bool hasFocus(IGUIElement* element) const = 0;
	virtual video::IVideoDriver* getVideoDriver() const = 0;
	virtual io::IFileSystem* getFileSystem() const = 0;
	virtual IOSOperator* getOSOperator() const = 0;
	//! Drops focus and hover and removes every element.
	virtual void clear() = 0;
	//! Passes an input event to the elements; true when one consumed it.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! The receiver that elements report their GUI events to; not owned, may be null.
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;

	// ---- skin

	virtual IGUISkin* getSkin() const = 0;
	//! Holds a reference on the new skin.
	virtual void setSkin(IGUISkin* skin) = 0;
	//! A new skin with the built-in font and its icons; the caller owns it.
	virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;

	// ---- look-ups

	//! Depth first from start (the root when null), start included.
	virtual IGUIElement* getElementById(s32 id, IGUIElement* start = nullptr) = 0;
	virtual IGUIElement* getElementByName(const c8* name, IGUIElement* start = nullptr) = 0;

	// ---- fonts and sprite banks

	//! The font loaded from a bitmap-font image or description, cached by its name in any case; null when
	//! it cannot be loaded. No reference for the caller.
	virtual IGUIFont* getFont(const c8* filename) = 0;
	//! TrueType fonts are not supported: always null.
	virtual IGUIFont* getTTFont(const c8* filename, u32 fontsize) = 0;
	virtual IGUIFont* getTTFont(io::IReadFile* file, u32 fontsize) = 0;
	//! Nothing to remove: always true.
	virtual bool removeTTFont(const c8* filename, u32 fontsize) = 0;
	virtual bool removeTTFont(io::IReadFile* file, u32 fontsize) = 0;
	virtual bool removeTTFontFace(const c8* filename) = 0;
	virtual bool removeTTFontFace(io::IReadFile* file) = 0;
	//! The font the environment makes itself, "#DefaultFont"; null when it could not be made.
	virtual IGUIFont* getBuiltInFont() const = 0;
	//! The bank registered under that name in any case, or null. No reference for the caller.
	virtual IGUISpriteBank* getSpriteBank(const c8* filename) = 0;
	//! A new empty bank registered under name; null when the name is taken. No reference for the caller.
	virtual IGUISpriteBank* addEmptySpriteBank(const c8* name) = 0;

	// ---- elements; each belongs to its parent (the root when null) and the pointer returned is borrowed

	virtual IGUIElement* getRootGUIElement() = 0;
	//! An image element at pos of the texture's size (empty without a texture).
	virtual IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
	                            IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) = 0;
	virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
	                            const wchar_t* text = nullptr) = 0;
	virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle,
	                                      bool border = false, bool wordWrap = true, IGUIElement* parent = nullptr,
	                                      s32 id = -1, bool fillBackground = false) = 0;
	//! A fader over rectangle, or over the whole screen when rectangle is null.
	virtual IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
	                                      s32 id = -1) = 0;
	//! A momentary button with an optional caption and tool tip.
	virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
	                              const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) = 0;
	virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
	                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
	                                  s32 id = -1, const wchar_t* text = nullptr) = 0;
	//! Its icons come from the skin's sprite bank, else from the built-in font's glyphs.
	virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
	                                bool drawBackground = false) = 0;
	virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
	                                IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
	                                IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
	                                  s32 id = -1) = 0;

	// ---- windows, menus and dialogs; "modal" puts a new modal screen between the parent and the element

	virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
	                              IGUIElement* parent = nullptr, s32 id = -1) = 0;
	//! A modal screen over the parent: its children keep the focus while it exists.
	virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
	//! A box of the skin's message-box size centred in the parent; flags are EGUI_MESSAGE_BOX_FLAG bits.
	//! Null, making nothing, without a skin.
	virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
	                                  s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
	                                      s32 id = -1, const wchar_t* text = nullptr) = 0;
	virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
	                                              IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
	                                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
	//! A context menu that takes the focus and removes itself when the focus goes elsewhere.
	virtual IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
	                                        s32 id = -1) = 0;
	//! A menu bar along the parent's top.
	virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) = 0;
	//! A tool bar below the full-width bars at the parent's top.
	virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
	                                      bool fillbackground = false, bool border = true, s32 id = -1) = 0;
	//! A page not yet placed in a control (number -1).
	virtual IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) = 0;
	virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
	                            bool drawBackground = false) = 0;

	// ---- element factories; the default factory is the first and always there

	//! Holds a reference on the factory; null is ignored.
	virtual void registerGUIElementFactory(IGUIElementFactory* factory) = 0;
	virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
	//! Null beyond the count.
	virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
	virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
	//! The element of a type name from the first factory, in registration order, that knows it; null when none.
	virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;

	// ---- GUI files: the skin and an element tree as XML

	//! Writes start (the root, with the skin, when null) and its subtree; false when the file could not be
	//! written whole, in which case an existing file of that name is left as it was.
	virtual bool saveGUI(const c8* filename, IGUIElement* start = nullptr) = 0;
	virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
	//! Adds the elements of a file under parent (the root when null); false, with the reason logged, when the
	//! file cannot be read, is no GUI file, is cut short, or holds elements that cannot be made.
	virtual bool loadGUI(const c8* filename, IGUIElement* parent = nullptr) = 0;
	virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;
	//! The entry of node and its subtree, sub-elements left out.
	virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) = 0;
	//! The entry at the reader's current node, created under parent.
	virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) = 0;
};

//! A new environment over the file system, driver and operator (each may be null); the caller owns it.
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
} // namespace gui
} // namespace zaz

#endif
