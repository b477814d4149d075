// Writes images as baseline JPEG files through libjpeg.
#include "CImageWriterJPG.h"

#include "CColorConverter.h"
#include "imageFileWriting.h"
#include "jpegErrorHandling.h"
#include "osPrinter.h"

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// Converts an image row by row to red-green-blue bytes and lets libjpeg compress them into an
// engine file. writeImage checks the arguments and picks converter and quality; encodeJpeg then
// drives the library in its required order. Compressed bytes collect in the destination's buffer,
// which the library hands back through three callbacks: at the start, when full and at the end. A
// failed write in a callback becomes a library error, which jumps back into encodeJpeg and makes
// it return false.
const u32 OutputBufferSize = 4096;
const int DefaultQuality = 75;

//! Destination manager over an engine file with a buffer of OutputBufferSize bytes.
struct SJpegDestination
{
	// Must stay the first member: the callbacks cast cinfo->dest, which points at pub, back to the
	// whole structure.
	jpeg_destination_mgr pub;
	io::IWriteFile* file;
	JOCTET buffer[OutputBufferSize];
};

void jpegInitDestination(j_compress_ptr cinfo)
{
	SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
	dest->pub.next_output_byte = dest->buffer;
	dest->pub.free_in_buffer = OutputBufferSize;
}

boolean jpegEmptyOutputBuffer(j_compress_ptr cinfo)
{
	SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
	// libjpeg calls this when the buffer is full and expects all of it to be written, whatever
	// free_in_buffer says at that moment.
	if (!writeExactly(dest->file, dest->buffer, OutputBufferSize))
		ERREXIT(cinfo, JERR_FILE_WRITE);
	jpegInitDestination(cinfo);
	return TRUE;
}

void jpegTermDestination(j_compress_ptr cinfo)
{
	SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
	// Only the filled part is left to write: with 4000 of 4096 bytes free, that is 96 bytes. A
	// count of zero passes writeExactly without a write.
	const u32 used = OutputBufferSize - static_cast<u32>(dest->pub.free_in_buffer);
	if (!writeExactly(dest->file, dest->buffer, used))
		ERREXIT(cinfo, JERR_FILE_WRITE);
}

typedef void (*RowToRGB)(const void* source, s32 count, void* destination);

//! The conversion to red-green-blue bytes, or null for formats not written.
RowToRGB rowConversion(ECOLOR_FORMAT format)
{
	switch (format)
	{
	case ECF_A1R5G5B5:
		return CColorConverter::convert_A1R5G5B5toB8G8R8;
	case ECF_R5G6B5:
		return CColorConverter::convert_R5G6B5toR8G8B8;
	case ECF_R8G8B8:
		return CColorConverter::convert_R8G8B8toR8G8B8;
	case ECF_A8R8G8B8:
		return CColorConverter::convert_A8R8G8B8toR8G8B8;
	default:
		return nullptr;
	}
}

//! What a jump back out of libjpeg must release; kept outside the jumping frame.
struct SJpegWriteState
{
	jpeg_compress_struct cinfo;
	SJpegErrorManager error;
	u8* row = nullptr;
};

bool encodeJpeg(SJpegWriteState& state, io::IWriteFile* file, IImage* image, RowToRGB convert, int quality)
{
	jpeg_compress_struct& cinfo = state.cinfo;
	// Intended: crash: a fatal library error (a full disk) ended the whole program.
	cinfo.err = installJpegErrorManager(state.error);
	// Fatal library errors from here on land in this branch. What it releases lives in state, in
	// the caller's frame, because locals changed after setjmp are not reliable after the jump.
	if (setjmp(state.error.setjmpBuffer))
	{
		jpeg_destroy_compress(&cinfo);
		delete[] state.row;
		state.row = nullptr;
		return false;
	}
	jpeg_create_compress(&cinfo);
	// The permanent pool keeps the destination alive until jpeg_destroy_compress, which frees it,
	// so it needs no delete.
	SJpegDestination* dest = static_cast<SJpegDestination*>(
	    (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(SJpegDestination)));
	dest->pub.init_destination = jpegInitDestination;
	dest->pub.empty_output_buffer = jpegEmptyOutputBuffer;
	dest->pub.term_destination = jpegTermDestination;
	dest->file = file;
	cinfo.dest = &dest->pub;

	cinfo.image_width = static_cast<JDIMENSION>(image->getDimension().Width);
	cinfo.image_height = static_cast<JDIMENSION>(image->getDimension().Height);
	cinfo.input_components = 3;
	cinfo.in_color_space = JCS_RGB;
	// The defaults depend on in_color_space, so that is set first; they also reset the quality
	// tables, so jpeg_set_quality has to follow.
	jpeg_set_defaults(&cinfo);
	jpeg_set_quality(&cinfo, quality, TRUE);
	jpeg_start_compress(&cinfo, TRUE);

	state.row = new u8[static_cast<size_t>(cinfo.image_width) * 3];
	const u8* pixels = static_cast<const u8*>(image->lock());
	// jpeg_write_scanlines advances next_scanline, which is both the loop counter and the index of
	// the source row.
	while (cinfo.next_scanline < cinfo.image_height)
	{
		convert(pixels + static_cast<size_t>(cinfo.next_scanline) * image->getPitch(),
		        static_cast<s32>(cinfo.image_width), state.row);
		JSAMPROW rows[1] = {state.row};
		jpeg_write_scanlines(&cinfo, rows, 1);
	}
	image->unlock();
	delete[] state.row;
	// jpeg_finish_compress can still fail while flushing the last bytes; the null keeps the error
	// branch from deleting the row twice.
	state.row = nullptr;
	jpeg_finish_compress(&cinfo);
	jpeg_destroy_compress(&cinfo);
	return true;
}
} // namespace

bool CImageWriterJPG::isAWriteableFileExtension(const c8* fileName) const
{
	const c8* dot = fileName ? strrchr(fileName, '.') : nullptr;
	return dot && (strcmp(dot, ".jpg") == 0 || strcmp(dot, ".jpeg") == 0 || strcmp(dot, ".JPG") == 0 ||
	               strcmp(dot, ".JPEG") == 0);
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, IImage* image, u32 param) const
{
	if (!file || !image || image->getDimension().Width <= 0 || image->getDimension().Height <= 0)
		return false;
	const RowToRGB convert = rowConversion(image->getColorFormat());
	if (!convert)
		return false;
	// Zero selects the default of 75 and larger values are capped: 30 stays 30, 250 becomes 100.
	const int quality = param == 0 ? DefaultQuality : static_cast<int>(param > 100 ? 100 : param);
	SJpegWriteState state;
	return encodeJpeg(state, file, image, convert, quality);
}

IImageWriter* createImageWriterJPG() { return new CImageWriterJPG(); }
} // namespace video
} // namespace zaz
