// The scene manager's scene files: the scene graph written to and read back from its XML form.
#include "CSceneManager.h"

#include "../io/replaceFileAtomically.h"
#include "../io/skipXMLElement.h"
#include "../io/writeCheckedXML.h"
#include "CFileSystem.h"
#include "IAttributes.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "osPrinter.h"

#include <cstdio>

namespace zaz
{
namespace scene
{
namespace
{
const wchar_t* const AttributesElementName = L"attributes";
const wchar_t* const MaterialsElementName = L"materials";
const wchar_t* const AnimatorsElementName = L"animators";
const wchar_t* const UserDataElementName = L"userData";

//! Node elements nested deeper than this are skipped: every walk over the scene graph recurses once per
//! level, so a hostile file must not be able to build a graph that exhausts the stack.
const u32 MaxNodeNesting = 256;

bool isNamed(io::IXMLReader* reader, const wchar_t* name) { return core::stringw(name) == reader->getNodeName(); }

bool isElement(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeType() == io::EXN_ELEMENT && isNamed(reader, name);
}

bool isElementEnd(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeType() == io::EXN_ELEMENT_END && isNamed(reader, name);
}

//! Reads the first node and tells whether it can open an XML document: markup, or white space before it.
//! Text before any markup (a binary file's bytes up to its first '<') is no XML.
bool readsAsXML(io::IXMLReader* reader)
{
	if (!reader->read())
		return false;
	if (reader->getNodeType() != io::EXN_TEXT)
		return true;
	for (const wchar_t* c = reader->getNodeData(); *c; ++c)
		if (*c != L' ' && *c != L'\t' && *c != L'\r' && *c != L'\n')
			return false;
	return true;
}

} // namespace

// ---- saving

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	// Intended: lost data: a failed save left a half-written file in place of the scene that was there.
	return io::replaceFileAtomically(FileSystem, filename,
	                                 [&](io::IWriteFile* file) { return saveScene(file, userDataSerializer); });
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	// Intended: failure told as success: a write that failed (a full disk) was reported as a saved scene.
	return io::writeCheckedXML(FileSystem, file,
	                           [&](io::IXMLWriter* writer) { writeSceneNode(writer, this, userDataSerializer); });
}

void CSceneManager::writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer)
{
	if (node->isDebugObject())
		return;
	const bool isRoot = node == this;
	const core::stringw& elementName = isRoot ? SceneElementName : NodeElementName;
	if (isRoot)
		writer->writeElement(elementName.c_str(), false);
	else
		writer->writeElement(elementName.c_str(), false, TypeAttributeName.c_str(),
		                     core::stringw(getSceneNodeTypeName(node->getType())).c_str());
	writer->writeLineBreak();
	writer->writeLineBreak();

	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	node->serializeAttributes(attributes);
	if (attributes->getAttributeCount() > 0)
	{
		attributes->write(writer);
		writer->writeLineBreak();
	}
	writeMaterials(writer, node);
	writeAnimators(writer, node, attributes);
	writeUserData(writer, node, serializer);
	for (ISceneNode* child : node->getChildren())
		writeSceneNode(writer, child, serializer);
	attributes->drop();

	writer->writeClosingTag(elementName.c_str());
	writer->writeLineBreak();
	writer->writeLineBreak();
}

void CSceneManager::writeMaterials(io::IXMLWriter* writer, ISceneNode* node)
{
	if (!Driver || node->getMaterialCount() == 0)
		return;
	writer->writeElement(MaterialsElementName, false);
	writer->writeLineBreak();
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
	{
		// A missing material is written as an empty list, so the later ones keep their positions.
		// Intended: crash: a node answering no material for an index crashed the save.
		const video::SMaterial* material = node->getMaterial(i);
		io::IAttributes* attributes = material ? Driver->createAttributesFromMaterial(*material)
		                                       : FileSystem->createEmptyAttributes(Driver);
		attributes->write(writer);
		attributes->drop();
	}
	writer->writeClosingTag(MaterialsElementName);
	writer->writeLineBreak();
}

void CSceneManager::writeAnimators(io::IXMLWriter* writer, ISceneNode* node, io::IAttributes* attributes)
{
	if (node->getAnimators().empty())
		return;
	writer->writeElement(AnimatorsElementName, false);
	writer->writeLineBreak();
	for (ISceneNodeAnimator* animator : node->getAnimators())
	{
		attributes->clear();
		attributes->addString("Type", getAnimatorTypeName(animator->getType()));
		animator->serializeAttributes(attributes);
		attributes->write(writer);
	}
	writer->writeClosingTag(AnimatorsElementName);
	writer->writeLineBreak();
}

void CSceneManager::writeUserData(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer)
{
	io::IAttributes* userData = serializer ? serializer->createUserData(node) : nullptr;
	if (!userData)
		return;
	writer->writeLineBreak();
	writer->writeElement(UserDataElementName, false);
	writer->writeLineBreak();
	userData->write(writer);
	writer->writeClosingTag(UserDataElementName);
	writer->writeLineBreak();
	writer->writeLineBreak();
	userData->drop();
}

