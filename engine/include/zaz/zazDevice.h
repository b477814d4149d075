// zaz::createDevice and zaz::createDeviceEx: the entry points that build the engine device.
#ifndef ZAZ_DEVICE_H
#define ZAZ_DEVICE_H

#include "DazizidoDevice.h"
#include "SDazizidoCreationParameters.h"

namespace zaz
{
//! Fills a creation record (z-buffer 16 bits, further fields at their defaults) and creates the device.
DazizidoDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                             bool fullscreen, bool stencilbuffer, bool vsync, IEventReceiver* receiver);

//! The device owned by the caller, or null (with a log line) when its video driver cannot be made and the
//! record asks for a driver other than EDT_NULL.
DazizidoDevice* createDeviceEx(const SDazizidoCreationParameters& params);
} // namespace zaz

#endif
