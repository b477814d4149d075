// zaz::SDazizidoCreationParameters: the record a device is created from.
#ifndef ZAZ_S_DAZIZIDO_CREATION_PARAMETERS_H
#define ZAZ_S_DAZIZIDO_CREATION_PARAMETERS_H

#include "EDriverTypes.h"
#include "dimension2d.h"
#include "zazTypes.h"

namespace zaz
{
class IEventReceiver;

//! The version text of this engine; a device's copy of the record always carries it.
const c8* const DAZIZIDO_SDK_VERSION = "1.4.2";

//! The device layer reads the driver type, window size, full-screen flag, event receiver and version;
//! the driver reads the window size, stencil and vertical-sync flags. The further fields are carried as
//! they are.
struct SDazizidoCreationParameters
{
	video::E_DRIVER_TYPE DriverType = video::EDT_OPENGL;
	//! Window size in pixels (the handheld's portrait 320 x 480).
	core::dimension2d<s32> WindowSize = core::dimension2d<s32>(320, 480);
	u8 Bits = 16;
	u8 ZBufferBits = 16;
	bool Fullscreen = false;
	bool Stencilbuffer = false;
	bool Vsync = false;
	bool FurtherFlag = false;
	u32 FurtherValues[3] = {0, 0, 0};
	bool FurtherFlags[3] = {false, false, false};
	//! The application's receiver, not owned; may be null.
	IEventReceiver* EventReceiver = nullptr;
	u32 FurtherValue = 0;
	s32 FurtherSignedValues[2] = {-1, -1};
	//! The engine version the application was built against.
	const c8* SDKVersion = DAZIZIDO_SDK_VERSION;
};
} // namespace zaz

#endif
