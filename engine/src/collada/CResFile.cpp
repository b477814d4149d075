// One cached binary scene file: loading and checking its image, and the textures it holds.
#include "collada/CResFile.h"

#include "CResFileValidator.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "collada/CResFileManager.h"
#include "collada/CResFileReader.h"
#include "collada/SCollada.h"

namespace zaz
{
namespace collada
{
CResFile::CResFile(const c8* name, io::IReadFile* file, bool keepInMemory, CResFileManager* manager)
	: m_Name(name)
	, m_pManager(manager)
{
	if (!file)
		return;
	// Starting from damaged covers the case where neither branch below runs: the file is in memory
	// and is to be kept, but yields no buffer.
	s32 result = res::File::ER_DAMAGED;
	void* buffer = keepInMemory && file->isAllInMemory() ? file->getBuffer(nullptr) : nullptr;
	if (buffer)
	{
		// The image is used in place, so the read file must live as long as this object. The grab
		// comes before the size check, so the destructor's drop matches it on the early return
		// too.
		m_pReadFile = file;
		m_pReadFile->grab();
		const long size = file->getSize();
		if (size <= 0 || size > 0x7fffffffL)
			return;
		m_File.setImage(buffer, static_cast<u32>(size));
		result = m_File.Init();
	}
	else if (!keepInMemory || !file->isAllInMemory())
	{
		CResFileReader reader(file);
		result = m_File.Init(&reader);
	}
	if (result == res::File::ER_BAD_MAGIC || result == res::File::ER_BAD_MAGIC_IN_PLACE)
		m_LoadState = ELS_BAD_MAGIC;
	if (result != res::File::ER_LOADED)
		return;

	CResFileValidator validator(m_File.getImage(), m_File.getSize());
	// The root's extent is proven before its post-loading flag is read. That flag tells the check
	// whether links are still indices or already pointers, as in an image processed earlier and
	// kept in memory.
	SCollada* root = const_cast<SCollada*>(validator.findRoot(m_File.getRoot()));
	if (!root || !validator.check(*root, root->configurations.bPostLoadingDone != 0))
		return;
	m_pRoot = root;
	m_LoadState = ELS_LOADED;
	allocateTextureSlots();
}

CResFile::~CResFile()
{
	releaseTextures();
	for (u32 i = 0; i < m_KeptLoaded.size(); ++i)
		m_KeptLoaded[i]->drop();
	// An image relocated in place lives in the read file's memory; a streamed one is the File's block.
	if (m_pReadFile)
		m_pReadFile->drop();
}

// Lays the textures of all images out in one flat array. A plain image, a list of three frames and
// another plain image get first slots 0, 1 and 4, five slots in all. It follows list pointers
// unchecked, so it must run after validation.
void CResFile::allocateTextureSlots()
{
	const res::vector<SImage>& images = m_pRoot->libraryImages;
	u32 slots = 0;
	m_FirstSlot.reallocate(images.size());
	for (u32 i = 0; i < images.size(); ++i)
	{
		m_FirstSlot.push_back(slots);
		slots += images[i].isImageList() ? images[i].pIFL.get()->animation.sources[0].bData.size() : 1;
	}
	m_Textures.reallocate(slots);
	for (u32 i = 0; i < slots; ++i)
		m_Textures.push_back(nullptr);
}

s32 CResFile::imageIndex(const SImage* image) const
{
	if (!m_pRoot || !image)
		return -1;
	const res::vector<SImage>& images = m_pRoot->libraryImages;
	if (image < images.begin() || image >= images.end())
		return -1;
	return static_cast<s32>(image - images.begin());
}

u32 CResFile::getTextureSlotCount(const SImage* image) const
{
	const s32 index = imageIndex(image);
	if (index < 0)
		return 0;
	// An image's slots end where the next one's begin, or at the end of the array for the last.
	// With first slots 0, 1, 4 and five slots, image 1 has 4 - 1 = 3.
	const u32 next = static_cast<u32>(index) + 1 < m_FirstSlot.size() ? m_FirstSlot[index + 1] : m_Textures.size();
	return next - m_FirstSlot[index];
}

video::ITexture* CResFile::getTexture(const SImage* image, u32 frame) const
{
	// An image from elsewhere has a slot count of 0, so this one test also keeps an index of -1
	// out of the lookup below.
	if (frame >= getTextureSlotCount(image))
		return nullptr;
	return m_Textures[m_FirstSlot[imageIndex(image)] + frame];
}

void CResFile::setTexture(const SImage* image, u32 frame, video::ITexture* texture)
{
	if (frame >= getTextureSlotCount(image))
		return;
	video::ITexture*& slot = m_Textures[m_FirstSlot[imageIndex(image)] + frame];
	// Grabbing before dropping keeps a texture alive when it is set again into the slot that
	// already holds it.
	if (texture)
		texture->grab();
	if (slot)
		slot->drop();
	slot = texture;
}

void CResFile::releaseTextures()
{
	video::IVideoDriver* driver = m_pManager ? m_pManager->getVideoDriver() : nullptr;
	const bool removeUnused = m_pManager && m_pManager->getAutoUnload() && driver;
	for (u32 i = 0; i < m_Textures.size(); ++i)
	{
		video::ITexture* texture = m_Textures[i];
		if (!texture)
			continue;
		m_Textures[i] = nullptr;
		// The count is read before the drop: the drop may free a texture nobody else holds.
		const s32 othersHolding = texture->getReferenceCount() - 1;
		texture->drop();
		// One remaining reference is taken to be the driver's own. At 0 the drop has already freed
		// the texture, so the pointer must not be used again.
		if (removeUnused && othersHolding == 1)
			driver->removeTexture(texture);
	}
}

void CResFile::keepLoaded(CResFile* other)
{
	if (!other || other == this)
		return;
	for (u32 i = 0; i < m_KeptLoaded.size(); ++i)
		if (m_KeptLoaded[i] == other)
			return;
	// One reference per distinct file, given back in the destructor. A file holding itself could
	// never reach a count of zero, hence the test above.
	other->grab();
	m_KeptLoaded.push_back(other);
}
} // namespace collada
} // namespace zaz
