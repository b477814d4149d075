// Engine archive speeds: opening a python3-made ZIP of 10,000 entries and looking names up in it,
// inflating a 10 MB entry through the engine against zlib inflating the same bytes in this process, and
// opening a ZIP of 20,000 small entries and reading every one of them against libzip doing the same.
#include "CZipReader.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using zaz::io::CZipReader;
using zaz::io::IReadFile;

// Must equal the number of entries the script writes to many.zip, since the lookup benchmark
// builds its names from numbers below it.
const int EntryCount = 10000;

//! The archives, made once in a scratch folder that goes when the program ends.
class Archives
{
public:
	// The archives are made on the first call, so a run whose filter leaves out these benchmarks
	// never starts python3. Callers fetch them before their loops, which keeps the script out of
	// the timing.
	static const Archives& get()
	{
		static Archives archives;
		return archives;
	}

	std::string path(const std::string& name) const { return Folder + "/" + name; }
	bool ready() const { return Ready; }

private:
	Archives()
	{
		// mkdtemp writes the folder's real name over the X characters, so it needs a writable
		// string. If it fails, Folder stays empty and Ready stays false.
		std::string pattern = (std::filesystem::temp_directory_path() / "zaz-io-bench-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
			return;
		Folder = pattern;
		// The stream is a temporary that closes at the end of this statement, so the script is
		// complete on disk before python3 reads it.
		std::ofstream(path("make.py")) << R"(
import random, zipfile
random.seed(1)
with zipfile.ZipFile('many.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(10000):
        z.writestr('textures/set%d/Entry%05d.png' % (i % 37, i), b'entry %d ' % i * 8)
words = [b'kickflip', b'grind', b'manual', b'ollie', b'wallride', b'heelflip', b'nosegrab']
with zipfile.ZipFile('small.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(20000):
        z.writestr('data/part%d/record%05d.txt' % (i % 53, i), bytes(random.choice(b'abcdefgh ') for _ in range(255)))
with zipfile.ZipFile('big.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('big.txt', b' '.join(random.choice(words) for _ in range(1300000))[:10 * 1024 * 1024])
)";
		// The script names its archives without a folder, so the shell must change to the scratch
		// folder first. A failure of either command leaves Ready false, and the benchmarks then
		// report an error instead of running.
		Ready = std::system(("cd '" + Folder + "' && python3 make.py").c_str()) == 0;
	}

	~Archives()
	{
		// The overload that takes an error code keeps a failed removal from throwing out of the
		// destructor. An empty Folder means that nothing was made, so there is nothing to remove.
		std::error_code ignored;
		if (!Folder.empty())
			std::filesystem::remove_all(Folder, ignored);
	}

	std::string Folder;
	bool Ready = false;
};

// Gives null if the file cannot be opened. The local reference to the file is dropped once the
// reader is built, so the caller has only the reader to drop.
CZipReader* openReader(const std::string& path)
{
	IReadFile* file = zaz::io::createReadFile(path.c_str());
	if (!file)
		return nullptr;
	CZipReader* reader = new CZipReader(file, true, true);
	file->drop();
	return reader;
}

void BM_ZipOpen10000Entries(benchmark::State& state)
{
	const Archives& archives = Archives::get();
	if (!archives.ready())
		return state.SkipWithError("python3 could not make the archives");
	for (auto _ : state)
	{
		// Opening and dropping the reader are both inside the timing.
		CZipReader* reader = openReader(archives.path("many.zip"));
		benchmark::DoNotOptimize(reader->getFileCount());
		reader->drop();
	}
}
BENCHMARK(BM_ZipOpen10000Entries)->Unit(benchmark::kMillisecond);

void BM_ZipLookupAmong10000Entries(benchmark::State& state)
{
	const Archives& archives = Archives::get();
	if (!archives.ready())
		return state.SkipWithError("python3 could not make the archives");
	CZipReader* reader = openReader(archives.path("many.zip"));
	std::string names[64];
	for (int i = 0; i < 64; ++i)
		names[i] = "any/path/ENTRY" + std::to_string(100000 + i * 151 % EntryCount).substr(1) + ".png";
	// For i = 1 the number 100151 loses its first digit and gives "any/path/ENTRY00151.png", while
	// the archive holds "textures/set3/Entry00151.png". A hit therefore needs a reader that
	// disregards folder and letter case. All 64 names are tried before the loop so that misses are
	// never timed as lookups.
	for (const std::string& name : names)
		if (reader->findFile(name.c_str()) < 0)
			return state.SkipWithError("a name the archive holds was not found");
	int next = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(reader->findFile(names[next].c_str()));
		// The mask wraps 63 back to 0, which works because the number of names is a power of two.
		next = (next + 1) & 63;
	}
	reader->drop();
}
BENCHMARK(BM_ZipLookupAmong10000Entries);

//! zlib inflating the entry's stored bytes (read from the archive file each time, as the engine does) into
//! one buffer and checking its CRC-32: the work the engine's opening of a deflated entry does.
bool inflateWithZlib(const std::string& archive, long offset, const zaz::io::SZIPFileHeader& header,
                     std::vector<unsigned char>& packed, std::vector<unsigned char>& plain)
{
	std::ifstream in(archive, std::ios::binary);
	// The caller keeps both buffers between calls, so after the first call these resizes need no
	// new memory.
	packed.resize(header.CompressedSize);
	plain.resize(header.UncompressedSize);
	if (!in.seekg(offset) || !in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size())))
		return false;
	z_stream stream{};
	// Negative window bits tell zlib to expect raw deflate data with no zlib header or trailer,
	// which is how a ZIP stores it.
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
		return false;
	stream.next_in = packed.data();
	stream.avail_in = static_cast<uInt>(packed.size());
	stream.next_out = plain.data();
	stream.avail_out = static_cast<uInt>(plain.size());
	// One call can finish the job because all the input is present and the output has the entry's
	// full size. Any status but Z_STREAM_END counts as failure.
	const int status = inflate(&stream, Z_FINISH);
	inflateEnd(&stream);
	return status == Z_STREAM_END && crc32(0, plain.data(), static_cast<uInt>(plain.size())) == header.CRC32;
}

