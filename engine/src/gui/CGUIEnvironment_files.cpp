// The GUI environment's element factories and GUI files: element trees and the skin written as XML and read
// back through the factories.
#include "../io/replaceFileAtomically.h"
#include "../io/skipXMLElement.h"
#include "../io/writeCheckedXML.h"
#include "CGUIEnvironment.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "IZazXMLReader.h"
#include "osPrinter.h"

namespace zaz
{
namespace gui
{
namespace
{
const wchar_t* const EnvironmentTag = L"zaz_gui";
const wchar_t* const ElementTag = L"element";
const wchar_t* const TypeAttribute = L"type";
const wchar_t* const AttributesTag = L"attributes";

bool isNamed(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeName() && core::stringw(name) == reader->getNodeName();
}

bool isEntryTag(io::IXMLReader* reader)
{
	return isNamed(reader, ElementTag) || isNamed(reader, EnvironmentTag);
}

//! A reference on an element for as long as the holder lives.
struct SHeldElement
{
	explicit SHeldElement(IGUIElement* element) : Element(element)
	{
		if (Element)
			Element->grab();
	}
	~SHeldElement()
	{
		if (Element)
			Element->drop();
	}
	SHeldElement(const SHeldElement&) = delete;
	SHeldElement& operator=(const SHeldElement&) = delete;

	IGUIElement* const Element;
};

} // namespace

// ---- factories

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factory)
{
	if (!factory)
		return;
	factory->grab();
	Factories.push_back(factory);
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
	return index < Factories.size() ? Factories[index] : nullptr;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* typeName, IGUIElement* parent)
{
	if (!parent)
		parent = this;
	for (u32 i = 0; i < Factories.size(); ++i)
		if (IGUIElement* element = Factories[i]->addGUIElement(typeName, parent))
			return element;
	return nullptr;
}

// ---- the environment's own attributes: the skin

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!CurrentSkin)
		return;
	out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames, false);
	CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (in->existsAttribute("Skin"))
	{
		// A name that is none of the skin types reads -1, and the skin made for it has the burning values.
		const s32 type = in->getAttributeAsEnumeration("Skin", GUISkinTypeNames);
		if (!CurrentSkin || CurrentSkin->getType() != type)
		{
			IGUISkin* skin = createSkin(static_cast<EGUI_SKIN_TYPE>(type));
			setSkin(skin);
			skin->drop();
		}
		if (CurrentSkin)
			CurrentSkin->deserializeAttributes(in, options);
	}
	RelativeRect = AbsoluteRect = getScreenRect(Driver);
}

// ---- saving

bool CGUIEnvironment::saveGUI(const c8* filename, IGUIElement* start)
{
	// Intended: lost data: the file is written beside its place and renamed over it, as a write that failed halfway lost the file it replaced.
	if (!FileSystem || !filename)
		return false;
	return io::replaceFileAtomically(FileSystem, filename,
	                                 [&](io::IWriteFile* file) { return saveGUI(file, start); });
}

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
	if (!file || !FileSystem)
		return false;
	// Intended: failure told as success: a file that could not be written whole is reported, not taken as saved.
	const bool complete = io::writeCheckedXML(
	    FileSystem, file, [&](io::IXMLWriter* writer) { writeGUIElement(writer, start ? start : this); });
	if (!complete)
		os::Printer::log("Could not write GUI file", file->getFileName(), ELL_ERROR);
	return complete;
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* node)
{
	if (!writer || !node || !FileSystem)
		return;
	io::IAttributes* attributes = FileSystem->createEmptyAttributes();
	node->serializeAttributes(attributes, nullptr);
	const bool tagged = attributes->getAttributeCount() > 0;
	const wchar_t* tag = node == this ? EnvironmentTag : ElementTag;
	if (tagged)
	{
		if (node == this)
			writer->writeElement(tag, false);
		else
			writer->writeElement(tag, false, TypeAttribute, core::stringw(node->getTypeName()).c_str());
		writer->writeLineBreak();
		writer->writeLineBreak();
		attributes->write(writer, false, nullptr);
		writer->writeLineBreak();
	}
	for (IGUIElement* child : node->getChildren())
		if (!child->isSubElement())
			writeGUIElement(writer, child);
	if (tagged)
	{
		writer->writeClosingTag(tag);
		writer->writeLineBreak();
		writer->writeLineBreak();
	}
	attributes->drop();
}

