// libpng error handling the PNG loader and writer share: the message goes to the engine log and the error
// jumps back to the caller's setjmp instead of ending the process.
#ifndef ZAZ_PNG_ERROR_HANDLING_H
#define ZAZ_PNG_ERROR_HANDLING_H

#include "osPrinter.h"

#include <png.h>

namespace zaz
{
namespace video
{
[[noreturn]] inline void pngFatalError(png_structp png, png_const_charp message)
{
	os::Printer::log("PNG FATAL ERROR", message, ELL_ERROR);
	png_longjmp(png, 1);
}
} // namespace video
} // namespace zaz

#endif
