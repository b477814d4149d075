// The engine's device creation entry points.
#include "zazDevice.h"

#include "CZazDeviceIPhoneOS.h"

#include <cstdio>

namespace zaz
{
DazizidoDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                             bool fullscreen, bool stencilbuffer, bool vsync, IEventReceiver* receiver)
{
	SDazizidoCreationParameters params;
	params.DriverType = driverType;
	params.WindowSize = windowSize;
	// Narrowed to eight bits: 32 stays 32, but 256 would become 0.
	params.Bits = static_cast<u8>(bits);
	params.Fullscreen = fullscreen;
	params.Stencilbuffer = stencilbuffer;
	params.Vsync = vsync;
	params.EventReceiver = receiver;
	return createDeviceEx(params);
}

DazizidoDevice* createDeviceEx(const SDazizidoCreationParameters& params)
{
	CZazDeviceIPhoneOS* device = new CZazDeviceIPhoneOS(params);
	// The constructor cannot return a failure, so a missing driver is the sign that set-up stopped
	// early. A request for EDT_NULL is exempt from this test.
	if (!device->getVideoDriver() && params.DriverType != video::EDT_NULL)
	{
		std::fprintf(stderr, "Engine device: not created, it has no video driver\n");
		// The device is reference counted, so it is released with drop rather than delete.
		device->drop();
		return nullptr;
	}
	return device;
}
} // namespace zaz