// ---- loading

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Unable to open scene file", filename, ELL_ERROR);
		return false;
	}
	const bool loaded = loadScene(file, userDataSerializer);
	file->drop();
	return loaded;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	if (!file)
	{
		os::Printer::log("Unable to open scene file", ELL_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
	// Intended: failure told as success: a file that is no XML at all was reported as a loaded scene.
	if (!reader || !readsAsXML(reader))
	{
		os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
		if (reader)
			reader->drop();
		return false;
	}
	const SSavedParameter saved = overrideBoolParameter(CreateSceneInstancesParameter, false);
	do
		readSceneNode(reader, nullptr, userDataSerializer, 0);
	while (reader->read());
	restoreParameter(CreateSceneInstancesParameter, saved);
	reader->drop();
	return true;
}

ISceneNode* CSceneManager::createNodeForElement(io::IXMLReader* reader, ISceneNode* parent)
{
	if (!parent)
		return isElement(reader, SceneElementName.c_str()) ? this : nullptr;
	if (!isElement(reader, NodeElementName.c_str()))
		return nullptr;
	const core::stringc typeName(reader->getAttributeValue(TypeAttributeName.c_str()));
	ISceneNode* node = addSceneNode(typeName.c_str(), parent);
	if (!node)
		os::Printer::log("Could not create scene node of unknown type", typeName.c_str(), ELL_INFORMATION);
	return node;
}

void CSceneManager::readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* serializer,
                                  u32 depth)
{
	ISceneNode* node = createNodeForElement(reader, parent);
	while (reader->read())
	{
		if (isElementEnd(reader, NodeElementName.c_str()) || isElementEnd(reader, SceneElementName.c_str()))
			break;
		if (reader->getNodeType() == io::EXN_ELEMENT)
			readNodeContent(reader, node, serializer, depth);
	}
	if (node && serializer)
		serializer->OnCreateNode(node);
}

void CSceneManager::readNodeContent(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer,
                                    u32 depth)
{
	if (isNamed(reader, AttributesElementName))
	{
		io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
		attributes->read(reader, true);
		if (node)
			node->deserializeAttributes(attributes);
		attributes->drop();
	}
	else if (isNamed(reader, MaterialsElementName))
		readMaterials(reader, node);
	else if (isNamed(reader, AnimatorsElementName))
		readAnimators(reader, node);
	else if (isNamed(reader, UserDataElementName))
		readUserData(reader, node, serializer);
	else if (isNamed(reader, NodeElementName.c_str()) || isNamed(reader, SceneElementName.c_str()))
	{
		// Intended: unsafe input: a hostile file nesting nodes without end ran the reader out of stack.
		if (depth + 1 < MaxNodeNesting)
			readSceneNode(reader, node, serializer, depth + 1);
		else
		{
			os::Printer::log("Scene file nests nodes too deeply, the deeper nodes are skipped",
			                 core::stringc(reader->getNodeName()).c_str(), ELL_ERROR);
			io::skipXMLElement(reader);
		}
	}
	else
		os::Printer::log("Found unknown element in dazizido scene file", core::stringc(reader->getNodeName()).c_str(),
		                 ELL_INFORMATION);
}

template <class Use>
void CSceneManager::readAttributeLists(io::IXMLReader* reader, const wchar_t* listName, Use use)
{
	u32 position = 0;
	while (reader->read() && !isElementEnd(reader, listName))
	{
		if (!isElement(reader, AttributesElementName))
			continue;
		io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
		attributes->read(reader, false);
		use(attributes, position++);
		attributes->drop();
	}
}

void CSceneManager::readMaterials(io::IXMLReader* reader, ISceneNode* node)
{
	readAttributeLists(reader, MaterialsElementName, [&](io::IAttributes* attributes, u32 index) {
		// Surplus lists are ignored; materials without a list keep their values.
		video::SMaterial* material = node && Driver && index < node->getMaterialCount() ? node->getMaterial(index)
		                                                                               : nullptr;
		if (material)
			Driver->fillMaterialStructureFromAttributes(*material, attributes);
	});
}

void CSceneManager::readAnimators(io::IXMLReader* reader, ISceneNode* node)
{
	readAttributeLists(reader, AnimatorsElementName, [&](io::IAttributes* attributes, u32) {
		if (!node)
			return;
		const core::stringc typeName = attributes->getAttributeAsString("Type");
		// Animator factories are asked from the first registered; the factory attaches the animator.
		for (u32 i = 0; i < AnimatorFactories.size(); ++i)
		{
			ISceneNodeAnimator* animator = AnimatorFactories[i]->createSceneNodeAnimator(typeName.c_str(), node);
			if (animator)
			{
				animator->deserializeAttributes(attributes);
				animator->drop();
				return;
			}
		}
	});
}

void CSceneManager::readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer)
{
	readAttributeLists(reader, UserDataElementName, [&](io::IAttributes* attributes, u32) {
		if (node && serializer)
			serializer->OnReadUserData(node, attributes);
	});
}
} // namespace scene
} // namespace zaz
