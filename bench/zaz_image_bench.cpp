// Image speeds: decoding 1024 x 1024 PNG, JPEG and TGA files through the engine's loaders against libpng's,
// libjpeg's and stb_image's decoders on the same files in this process, and colour conversion rates.
#include "CColorConverter.h"
#include "IImageLoader.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <stb/stb_image.h>

namespace
{
using namespace zaz;

const int Side = 1024;

//! The three files, made once by ImageMagick in a scratch folder that goes when the program ends.
class Images
{
public:
	static const Images& get()
	{
		static Images images;
		return images;
	}
	std::string path(const std::string& name) const { return Folder + "/" + name; }
	bool ready() const { return Ready; }

private:
	Images()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zaz-image-bench-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
			return;
		Folder = pattern;
		const std::string size = std::to_string(Side) + "x" + std::to_string(Side);
		const std::string source = path("source.png");
		Ready = std::system(("convert -size " + size + " -seed 3 plasma: -depth 8 -type TrueColor '" +
		                     source + "' && convert '" + source + "' -quality 90 '" + path("image.jpg") +
		                     "' && convert '" + source + "' -type TrueColor '" + path("image.tga") + "'")
		                        .c_str()) == 0;
	}
	~Images()
	{
		std::error_code ignored;
		std::filesystem::remove_all(Folder, ignored);
	}

	std::string Folder;
	bool Ready = false;
};

//! The engine's loader on a file, to a picture of its own format.
bool loadThroughEngine(video::IImageLoader* loader, const std::string& path)
{
	io::IReadFile* file = io::createReadFile(path.c_str());
	if (!file)
		return false;
	video::IImage* image = loader->loadImage(file);
	benchmark::DoNotOptimize(image);
	file->drop();
	if (!image)
		return false;
	image->drop();
	return true;
}

//! libpng's simplified reader on the same file, to 32-bit BGRA as the engine's loader gives.
bool decodeWithLibpng(const std::string& path, std::vector<png_byte>& pixels)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_BGRA;
	pixels.resize(PNG_IMAGE_SIZE(image));
	const bool done = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
	benchmark::DoNotOptimize(pixels.data());
	return done;
}

//! libjpeg's default decoder on the same file, row by row into one picture, as the engine's loader does.
bool decodeWithLibjpeg(const std::string& path, std::vector<JSAMPLE>& pixels)
{
	FILE* in = fopen(path.c_str(), "rb");
	if (!in)
		return false;
	jpeg_decompress_struct cinfo;
	jpeg_error_mgr error;
	cinfo.err = jpeg_std_error(&error);
	jpeg_create_decompress(&cinfo);
	jpeg_stdio_src(&cinfo, in);
	jpeg_read_header(&cinfo, TRUE);
	jpeg_start_decompress(&cinfo);
	const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
	pixels.resize(rowBytes * cinfo.output_height);
	while (cinfo.output_scanline < cinfo.output_height)
	{
		JSAMPROW rows[1] = {pixels.data() + rowBytes * cinfo.output_scanline};
		jpeg_read_scanlines(&cinfo, rows, 1);
	}
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	fclose(in);
	benchmark::DoNotOptimize(pixels.data());
	return true;
}

void BM_DecodePng_EngineAgainstLibpng(benchmark::State& state)
{
	const Images& images = Images::get();
	if (!images.ready())
		return state.SkipWithError("ImageMagick could not make the images");
	video::IImageLoader* loader = video::createImageLoaderPNG();
	const std::string path = images.path("source.png");
	std::vector<png_byte> pixels;
	compareWithPeer(
		state, [&] { return loadThroughEngine(loader, path); }, [&] { return decodeWithLibpng(path, pixels); });
	loader->drop();
	state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_DecodePng_EngineAgainstLibpng)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg_EngineAgainstLibjpeg(benchmark::State& state)
{
	const Images& images = Images::get();
	if (!images.ready())
		return state.SkipWithError("ImageMagick could not make the images");
	video::IImageLoader* loader = video::createImageLoaderJPG();
	const std::string path = images.path("image.jpg");
	std::vector<JSAMPLE> pixels;
	compareWithPeer(
		state, [&] { return loadThroughEngine(loader, path); }, [&] { return decodeWithLibjpeg(path, pixels); });
	loader->drop();
	state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_DecodeJpeg_EngineAgainstLibjpeg)->Unit(benchmark::kMillisecond);

//! TGA has no library beside the engine to compare with: its own time only.
//! stb_image decoding the file in its own layout (24-bit RGB rows, top row first): the same work as the
//! engine's loader, which also turns the rows and swaps the channels.
bool decodeWithStbImage(const std::string& path)
{
	int width = 0, height = 0, channels = 0;
	stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
	benchmark::DoNotOptimize(pixels);
	stbi_image_free(pixels);
	return pixels != nullptr && width == Side && height == Side;
}

void BM_DecodeTga_EngineAgainstStbImage(benchmark::State& state)
{
	const Images& images = Images::get();
	if (!images.ready())
		return state.SkipWithError("ImageMagick could not make the images");
	video::IImageLoader* loader = video::createImageLoaderTGA();
	const std::string path = images.path("image.tga");
	compareWithPeer(state, [&] { return loadThroughEngine(loader, path); }, [&] { return decodeWithStbImage(path); });
	loader->drop();
	state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_DecodeTga_EngineAgainstStbImage)->Unit(benchmark::kMillisecond);

//! A row conversion over one megapixel; the rate counts source bytes.
template <void (*Convert)(const void*, s32, void*)>
void convertRows(benchmark::State& state, size_t sourceBytesPerPixel, size_t targetBytesPerPixel)
{
	const size_t pixels = static_cast<size_t>(Side) * Side;
	std::vector<u8> source(pixels * sourceBytesPerPixel);
	for (size_t i = 0; i < source.size(); ++i)
		source[i] = static_cast<u8>(i * 131);
	std::vector<u8> target(pixels * targetBytesPerPixel);
	for (auto _ : state)
	{
		Convert(source.data(), static_cast<s32>(pixels), target.data());
		benchmark::DoNotOptimize(target.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_Convert_A8R8G8B8toR5G6B5(benchmark::State& state)
{
	convertRows<video::CColorConverter::convert_A8R8G8B8toR5G6B5>(state, 4, 2);
}
void BM_Convert_R8G8B8toA8R8G8B8(benchmark::State& state)
{
	convertRows<video::CColorConverter::convert_R8G8B8toA8R8G8B8>(state, 3, 4);
}
void BM_Convert_A1R5G5B5toA8R8G8B8(benchmark::State& state)
{
	convertRows<video::CColorConverter::convert_A1R5G5B5toA8R8G8B8>(state, 2, 4);
}
void BM_Convert_R5G6B5toR8G8B8(benchmark::State& state)
{
	convertRows<video::CColorConverter::convert_R5G6B5toR8G8B8>(state, 2, 3);
}
} // namespace

BENCHMARK(BM_Convert_A8R8G8B8toR5G6B5);
BENCHMARK(BM_Convert_R8G8B8toA8R8G8B8);
BENCHMARK(BM_Convert_A1R5G5B5toA8R8G8B8);
BENCHMARK(BM_Convert_R5G6B5toR8G8B8);
