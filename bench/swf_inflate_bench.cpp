// Inflating 1 MB through the player's file layer against plain zlib on the same data.
#include "base/rt_file.h"
#include "base/zlib_adapter.h"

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

//! Reads of the first argument's size; the second 1 inflates on a worker ahead of the reads, which then
//! only copy: the pace of a reader that does nothing else. Rates are per wall time.
void InflateThroughFileLayer(benchmark::State& state)
{
	std::vector<unsigned char> input = compressed_data();
	std::vector<unsigned char> out(size_t(state.range(0)));
	const swf::zlib_adapter::inflation mode =
		state.range(1) != 0 ? swf::zlib_adapter::inflation::read_ahead : swf::zlib_adapter::inflation::on_reader_thread;
	for (auto _ : state)
	{
		swf::rt_file file(swf::rt_file::memory_buffer, int(input.size()), input.data());
		std::unique_ptr<swf::rt_file> inflater(swf::zlib_adapter::make_inflater(&file, mode));
		int total = 0;
		for (int count; (count = inflater->read_bytes(out.data(), int(out.size()))) > 0;)
			total += count;
		benchmark::DoNotOptimize(total);
	}
	state.SetBytesProcessed(state.iterations() * k_source_size);
}
BENCHMARK(InflateThroughFileLayer)->Args({4, 0})->Args({4096, 0})->Args({131072, 0})->Args({4096, 1})->Args({131072, 1})->UseRealTime();

void InflateWithPlainZlib(benchmark::State& state)
{
	const std::vector<unsigned char>& input = compressed_data();
	std::vector<unsigned char> out(k_source_size);
	for (auto _ : state)
	{
		uLongf size = k_source_size;
		uncompress(out.data(), &size, input.data(), uLong(input.size()));
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(state.iterations() * k_source_size);
}
BENCHMARK(InflateWithPlainZlib);
} // namespace
