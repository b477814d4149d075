// zaz::video::CTextureManager: the driver's texture registry, sorted by name, loading textures on demand.
#ifndef ZAZ_C_TEXTURE_MANAGER_H
#define ZAZ_C_TEXTURE_MANAGER_H

#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
class CNullDriver;

//! Names are lower-cased ASCII, so look-ups ignore case. Each entry holds one reference to its texture.
class CTextureManager
{
public:
	explicit CTextureManager(CNullDriver* driver);
	virtual ~CTextureManager();

	//! Creates a texture from an open file without registering it; the caller owns the result.
	//! Files that start with "BTEX" become native textures, others go through the image loaders.
	//! name null means the file's own name; flag is handed to native-texture creation unchanged.
	virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
	//! The registered texture of that name, else the file of that name loaded and registered; null when
	//! it cannot be opened or loaded. Not grabbed for the caller.
	virtual ITexture* getTexture(const c8* name);
	virtual ITexture* getTexture(const core::stringc& name);
	//! The texture registered under the file's name, else one loaded from the open file.
	virtual ITexture* getTexture(io::IReadFile* file, bool flag);
	virtual ITexture* getTextureByIndex(u32 index);
	virtual u32 getTextureCount() const;
	//! Gives the texture a new (lower-cased) name and moves it to its new place in the order.
	virtual void renameTexture(ITexture* texture, const c8* name);
	//! A new empty texture of that size and format, registered; null without a name.
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);

	//! A registered texture of that name, without loading.
	ITexture* findTexture(const c8* name);
	//! Registers a texture (grabbed) at its place in the name order; null is ignored.
	void addTexture(ITexture* texture);
	//! A texture made from the image, registered; null when the name or image is null or no texture is made.
	ITexture* addTexture(const c8* name, IImage* image);
	//! Removes every entry holding the texture, dropping one reference per entry.
	void removeTexture(ITexture* texture);
	void removeAllTextures();
	void deleteAllTextures();
	//! In full-path mode names are made absolute through the file system before use.
	void setFullPathMode(bool on) { FullPathMode = on; }

private:
	struct SSurface
	{
		ITexture* Surface;

		bool operator<(const SSurface& other) const { return Surface->getName() < other.Surface->getName(); }
	};

	//! Index of the first entry whose name is not less than name.
	u32 lowerBound(const core::stringc& name) const;
	//! Registers a texture just made and gives up the creating reference.
	ITexture* registerNew(ITexture* texture);

	core::array<SSurface> Textures;
	CNullDriver* Driver;
	bool FullPathMode = false;
};
} // namespace video
} // namespace zaz

#endif