void BM_ZipInflate10MBEntry_EngineAgainstZlib(benchmark::State& state)
{
	const Archives& archives = Archives::get();
	if (!archives.ready())
		return state.SkipWithError("python3 could not make the archives");
	const std::string archive = archives.path("big.zip");
	CZipReader* reader = openReader(archive);
	const zaz::s32 index = reader->findFile("big.txt");
	if (index < 0)
		return state.SkipWithError("the engine could not find the entry");
	// A copy of the entry's record, which gives the zlib side the data's offset, sizes and CRC
	// without asking the reader in the timed work.
	const zaz::io::SZipFileEntry entry = *reader->getFileInfo(index);
	std::vector<unsigned char> packed, plain;
	compareWithPeer(
		state,
		[&] {
			IReadFile* file = reader->openFile("big.txt");
			if (!file)
				return false;
			benchmark::DoNotOptimize(file->getSize());
			file->drop();
			return true;
		},
		[&] { return inflateWithZlib(archive, entry.fileDataPosition, entry.header, packed, plain); });
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 10 * 1024 * 1024);
	reader->drop();
}
BENCHMARK(BM_ZipInflate10MBEntry_EngineAgainstZlib)->Unit(benchmark::kMillisecond);

//! Every entry opened and read whole, through our reader and through libzip: the work of a game that
//! loads all the small files of an archive.
void BM_ZipOpenAndRead20000SmallEntries_EngineAgainstLibzip(benchmark::State& state)
{
	const Archives& archives = Archives::get();
	if (!archives.ready())
		return state.SkipWithError("python3 could not make the archives");
	const std::string archive = archives.path("small.zip");
	// 64 KiB against entries of 255 bytes, so one read call can take a whole entry on either side.
	std::vector<char> buffer(1 << 16);
	compareWithPeer(
		state,
		[&] {
			CZipReader* reader = openReader(archive);
			if (!reader)
				return false;
			const zaz::u32 count = reader->getFileCount();
			// The count must match the script's 20,000. If it does not, the loop below is not
			// entered and the run reports failure.
			bool whole = count == 20000;
			for (zaz::u32 i = 0; i < count && whole; ++i)
			{
				IReadFile* file = reader->openFile(static_cast<zaz::s32>(i));
				// The read asks for more than an entry holds, so getting exactly the file's size
				// back shows that it was read whole. A null file stops the test before the read.
				whole = file && file->read(buffer.data(), static_cast<zaz::u32>(buffer.size())) == file->getSize();
				if (file)
					file->drop();
			}
			reader->drop();
			return whole;
		},
		[&] {
			int error = 0;
			zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
			if (!zip)
				return false;
			const zip_int64_t count = zip_get_num_entries(zip, 0);
			bool whole = count == 20000;
			for (zip_int64_t i = 0; i < count && whole; ++i)
			{
				zip_stat_t stat;
				zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
				// libzip's opened file is not asked for its size here; the size comes from the
				// entry's stat record, and the comparison is then the same as on the engine's
				// side.
				whole = file && zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
				        zip_fread(file, buffer.data(), buffer.size()) == static_cast<zip_int64_t>(stat.size);
				if (file)
					zip_fclose(file);
			}
			// Closes the archive without writing anything back, which suits one that was only
			// read.
			zip_discard(zip);
			return whole;
		});
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 20000);
}
BENCHMARK(BM_ZipOpenAndRead20000SmallEntries_EngineAgainstLibzip)->Unit(benchmark::kMillisecond);
} // namespace