// ---- loading

bool CGUIEnvironment::loadGUI(const c8* filename, IGUIElement* parent)
{
	io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Unable to open gui file", filename, ELL_ERROR);
		return false;
	}
	const bool loaded = loadGUI(file, parent);
	file->drop();
	return loaded;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
	if (!file)
	{
		os::Printer::log("Unable to open GUI file", ELL_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
	// Intended: failure told as success: a file without any node, or cut short or nested beyond the limit, loads as a failure, not as success.
	if (!reader || !reader->read())
	{
		os::Printer::log("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
		if (reader)
			reader->drop();
		return false;
	}
	LoadFailed = false;
	do
		readGUIElement(reader, parent, 0);
	while (reader->read());
	reader->drop();
	if (LoadFailed)
		os::Printer::log("GUI file was not read whole", file->getFileName(), ELL_ERROR);
	return !LoadFailed;
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent)
{
	readGUIElement(reader, parent, 0);
}

IGUIElement* CGUIEnvironment::nodeForEntry(io::IXMLReader* reader, IGUIElement* parent)
{
	if (!parent && isNamed(reader, EnvironmentTag))
		return this;
	if (!isNamed(reader, ElementTag))
		return nullptr;
	const core::stringc type(reader->getAttributeValue(TypeAttribute));
	IGUIElement* element = addGUIElement(type.c_str(), parent);
	if (!element)
		os::Printer::log("Could not create GUI element of unknown type", type.c_str(), ELL_INFORMATION);
	return element;
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent, u32 depth)
{
	// Intended: wrong result: only a tag starts an entry, as a comment taken for one swallowed the rest of the file under the root.
	if (!reader || reader->getNodeType() != io::EXN_ELEMENT)
		return;
	// Intended: crash: the loader holds the element while its children are made, as one that removed itself meanwhile was used after it was freed.
	// (A context menu closes when a message box made inside it takes the focus.)
	const SHeldElement held(nodeForEntry(reader, parent));
	IGUIElement* const node = held.Element;
	// An entry tag must be closed before the data ends. An entry under a tag of another name is read to
	// the end of the data, so there only an element still open (its own tag counted) tells a file cut short.
	const bool endsAtItsClosingTag = isEntryTag(reader);
	u32 openElements = 1;
	while (reader->read())
	{
		const io::EXML_NODE type = reader->getNodeType();
		if (type == io::EXN_ELEMENT_END && isEntryTag(reader))
			return;
		if (type == io::EXN_ELEMENT_END && openElements > 0)
			--openElements;
		if (type != io::EXN_ELEMENT)
			continue;
		if (isNamed(reader, AttributesTag))
		{
			io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
			attributes->read(reader, true, nullptr);
			if (node)
				node->deserializeAttributes(attributes, nullptr);
			attributes->drop();
		}
		else if (isEntryTag(reader))
		{
			// Intended: unsafe input: entries nested beyond the limit are skipped, as a deeply nested file overflowed the stack.
			if (depth + 1 < MaxGUIFileNesting)
				readGUIElement(reader, node, depth + 1);
			else
			{
				os::Printer::log("GUI file nests elements too deeply, the deeper ones are skipped", ELL_ERROR);
				LoadFailed = true;
				io::skipXMLElement(reader);
			}
		}
		else
		{
			++openElements;
			os::Printer::log("Found unknown element in dazizido GUI file", core::stringc(reader->getNodeName()).c_str(),
			                 ELL_INFORMATION);
		}
	}
	if (endsAtItsClosingTag || openElements > 0)
		LoadFailed = true;
}
} // namespace gui
} // namespace zaz
