// The binary scene file cache: loading, post-processing, texture fetching and unloading.
#include "collada/CResFileManager.h"

#include "CBinarySceneRuntime.h"
#include "CSceneManagerExtensions.h"
#include "CResFileValidator.h"
#include "DazizidoDevice.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFile.h"
#include "collada/SCollada.h"
#include "osPrinter.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace zaz
{
namespace collada
{
CResFileManager* CResFileManager::s_Inst = nullptr;

namespace
{
const c8* const EXPECTED_VERSION = "0,0,0,324";
const c8* const VERSION_HINT = "- see CColladaDatabase::setVersionCheckBehavior(...) -";
const c8* const VERSION_RULE = "------------------------------------------------------";

//! Clears the auto-unload switch for a scope and restores it on every way out.
class SAutoUnloadPause
{
public:
	explicit SAutoUnloadPause(CResFileManager& manager) : m_Manager(manager), m_Saved(manager.getAutoUnload())
	{
		m_Manager.setAutoUnload(false);
	}
	~SAutoUnloadPause() { m_Manager.setAutoUnload(m_Saved); }

private:
	CResFileManager& m_Manager;
	bool m_Saved;
};

bool isSeparator(c8 c) { return c == '/' || c == '\\'; }

template <class T>
T* elementAt(const res::vector<T>& elements, s32 index)
{
	return elements.at(index);
}

//! The words resolution writes, gathered while the checked image is only read and written together
//! afterwards: records of a hostile image may share words, and a write into a record still to be read
//! (an array's count or pointer) would lead the rest of the reads astray before the image is checked again.
class SPendingWrites
{
public:
	template <class T>
	void pointer(res::Ptr<T>& field, const T* target)
	{
		const c8* at = reinterpret_cast<const c8*>(&field);
		m_Writes.push_back({&field.Offset, target ? static_cast<s32>(reinterpret_cast<const c8*>(target) - at) : 0});
	}
	void word(s32& field, s32 value) { m_Writes.push_back({&field, value}); }
	void apply() const
	{
		for (const SWrite& write : m_Writes)
			*write.Field = write.Value;
	}

private:
	struct SWrite
	{
		s32* Field;
		s32 Value;
	};
	std::vector<SWrite> m_Writes;
};

void resolveSampler(SSampler& sampler, const SAnimation& animation, SPendingWrites& writes)
{
	writes.pointer(sampler.pInput, elementAt(animation.sources, sampler.iInput));
	writes.pointer(sampler.pOutput, elementAt(animation.sources, sampler.iOutput));
	writes.pointer(sampler.pInTangent, elementAt(animation.sources, sampler.iInTangent));
	writes.pointer(sampler.pOutTangent, elementAt(animation.sources, sampler.iOutTangent));
}

void resolveAnimation(const SAnimation& animation, SPendingWrites& writes)
{
	for (SSampler& sampler : animation.samplers)
		resolveSampler(sampler, animation, writes);
}

//! The frames' texture words of an image list become frame numbers (ints): the file keeps the frames'
//! textures in its own slots (a stored word cannot hold a texture pointer), and the list's track writes the
//! number of the frame to show into its image.
void numberFrames(const SAnimation& frames, SPendingWrites& writes)
{
	if (frames.sources.size() < 2)
		return;
	SSource& source = frames.sources[1];
	// Only a source of 32-bit words holds a word per frame; another is left as stored.
	if (source.type != EST_POINTER && source.type != EST_INT)
		return;
	writes.word(source.type, EST_INT);
	res::vector<s32>& words = source.iData;
	for (u32 frame = 0; frame < words.size(); ++frame)
		writes.word(words[frame], static_cast<s32>(frame));
}

void resolveTextureList(const SCommonColorOrTexture& entry, const SEffect& effect, SPendingWrites& writes)
{
	if (!entry.isTexture() || !entry.pTexture.get())
		return;
	for (STexture& texture : *entry.pTexture.get())
		writes.pointer(texture.sampler, elementAt(effect.samplers, texture.texture));
}

void resolveEffect(const SEffect& effect, const SCollada& root, SPendingWrites& writes)
{
	for (SSampler2D& sampler : effect.samplers)
		writes.pointer(sampler.pSurface, elementAt(effect.surfaces, sampler.surface));
	for (SSurface& surface : effect.surfaces)
		writes.pointer(surface.pImage, elementAt(root.libraryImages, surface.image));
	// The emission list stays as stored: it is only ever read as a colour.
	resolveTextureList(effect.ambient, effect, writes);
	resolveTextureList(effect.diffuse, effect, writes);
	resolveTextureList(effect.reflective, effect, writes);
	resolveTextureList(effect.specular, effect, writes);
	resolveTextureList(effect.transparent, effect, writes);
}

void resolveMaterial(SMaterial& material, const SCollada& root, SPendingWrites& writes)
{
	writes.pointer(material.instanceEffect.pEffect, elementAt(root.libraryEffects, material.instanceEffect.effectId));
	writes.pointer(material.pDiffuseSurface, elementAt(root.libraryImages, material.iDiffuseSurface));
	writes.pointer(material.pEnvmapSurface, elementAt(root.libraryImages, material.iEnvmapSurface));
}

void resolveMorph(const SController& controller, const SCollada& root, SPendingWrites& writes)
{
	if (controller.type != SController::ECT_MORPH)
		return;
	const SMorph& morph = *controller.pMorph.get();
	for (u32 i = 0; i < morph.iTargets.size(); ++i)
		writes.pointer(morph.pTargets[i], elementAt(root.libraryGeometries, morph.iTargets[i]));
}

//! Turns every index of the image into the stored pointer of what it names. The records were checked
//! (CResFileValidator), so every index names an element or is an allowed -1.
void resolveIndices(SCollada& root)
{
	SPendingWrites writes;
	for (const SAnimation& animation : root.libraryAnimations.animations)
		resolveAnimation(animation, writes);
	for (const SImage& image : root.libraryImages)
		if (image.isImageList())
		{
			resolveAnimation(image.pIFL.get()->animation, writes);
			numberFrames(image.pIFL.get()->animation, writes);
		}
	for (SMaterial& material : root.libraryMaterials)
		resolveMaterial(material, root, writes);
	for (const SEffect& effect : root.libraryEffects)
		resolveEffect(effect, root, writes);
	for (const SController& controller : root.libraryControllers)
		resolveMorph(controller, root, writes);
	writes.apply();
}
} // namespace

CResFileManager::CResFileManager(DazizidoDevice* device) : m_pDevice(device)
{
	s_Inst = this;
	// The scene manager builds binary scenes through this cache while it lives, unless another runtime
	// was registered first.
	if (!scene::CSceneManagerExtensions::getBinarySceneRuntime())
	{
		m_pRuntime = new CBinarySceneRuntime();
		scene::CSceneManagerExtensions::setBinarySceneRuntime(m_pRuntime);
	}
}

CResFileManager::~CResFileManager()
{
	while (Entry* entry = firstEntry())
	{
		CResFile* file = entry->getValue();
		m_Files.remove(entry);
		// Intended: crash: a file still held elsewhere read the freed cache's switch and device when it was let go at last.
		if (file->getReferenceCount() > 1)
			file->detachManager();
		file->drop();
	}
	if (s_Inst == this)
		s_Inst = nullptr;
	if (m_pRuntime)
	{
		if (scene::CSceneManagerExtensions::getBinarySceneRuntime() == m_pRuntime)
			scene::CSceneManagerExtensions::setBinarySceneRuntime(nullptr);
		m_pRuntime->drop();
	}
}

video::IVideoDriver* CResFileManager::getVideoDriver() const
{
	return m_pDevice ? m_pDevice->getVideoDriver() : nullptr;
}

io::IFileSystem* CResFileManager::getFileSystem() const { return m_pDevice ? m_pDevice->getFileSystem() : nullptr; }

core::stringc CResFileManager::getAbsolutePath(const c8* name) const
{
	io::IFileSystem* fileSystem = getFileSystem();
	const core::stringc path = fileSystem ? fileSystem->getAbsolutePath(name ? name : "") : core::stringc(name ? name : "");
	// Intended: wrong result: the file system gives relative names back unchanged, so one relative name opened from two folders (get relative to another file changes the folder) named one entry and returned the other folder's file.
	c8 folder[4096];
	if ((path.size() > 0 && isSeparator(path[0])) || !getcwd(folder, sizeof(folder)))
		return path;
	core::stringc absolute(folder);
	absolute += "/";
	absolute += path;
	return absolute;
}

CResFile* CResFileManager::get(const c8* name, bool load)
{
	if (!name)
		return nullptr;
	const core::stringc key = getAbsolutePath(name);
	if (Entry* entry = m_Files.find(key))
		return entry->getValue();
	if (!load)
		return nullptr;

	SAutoUnloadPause pause(*this);
	io::IFileSystem* fileSystem = getFileSystem();
	io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(name) : io::createReadFile(name);
	if (!file)
	{
		os::Printer::print("- Error - File not found   -");
		os::Printer::print(name);
		os::Printer::print("----------------------------");
		return nullptr;
	}
	CResFile* loaded = new CResFile(key.c_str(), file, false, this);
	file->drop();
	return enter(loaded, nullptr);
}

CResFile* CResFileManager::get(io::IReadFile* file, bool load, bool keepInMemory)
{
	if (!file)
		return nullptr;
	const core::stringc key = getAbsolutePath(file->getFileName());
	if (Entry* entry = m_Files.find(key))
		return entry->getValue();
	if (!load)
		return nullptr;
	SAutoUnloadPause pause(*this);
	return enter(new CResFile(key.c_str(), file, keepInMemory, this), file);
}

CResFile* CResFileManager::get(CResFile* relativeTo, const c8* name, bool load)
{
	io::IFileSystem* fileSystem = getFileSystem();
	if (!relativeTo || !name || !fileSystem)
		return nullptr;
	// Intended: wrong result: going back to the file system's folder text, which is always empty, left the process in the other file's folder; the folder to return to is the process's own.
	c8 saved[4096];
	if (!getcwd(saved, sizeof(saved)))
		return nullptr;
	fileSystem->changeWorkingDirectoryTo(fileSystem->getFileDir(relativeTo->getName()).c_str());
	CResFile* file = get(name, load);
	fileSystem->changeWorkingDirectoryTo(saved);
	return file;
}

CResFile* CResFileManager::load(const c8* name, bool skip, LoadCallback)
{
	return skip ? nullptr : get(name, true);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool skip, LoadCallback, bool keepInMemory)
{
	return skip ? nullptr : get(file, true, keepInMemory);
}

CResFile* CResFileManager::enter(CResFile* file, io::IReadFile* source)
{
	if (!file->isLoaded())
	{
		const bool badMagic = file->getLoadState() == CResFile::ELS_BAD_MAGIC;
		os::Printer::log(badMagic ? "Not a binary scene file" : "Damaged binary scene file", file->getName().c_str(),
		                 ELL_ERROR);
		file->drop();
		return nullptr;
	}
	m_Files.insert(file->getName(), file);
	if (postLoadProcess(file, source) != 0)
	{
		unload(file, false);
		return nullptr;
	}
	return file;
}

bool CResFileManager::versionAccepted(CResFile* file)
{
	const c8* version = file->getRoot()->version.c_str();
	if (strcmp(version, EXPECTED_VERSION) == 0)
		return true;
	os::Printer::log("- Error - Collada binary version check failed -----", ELL_WARNING);
	os::Printer::log("- Expected versions : 0,0,0,324", ELL_WARNING);
	os::Printer::log(file->getName().c_str(), ELL_WARNING);
	os::Printer::log(version, ELL_WARNING);
	if (CColladaDatabase::VersionCheckBehavior == 1)
	{
		os::Printer::log("- The file won't be loaded\t\t\t\t\t\t\t -", ELL_ERROR);
		os::Printer::log(VERSION_HINT, ELL_ERROR);
		os::Printer::log(VERSION_RULE, ELL_ERROR);
		return false;
	}
	os::Printer::log("- The file will be loaded\t\t\t\t\t\t\t -", ELL_WARNING);
	os::Printer::log(VERSION_HINT, ELL_WARNING);
	os::Printer::log(VERSION_RULE, ELL_WARNING);
	return true;
}

s32 CResFileManager::postLoadProcess(CResFile* file, io::IReadFile* source)
{
	SCollada& root = *file->getRoot();
	if (root.configurations.bPostLoadingDone)
	{
		fetchTextures(file, source);
		return 0;
	}
	if (!versionAccepted(file))
		return -1;
	resolveIndices(root);
	root.configurations.bPostLoadingDone = 1;
	// Records that share words can turn one record's index into another's pointer; the image is checked
	// again as it now stands, so no reader ever meets a pointer that leads astray.
	CResFileValidator validator(file->getFile().getImage(), file->getFile().getSize());
	if (!validator.check(root, true))
	{
		os::Printer::log("Damaged binary scene file", file->getName().c_str(), ELL_ERROR);
		return -1;
	}
	fetchTextures(file, source);
	return 0;
}

void CResFileManager::fetchTextures(CResFile* file, io::IReadFile* source)
{
	io::IFileSystem* fileSystem = getFileSystem();
	if (!getVideoDriver() || !fileSystem)
		return;
	const core::stringc folder = fileSystem->getFileDir(file->getName());
	for (const SImage& image : file->getRoot()->libraryImages)
	{
		if (!image.isImageList())
		{
			file->setTexture(&image, 0, findTexture(folder, image.path.c_str(), source));
			continue;
		}
		const res::vector<res::String>& names = image.pIFL.get()->animation.sources[2].sData;
		for (u32 frame = 0; frame < file->getTextureSlotCount(&image); ++frame)
			file->setTexture(&image, frame, findTexture(folder, names[frame].c_str(), source));
	}
}

video::ITexture* CResFileManager::findTexture(const core::stringc& folder, const c8* name, io::IReadFile* source)
{
	if (!name[0])
		return nullptr;
	video::IVideoDriver* driver = getVideoDriver();
	core::stringc besideFile = folder;
	besideFile += "/";
	besideFile += name;
	// A texture missing beside the file is normal (the bare name is tried next): keep the driver quiet.
	const ELOG_LEVEL savedLevel = os::Printer::getLogLevel();
	os::Printer::setLogLevel(ELL_ERROR);
	video::ITexture* texture = driver->getTexture(besideFile);
	if (!texture)
		texture = driver->getTexture(name);
	os::Printer::setLogLevel(savedLevel);
	if (texture || !source)
		return texture;

	long size = 0;
	void* embedded = source->getExternalBuffer(name, &size);
	if (!embedded || size <= 0)
		return nullptr;
	io::IReadFile* file = io::createMemoryReadFile(embedded, size, besideFile.c_str(), false);
	texture = driver->getTexture(file, false);
	file->drop();
	return texture;
}

CResFileManager::Entry* CResFileManager::firstEntry() const
{
	Entry* entry = m_Files.getRoot();
	while (entry && entry->getLeftChild())
		entry = entry->getLeftChild();
	return entry;
}

CResFileManager::Entry* CResFileManager::nextEntry(Entry* entry)
{
	if (Entry* right = entry->getRightChild())
	{
		while (right->getLeftChild())
			right = right->getLeftChild();
		return right;
	}
	while (entry->isRightChild())
		entry = entry->getParent();
	return entry->getParent();
}

s32 CResFileManager::unloadEntry(Entry* entry, bool force)
{
	if (!entry)
		return EUR_NOT_CACHED;
	CResFile* file = entry->getValue();
	if (file->getReferenceCount() > 1 && !force)
		return EUR_HELD;
	m_Files.remove(entry);
	return file->drop() ? EUR_FREED : EUR_REMOVED_STILL_HELD;
}

s32 CResFileManager::unload(const c8* name, bool force)
{
	return name ? unloadEntry(m_Files.find(getAbsolutePath(name)), force) : EUR_NOT_CACHED;
}

s32 CResFileManager::unload(const SCollada* root, bool force)
{
	for (Entry* entry = firstEntry(); entry; entry = nextEntry(entry))
		if (root && entry->getValue()->getRoot() == root)
			return unloadEntry(entry, force);
	return EUR_NOT_CACHED;
}

s32 CResFileManager::unload(CResFile* file, bool force)
{
	Entry* entry = file ? m_Files.find(file->getName()) : nullptr;
	return entry && entry->getValue() == file ? unloadEntry(entry, force) : EUR_NOT_CACHED;
}

u32 CResFileManager::unloadAll()
{
	u32 freed = 0;
	for (Entry* entry = firstEntry(); entry;)
	{
		Entry* next = nextEntry(entry);
		if (unloadEntry(entry, false) == EUR_FREED)
			++freed;
		entry = next;
	}
	return freed;
}
} // namespace collada
} // namespace zaz
