// libjpeg error handling the JPEG loader and writer share: messages go to the engine log and fatal
// errors jump back to the caller instead of ending the process.
#ifndef ZAZ_JPEG_ERROR_HANDLING_H
#define ZAZ_JPEG_ERROR_HANDLING_H

#include "osPrinter.h"

#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>
#include <jerror.h>

namespace zaz
{
namespace video
{
struct SJpegErrorManager
{
	jpeg_error_mgr pub;
	//! Where a fatal library error returns to; set with setjmp before any library call.
	jmp_buf setjmpBuffer;
};

inline void jpegOutputMessage(j_common_ptr cinfo)
{
	c8 text[JMSG_LENGTH_MAX];
	(*cinfo->err->format_message)(cinfo, text);
	os::Printer::log("JPEG FATAL ERROR", text, ELL_ERROR);
}

[[noreturn]] inline void jpegErrorExit(j_common_ptr cinfo)
{
	(*cinfo->err->output_message)(cinfo);
	longjmp(reinterpret_cast<SJpegErrorManager*>(cinfo->err)->setjmpBuffer, 1);
}

//! Logs text as a fatal error and jumps back as a library error does.
[[noreturn]] inline void jpegRefuse(j_common_ptr cinfo, const c8* text)
{
	os::Printer::log("JPEG FATAL ERROR", text, ELL_ERROR);
	longjmp(reinterpret_cast<SJpegErrorManager*>(cinfo->err)->setjmpBuffer, 1);
}

//! libjpeg's standard manager with the two hooks replaced; the result goes into the codec's err field.
inline jpeg_error_mgr* installJpegErrorManager(SJpegErrorManager& manager)
{
	jpeg_error_mgr* err = jpeg_std_error(&manager.pub);
	manager.pub.error_exit = jpegErrorExit;
	manager.pub.output_message = jpegOutputMessage;
	return err;
}
} // namespace video
} // namespace zaz

#endif
