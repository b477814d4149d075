// The texture-binding backup: what the driver records as bound is put back after a constructor's own binds.
#include "CCommonGLTextureStateBackup.h"

#include "CCommonGLDriver.h"

namespace zaz
{
namespace video
{
CCommonGLTextureStateBackup::CCommonGLTextureStateBackup(CCommonGLDriver* driver)
    : Driver(driver), Stage(driver->getExtensionHandler().ShadowState.ActiveTexture - GL_TEXTURE0),
      Texture(Stage < driver->getExtensionHandler().MaxTextureUnits ? driver->getCurrentTexture(Stage) : nullptr)
{
	// Held while the record lets go of it in between.
	if (Texture)
		Texture->grab();
}

CCommonGLTextureStateBackup::~CCommonGLTextureStateBackup()
{
	Driver->setTexture(Stage, nullptr);
	Driver->setTexture(Stage, Texture);
	if (Texture)
		Texture->drop();
}
} // namespace video
} // namespace zaz
