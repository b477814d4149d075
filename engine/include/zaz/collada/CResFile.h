// zaz::collada::CResFile: one loaded binary scene file of the cache: its image, textures and name.
#ifndef ZAZ_C_RES_FILE_H
#define ZAZ_C_RES_FILE_H

#include "IReferenceCounted.h"
#include "collada/File.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace collada
{
struct SCollada;
struct SImage;
class CResFileManager;

//! The count starts at 1, the cache's own reference; database handles and built objects add theirs.
class CResFile : public virtual IReferenceCounted
{
public:
	enum E_LOAD_STATE
	{
		ELS_LOADED = 0,
		//! The file does not start with the image magic.
		ELS_BAD_MAGIC,
		//! The header, relocation table or records reach outside the image, or the file is short.
		ELS_DAMAGED
	};

	//! Loads the image of file under name (the cache's absolute path). With keepInMemory and a file
	//! held whole in memory the file is grabbed and its buffer relocated in place; otherwise the
	//! image is read into a block of its own. The caller keeps its own reference to file. Every record
	//! is checked before the file counts as loaded. manager may be null (no texture release rule).
	CResFile(const c8* name, io::IReadFile* file, bool keepInMemory, CResFileManager* manager);
	~CResFile() override;

	const core::stringc& getName() const { return m_Name; }
	bool isLoaded() const { return m_LoadState == ELS_LOADED; }
	E_LOAD_STATE getLoadState() const { return m_LoadState; }
	//! The root record, or null when the file did not load.
	SCollada* getRoot() const { return m_pRoot; }
	const res::File& getFile() const { return m_File; }

	//! The driver texture of a single image, or of frame `frame` of an image list; null when the image is
	//! not one of this file's or no texture was found for it.
	video::ITexture* getTexture(const SImage* image, u32 frame = 0) const;
	//! The number of texture slots of an image: 1 for a single image, the frame count of a list.
	u32 getTextureSlotCount(const SImage* image) const;
	//! Stores a texture (grabbed; the previous one is given back) in a slot of an image of this file.
	void setTexture(const SImage* image, u32 frame, video::ITexture* texture);

	//! Gives back every texture: each is dropped once, and one that only the driver's texture list still
	//! holds leaves that list too while the cache's auto-unload switch is on. Idempotent.
	void releaseTextures();

	//! Keeps other loaded while this file lives (records of this file refer into it); grabbed once.
	void keepLoaded(CResFile* other);

	//! Called by the manager as it goes: the file no longer reaches it.
	void detachManager() { m_pManager = nullptr; }

private:
	s32 imageIndex(const SImage* image) const;
	void allocateTextureSlots();

	core::stringc m_Name;
	io::IReadFile* m_pReadFile = nullptr;
	res::File m_File;
	SCollada* m_pRoot = nullptr;
	E_LOAD_STATE m_LoadState = ELS_DAMAGED;
	//! Texture slots of all images in library order; m_FirstSlot[i] is image i's first.
	core::array<video::ITexture*> m_Textures;
	core::array<u32> m_FirstSlot;
	core::array<CResFile*> m_KeptLoaded;
	CResFileManager* m_pManager;
};
} // namespace collada
} // namespace zaz

#endif
