// zaz::video::createOpenGLDriver: makes the OpenGL ES 1.1 video driver on the context that is current.
#ifndef ZAZ_OPENGL_DRIVER_H
#define ZAZ_OPENGL_DRIVER_H

#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "SDazizidoCreationParameters.h"

namespace zaz
{
class CZazDeviceIPhoneOS;

namespace video
{
//! Reads the window size, the vertical-sync and stencil requests (and stores the anti-alias one); the
//! device may be null. A new driver owned by the caller, or null when the context cannot be used.
IVideoDriver* createOpenGLDriver(const SDazizidoCreationParameters& params, io::IFileSystem* io,
                                 CZazDeviceIPhoneOS* device);
} // namespace video
} // namespace zaz

#endif
