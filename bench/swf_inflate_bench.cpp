// Inflating 1 MB through the player's file layer against plain zlib on the same data, in one run.
#include "base/rt_file.h"
#include "base/zlib_adapter.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
const int k_source_size = 1 << 20;

//! Words with random bytes between them: compresses about as well as movie bodies do.
const std::vector<unsigned char>& compressed_data()
{
	static std::vector<unsigned char> compressed;
	if (!compressed.empty())
		return compressed;
	std::mt19937 random(7);
	std::vector<std::string> words;
	for (int i = 0; i < 500; ++i)
		words.push_back(std::string(2 + random() % 8, char('a' + random() % 26)) + char('a' + random() % 26));
	std::string source;
	while (int(source.size()) < k_source_size)
		source += words[random() % words.size()] + char(random() & 0xFF);
	source.resize(k_source_size);
	uLongf size = compressBound(k_source_size);
	compressed.resize(size);
	compress2(compressed.data(), &size, reinterpret_cast<const Bytef*>(source.data()), k_source_size, 9);
	compressed.resize(size);
	return compressed;
}

//! The data compressed_data holds, inflated in one call.
const std::vector<unsigned char>& source_data()
{
	static std::vector<unsigned char> source;
	if (!source.empty())
		return source;
	source.resize(k_source_size);
	uLongf size = k_source_size;
	const std::vector<unsigned char>& input = compressed_data();
	if (uncompress(source.data(), &size, input.data(), uLong(input.size())) != Z_OK || size != uLongf(k_source_size))
		source.clear();
	return source;
}

//! Inflates input through the file layer in reads of out's size, appending every byte read to whole when it is
//! not null; the count read.
int read_through_file_layer(std::vector<unsigned char>& input, std::vector<unsigned char>& out,
                            std::vector<unsigned char>* whole)
{
	swf::rt_file file(swf::rt_file::memory_buffer, int(input.size()), input.data());
	std::unique_ptr<swf::rt_file> inflater(swf::zlib_adapter::make_inflater(&file));
	int total = 0;
	for (int count; (count = inflater->read_bytes(out.data(), int(out.size()))) > 0;)
	{
		total += count;
		if (whole != nullptr)
			whole->insert(whole->end(), out.begin(), out.begin() + count);
	}
	return total;
}

//! Reads of the argument's size. Each iteration also inflates the same data with plain zlib in one call;
//! ours_per_peer is the wall time ratio, cpu_ours_per_peer the process CPU time's. The bytes read must be the
//! plain inflation's.
void InflateThroughFileLayer(benchmark::State& state)
{
	std::vector<unsigned char> out(size_t(state.range(0)));
	// The file layer reads a file in memory that it could write to: a copy of its own.
	std::vector<unsigned char> input = compressed_data();
	std::vector<unsigned char> whole;
	if (read_through_file_layer(input, out, &whole) != k_source_size || whole != source_data())
		return state.SkipWithError("the file layer's bytes are not zlib's");
	std::vector<unsigned char> plain(k_source_size);
	compareWithPeer(
		state, [&] { return read_through_file_layer(input, out, nullptr) == k_source_size; },
		[&] {
			uLongf size = k_source_size;
			return uncompress(plain.data(), &size, input.data(), uLong(input.size())) == Z_OK && size == uLongf(k_source_size);
		});
	state.SetBytesProcessed(state.iterations() * k_source_size);
}
BENCHMARK(InflateThroughFileLayer)->Arg(4)->Arg(4096)->Arg(131072)->UseRealTime();
} // namespace
