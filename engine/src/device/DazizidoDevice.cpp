// The device base: the process-buffer heap lives from the first device's creation to the last one's end.
#include "DazizidoDevice.h"

#include "CProcessBufferHeap.h"
#include "osPrinter.h"

namespace zaz
{
namespace
{
const s32 FirstDeviceProcessBufferBytes = 65536;
} // namespace

s32 DazizidoDevice::ProcessBufferInitCount = 0;

DazizidoDevice::DazizidoDevice()
{
	if (ProcessBufferInitCount == 0)
		setProcessBufferHeapSize(FirstDeviceProcessBufferBytes);
	++ProcessBufferInitCount;
}

DazizidoDevice::~DazizidoDevice()
{
	--ProcessBufferInitCount;
	if (ProcessBufferInitCount != 0)
		return;
	// Buffers still out keep the heap alive; list them so the leak can be found.
	if (setProcessBufferHeapSize(0) == CProcessBufferHeap::ESSR_BLOCKS_LIVE)
	{
		os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
		dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
	}
}
} // namespace zaz
