// The driver's texture registry: sorted by lower-cased name, loading textures from files on demand.
#include "CTextureManager.h"

#include "CImage.h"
#include "CNullDriver.h"
#include "osPrinter.h"

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// Holds a reference for each list entry and answers look-ups by binary search over the names, so
// every change has to leave the list sorted. A request by name or by file searches first. On a
// miss the file is loaded, through the driver's native loader if it starts with this tag and by
// way of an image otherwise, and registerNew puts the result in the list. The pointers returned
// are borrowed: to keep a texture beyond its removal, a caller needs its own reference.
const c8 NativeTextureTag[4] = {'B', 'T', 'E', 'X'};

core::stringc lowerCased(const c8* name)
{
	core::stringc key(name ? name : "");
	key.make_lower();
	return key;
}
} // namespace

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver)
{
	Textures.set_alloc_chunk_count(1);
	Textures.set_sorted(true);
}

CTextureManager::~CTextureManager() { deleteAllTextures(); }

u32 CTextureManager::lowerBound(const core::stringc& name) const
{
	// Finds the first entry whose name is not less than the given one, or the list size if there
	// is none. Among a, c and e, the name c gives 1, and d gives 2, the place to insert it.
	u32 low = 0;
	u32 high = Textures.size();
	while (low < high)
	{
		const u32 middle = low + (high - low) / 2;
		if (Textures[middle].Surface->getName() < name)
			low = middle + 1;
		else
			high = middle;
	}
	return low;
}

ITexture* CTextureManager::findTexture(const c8* name)
{
	const core::stringc key = lowerCased(name);
	const u32 index = lowerBound(key);
	// The index can be one past the end, so the size is tested before the entry is read.
	if (index < Textures.size() && Textures[index].Surface->getName() == key)
		return Textures[index].Surface;
	return nullptr;
}

void CTextureManager::addTexture(ITexture* texture)
{
	if (!texture)
		return;
	// The list's own reference, given back by removeTexture or removeAllTextures.
	texture->grab();
	SSurface surface;
	surface.Surface = texture;
	// Inserted at its place, so the list stays sorted without sorting it again.
	Textures.insert(surface, lowerBound(texture->getName()));
	Textures.set_sorted(true);
}

ITexture* CTextureManager::registerNew(ITexture* texture)
{
	if (!texture)
		return nullptr;
	addTexture(texture);
	// addTexture has grabbed the texture, so this gives up the creator's reference and leaves the
	// list's. Without it the texture would outlive its removal.
	texture->drop();
	return texture;
}

ITexture* CTextureManager::getTexture(const c8* name)
{
	core::stringc fileName(name ? name : "");
	io::IFileSystem* fileSystem = Driver->getFileSystem();
	// The name is made absolute before the search, so different relative spellings of one path
	// share an entry.
	if (FullPathMode && fileSystem)
		fileName = fileSystem->getAbsolutePath(fileName);
	if (ITexture* texture = findTexture(fileName.c_str()))
		return texture;

	io::IReadFile* file = Driver->openFileByName(fileName.c_str());
	if (!file)
	{
		os::Printer::log("Could not open file of texture", fileName.c_str(), ELL_WARNING);
		return nullptr;
	}
	ITexture* texture = loadTextureFromFile(file, fileName.c_str(), false);
	// The file was opened here, so it is released here, before the result is tested and thus on
	// both paths.
	file->drop();
	if (!texture)
	{
		os::Printer::log("Could not load texture", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	return registerNew(texture);
}

ITexture* CTextureManager::getTexture(const core::stringc& name) { return getTexture(name.c_str()); }

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
	if (!file)
		return nullptr;
	if (ITexture* texture = findTexture(file->getFileName()))
		return texture;
	// The file belongs to the caller and is not dropped. The null name makes the loader use the
	// file's own.
	ITexture* texture = loadTextureFromFile(file, nullptr, flag);
	if (!texture)
	{
		os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
		return nullptr;
	}
	return registerNew(texture);
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	if (!file)
		return nullptr;
	if (!name)
		name = file->getFileName();
	// Looking for the tag moves the read position, so it is restored below and either loader
	// starts where the caller left the file. With fewer than four bytes left the comparison is
	// skipped and the file counts as not native.
	const long start = file->getPos();
	c8 tag[sizeof(NativeTextureTag)];
	const bool native = file->read(tag, sizeof(tag)) == static_cast<s32>(sizeof(tag)) &&
	                    memcmp(tag, NativeTextureTag, sizeof(tag)) == 0;
	if (!file->seek(start))
		return nullptr;
	if (native)
		return Driver->createDeviceDependentNativeTextureFromFile(file, name, flag);

	IImage* image = Driver->createImageFromFile(file);
	if (!image)
		return nullptr;
	ITexture* texture = Driver->createDeviceDependentTexture(image, name);
	image->drop();
	os::Printer::log("Loaded texture", file->getFileName(), ELL_INFORMATION);
	return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
	return index < Textures.size() ? Textures[index].Surface : nullptr;
}

u32 CTextureManager::getTextureCount() const { return Textures.size(); }

void CTextureManager::renameTexture(ITexture* texture, const c8* name)
{
	if (!texture)
		return;
	// Intended: wrong result: a new name kept with capitals could never be found again, as every look-up lower-cases its key.
	texture->Name = lowerCased(name);
	// A new name can belong at another place, and the binary search would then miss entries, so
	// the list is marked unsorted and sorted again.
	Textures.set_sorted(false);
	Textures.sort();
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	if (!name)
		return nullptr;
	IImage* image = new CImage(format, size);
	ITexture* texture = Driver->createDeviceDependentTexture(image, name);
	image->drop();
	return registerNew(texture);
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
	if (!name || !image)
		return nullptr;
	// registerNew passes a null on, so a failed creation adds no entry. The caller keeps its
	// reference to the image.
	return registerNew(Driver->createDeviceDependentTexture(image, name));
}

void CTextureManager::removeTexture(ITexture* texture)
{
	if (!texture)
		return;
	// Going backwards, an erase shifts only entries already visited. The search goes on after a
	// hit, so a texture listed twice gives back both references.
	for (u32 i = Textures.size(); i-- > 0;)
		if (Textures[i].Surface == texture)
		{
			Textures.erase(i);
			texture->drop();
		}
}

void CTextureManager::removeAllTextures()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		Textures[i].Surface->drop();
	Textures.clear();
	Textures.set_sorted(true);
}

void CTextureManager::deleteAllTextures() { removeAllTextures(); }
} // namespace video
} // namespace zaz
