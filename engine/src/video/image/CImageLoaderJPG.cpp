// Loads JPEG files through libjpeg into R8G8B8 images.
#include "CImageLoaderJPG.h"

#include "CImage.h"
#include "imageFileReading.h"
#include "jpegErrorHandling.h"

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
void jpegInitSource(j_decompress_ptr) {}
void jpegTermSource(j_decompress_ptr) {}

//! The whole file is the only buffer; past its end libjpeg is fed an end marker.
// Intended: unsafe input: a truncated file ends its image (the rest stays grey) instead of asking for data forever.
boolean jpegFillInputBuffer(j_decompress_ptr cinfo)
{
	static const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};
	WARNMS(cinfo, JWRN_JPEG_EOF);
	cinfo->src->next_input_byte = EndOfImage;
	cinfo->src->bytes_in_buffer = sizeof(EndOfImage);
	return TRUE;
}

void jpegSkipInputData(j_decompress_ptr cinfo, long count)
{
	if (count <= 0)
		return;
	jpeg_source_mgr* src = cinfo->src;
	if (static_cast<size_t>(count) > src->bytes_in_buffer)
	{
		jpegFillInputBuffer(cinfo);
		return;
	}
	src->next_input_byte += count;
	src->bytes_in_buffer -= static_cast<size_t>(count);
}

//! Scans a picture may have: encoders write at most a few dozen, and each scan is a pass over every block of
//! its components, so a file of many tiny scans holds the decoder far longer than its pixels need.
const int MaxScans = 100;

//! Called by libjpeg before each row of input it takes in.
void jpegRefuseEndlessScans(j_common_ptr cinfo)
{
	if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
		jpegRefuse(cinfo, "Too many scans");
}

//! What a jump back out of libjpeg must release; kept outside the jumping frame.
struct SJpegReadState
{
	jpeg_decompress_struct cinfo;
	SJpegErrorManager error;
	jpeg_source_mgr source;
	jpeg_progress_mgr progress;
	u8* output = nullptr;
	u8** rows = nullptr;

	void releaseRows()
	{
		delete[] rows;
		rows = nullptr;
	}
};

//! Decodes the file copy; answers the RGB block (owned by the caller) or null after a library error.
u8* decodeJpeg(SJpegReadState& state, const u8* data, u32 size, s32& width, s32& height)
{
	jpeg_decompress_struct& cinfo = state.cinfo;
	cinfo.err = installJpegErrorManager(state.error);
	if (setjmp(state.error.setjmpBuffer))
	{
		jpeg_destroy_decompress(&cinfo);
		delete[] state.output;
		state.output = nullptr;
		state.releaseRows();
		return nullptr;
	}
	jpeg_create_decompress(&cinfo);
	state.source.init_source = jpegInitSource;
	state.source.fill_input_buffer = jpegFillInputBuffer;
	state.source.skip_input_data = jpegSkipInputData;
	state.source.resync_to_restart = jpeg_resync_to_restart;
	state.source.term_source = jpegTermSource;
	state.source.next_input_byte = data;
	state.source.bytes_in_buffer = size;
	cinfo.src = &state.source;
	// Intended: unsafe input: a file of 1,500 tiny progressive scans (117 KB, a 4096 x 4096 picture) held the decoder 3 s, a pass over the whole picture for each; a picture of more scans than encoders write is refused.
	state.progress = jpeg_progress_mgr();
	state.progress.progress_monitor = jpegRefuseEndlessScans;
	cinfo.progress = &state.progress;

	jpeg_read_header(&cinfo, TRUE);
	cinfo.out_color_space = JCS_RGB;
	cinfo.out_color_components = 3;
	cinfo.do_fancy_upsampling = FALSE;
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	// Even a flat image needs some bits per 8 x 8 block: more than 1024 pixels per byte of file is a
	// damaged header, not a picture.
	if (cinfo.image_width > 0x7FFFFFFF || cinfo.image_height > 0x7FFFFFFF ||
	    !CImage::isReasonableSize(static_cast<s32>(cinfo.image_width), static_cast<s32>(cinfo.image_height)) ||
	    !fitsInData(u64(cinfo.image_width) * cinfo.image_height, size, 1024))
		ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, cinfo.image_width);
	jpeg_start_decompress(&cinfo);

	// The row span is a size_t: rows of very wide images do not fit in 16 bits.
	const size_t rowSpan = static_cast<size_t>(cinfo.output_width) * 3;
	state.output = new u8[rowSpan * cinfo.output_height];
	state.rows = new u8*[cinfo.output_height];
	for (u32 y = 0; y < cinfo.output_height; ++y)
		state.rows[y] = state.output + y * rowSpan;
	while (cinfo.output_scanline < cinfo.output_height)
		jpeg_read_scanlines(&cinfo, &state.rows[cinfo.output_scanline], cinfo.output_height - cinfo.output_scanline);

	width = static_cast<s32>(cinfo.output_width);
	height = static_cast<s32>(cinfo.output_height);
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	state.releaseRows();
	return state.output;
}
} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".jpg") || strstr(fileName, ".JPG"));
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const
{
	if (!file || bytesLeft(file) <= 5)
		return false;
	u8 start[10];
	if (!readExactly(file, start, sizeof(start)))
		return false;
	return memcmp(start + 6, "JFIF", 4) == 0 || memcmp(start + 6, "FIFJ", 4) == 0;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
	if (!file)
		return nullptr;
	u32 size = 0;
	std::unique_ptr<u8[]> data = readRestOfFile(file, size);
	if (!data)
	{
		logImageError("Could not read JPEG file", file);
		return nullptr;
	}
	SJpegReadState state;
	s32 width = 0;
	s32 height = 0;
	u8* pixels = decodeJpeg(state, data.get(), size, width, height);
	if (!pixels)
		return nullptr;
	return new CImage(ECF_R8G8B8, core::dimension2d<s32>(width, height), pixels, true, true);
}

IImageLoader* createImageLoaderJPG() { return new CImageLoaderJPG(); }
} // namespace video
} // namespace zaz
