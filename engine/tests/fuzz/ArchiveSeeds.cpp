// Seeds of the archive fuzz target: ZIP archives with stored and deflated entries, with and without data
// descriptors, and a PAK archive.
#include "FuzzSeeds.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/PakWriter.h"
#include "fixtures/ZipWriter.h"

using fixtures::ZipWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	const std::string text = "the quick brown fox jumps over the lazy dog, the quick brown fox again";
	const std::vector<uint8_t> bytes(text.begin(), text.end());
	ZipWriter plain;
	plain.add("a.txt", bytes, ZipWriter::Stored).add("dir/b.bin", bytes, ZipWriter::Deflated);
	ZipWriter streamed;
	streamed.add("c.txt", bytes, ZipWriter::Deflated, true).add("d.txt", {'x'}, ZipWriter::Stored, true);
	fixtures::PakWriter pak;
	pak.add("maps/e1m1.bsp", bytes).add("readme.txt", "pak entry");
	return {
		{"plain.zip", plain.bytes()},
		{"streamed.zip", streamed.bytes()},
		{"archive.pak", pak.build().take()},
	};
}
