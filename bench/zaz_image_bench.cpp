// Image speeds: decoding 1024 x 1024 PNG, JPEG and TGA files through the engine's loaders against libpng's
// and libjpeg's own simplest decoders and ImageMagick on the same files, and colour conversion rates.
#include "CColorConverter.h"
#include "IImageLoader.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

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
		Ready = std::system(("/usr/bin/convert -size " + size + " -seed 3 plasma: -depth 8 -type TrueColor '" +
		                     source + "' && /usr/bin/convert '" + source + "' -quality 90 '" + path("image.jpg") +
		                     "' && /usr/bin/convert '" + source + "' -type TrueColor '" + path("image.tga") + "'")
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

void loadThroughEngine(benchmark::State& state, video::IImageLoader* (*createLoader)(), const char* name)
{
	const Images& images = Images::get();
	if (!images.ready())
	{
		state.SkipWithError("ImageMagick could not make the images");
		return;
	}
	video::IImageLoader* loader = createLoader();
	for (auto _ : state)
	{
		io::IReadFile* file = io::createReadFile(images.path(name).c_str());
		video::IImage* image = loader->loadImage(file);
		benchmark::DoNotOptimize(image);
		if (image)
			image->drop();
		file->drop();
	}
	loader->drop();
	state.SetItemsProcessed(state.iterations() * Side * Side);
}

void BM_DecodePng_Engine(benchmark::State& state)
{
	loadThroughEngine(state, video::createImageLoaderPNG, "source.png");
}
void BM_DecodeJpeg_Engine(benchmark::State& state)
{
	loadThroughEngine(state, video::createImageLoaderJPG, "image.jpg");
}
void BM_DecodeTga_Engine(benchmark::State& state)
{
	loadThroughEngine(state, video::createImageLoaderTGA, "image.tga");
}

void BM_DecodePng_LibpngSimplified(benchmark::State& state)
{
	const Images& images = Images::get();
	std::vector<png_byte> pixels(static_cast<size_t>(Side) * Side * 4);
	for (auto _ : state)
	{
		png_image image = {};
		image.version = PNG_IMAGE_VERSION;
		png_image_begin_read_from_file(&image, images.path("source.png").c_str());
		image.format = PNG_FORMAT_BGRA;
		png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetItemsProcessed(state.iterations() * Side * Side);
}

void BM_DecodeJpeg_LibjpegDefaults(benchmark::State& state)
{
	const Images& images = Images::get();
	std::vector<JSAMPLE> row(static_cast<size_t>(Side) * 3);
	for (auto _ : state)
	{
		FILE* in = fopen(images.path("image.jpg").c_str(), "rb");
		if (!in)
		{
			state.SkipWithError("cannot open the JPEG");
			return;
		}
		jpeg_decompress_struct cinfo;
		jpeg_error_mgr error;
		cinfo.err = jpeg_std_error(&error);
		jpeg_create_decompress(&cinfo);
		jpeg_stdio_src(&cinfo, in);
		jpeg_read_header(&cinfo, TRUE);
		jpeg_start_decompress(&cinfo);
		JSAMPROW rows[1] = {row.data()};
		while (cinfo.output_scanline < cinfo.output_height)
			jpeg_read_scanlines(&cinfo, rows, 1);
		jpeg_finish_decompress(&cinfo);
		jpeg_destroy_decompress(&cinfo);
		fclose(in);
	}
	state.SetItemsProcessed(state.iterations() * Side * Side);
}

//! ImageMagick decoding a file to raw pixels, as a separate process (its start-up included).
void decodeWithImageMagick(benchmark::State& state, const char* name)
{
	const Images& images = Images::get();
	const std::string command = "/usr/bin/convert '" + images.path(name) + "' rgba:/dev/null";
	for (auto _ : state)
		if (std::system(command.c_str()) != 0)
		{
			state.SkipWithError("ImageMagick failed");
			return;
		}
	state.SetItemsProcessed(state.iterations() * Side * Side);
}

void BM_DecodeTga_ImageMagick(benchmark::State& state) { decodeWithImageMagick(state, "image.tga"); }
void BM_DecodePng_ImageMagick(benchmark::State& state) { decodeWithImageMagick(state, "source.png"); }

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

BENCHMARK(BM_DecodePng_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_LibpngSimplified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_ImageMagick)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecodeJpeg_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_LibjpegDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTga_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTga_ImageMagick)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Convert_A8R8G8B8toR5G6B5);
BENCHMARK(BM_Convert_R8G8B8toA8R8G8B8);
BENCHMARK(BM_Convert_A1R5G5B5toA8R8G8B8);
BENCHMARK(BM_Convert_R5G6B5toR8G8B8);
