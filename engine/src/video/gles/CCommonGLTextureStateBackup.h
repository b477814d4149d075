// zaz::video::CCommonGLTextureStateBackup: keeps the driver's record of the bound texture true around raw binds.
#ifndef ZAZ_C_COMMON_GL_TEXTURE_STATE_BACKUP_H
#define ZAZ_C_COMMON_GL_TEXTURE_STATE_BACKUP_H

#include "ITexture.h"

namespace zaz
{
namespace video
{
class CCommonGLDriver;

//! Held by the constructors while they bind their own texture: puts the driver's recorded binding of the
//! active unit back into OpenGL afterwards.
class CCommonGLTextureStateBackup
{
public:
	explicit CCommonGLTextureStateBackup(CCommonGLDriver* driver);
	~CCommonGLTextureStateBackup();
	CCommonGLTextureStateBackup(const CCommonGLTextureStateBackup&) = delete;
	CCommonGLTextureStateBackup& operator=(const CCommonGLTextureStateBackup&) = delete;

private:
	CCommonGLDriver* Driver;
	u32 Stage;
	const ITexture* Texture;
};
} // namespace video
} // namespace zaz

#endif
