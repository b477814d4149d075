// Plain driver of a fuzz target, built with the default compiler and run by ctest: the target's entry
// point over its seeds, any files named on the command line, then a fixed number of seeded mutations of
// them. The same seed gives the same inputs on every run, so a failure found here is found again.
//   NAME [--runs N] [--seed S] [FILE_OR_FOLDER...]
// An input that crashes is written to "NAME-crash.bin" in the working folder.
#include "FuzzSeeds.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKATE_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKATE_FUZZ_SANITIZED 1
#endif
#endif
#ifdef SKATE_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
//! No mutant grows past this many bytes more than its seed: enough for faults that only size reveals
//! (quadratic parsing, counts that a large input can back), while each run stays bounded.
const size_t k_max_growth = size_t(1) << 20;

//! The input being run, kept where a crash handler can write it out without allocating.
const uint8_t* s_current = nullptr;
size_t s_current_size = 0;
char s_crash_file[256] = "fuzz-crash.bin";

void write_current_input()
{
	const int fd = ::open(s_crash_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (fd < 0)
		return;
	size_t written = 0;
	while (s_current != nullptr && written < s_current_size)
	{
		const ssize_t n = ::write(fd, s_current + written, s_current_size - written);
		if (n <= 0)
			break;
		written += size_t(n);
	}
	::close(fd);
	const char note[] = "fuzz driver: the failing input is in the crash file named by the target\n";
	(void)!::write(2, note, sizeof note - 1);
}

#ifndef SKATE_FUZZ_SANITIZED
void on_fatal_signal(int signal)
{
	write_current_input();
	std::signal(signal, SIG_DFL);
	std::raise(signal);
}
#endif

void keep_the_input_of_a_crash(const char* program)
{
	std::snprintf(s_crash_file, sizeof s_crash_file, "%s-crash.bin",
	              std::filesystem::path(program).filename().c_str());
#ifdef SKATE_FUZZ_SANITIZED
	// The sanitizers own the fatal signals and report first; they call this once they have.
	__sanitizer_set_death_callback(write_current_input);
#else
	for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
		std::signal(signal, on_fatal_signal);
#endif
}

void run_one(const std::vector<uint8_t>& input)
{
	s_current = input.data();
	s_current_size = input.size();
	LLVMFuzzerTestOneInput(input.empty() ? reinterpret_cast<const uint8_t*>("") : input.data(), input.size());
	s_current = nullptr;
	s_current_size = 0;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! Values that sit on the edges of counts, sizes and offsets.
const uint32_t k_edge_values[] = {0, 1, 2, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff,
                                  0x10000, 0x7fffffff, 0x80000000u, 0xfffffffeu, 0xffffffffu};

//! The mutations that find reader faults: changed bytes and bits, edge values in counts and offsets
//! (either byte order), cut ends, removed, repeated and inserted slices, and splices of two inputs.
class mutator
{
public:
	mutator(const std::vector<std::vector<uint8_t>>& pool, uint32_t seed) : m_pool(pool), m_random(seed) {}

	std::vector<uint8_t> next()
	{
		const std::vector<uint8_t>& seed = m_pool[pick(m_pool.size())];
		std::vector<uint8_t> bytes = seed;
		const int edits = 1 + int(pick(6));
		for (int e = 0; e < edits; ++e)
			edit(bytes);
		// One mutant in 64 also repeats a slice up to a size of 2^k bytes, k up to 20: rarely, and mostly
		// small, so the brief runs stay brief.
		if (!bytes.empty() && pick(64) == 0)
			grow(bytes, pick(bytes.size()), size_t(1) << (1 + pick(20)));
		if (bytes.size() > seed.size() + k_max_growth)
			bytes.resize(seed.size() + k_max_growth);
		return bytes;
	}

private:
	size_t pick(size_t count) { return count == 0 ? 0 : size_t(m_random() % count); }

	void edit(std::vector<uint8_t>& bytes)
	{
		if (bytes.empty())
		{
			bytes.push_back(uint8_t(m_random()));
			return;
		}
		const size_t at = pick(bytes.size());
		switch (pick(9))
		{
		case 0: bytes[at] = uint8_t(m_random()); break;
		case 1: bytes[at] ^= uint8_t(1u << pick(8)); break;
		case 2:
		case 3: put_edge_value(bytes, at); break; // twice as likely: counts and offsets matter most
		case 4: bytes.resize(at); break;
		case 5: bytes.erase(bytes.begin() + at, bytes.begin() + at + std::min(bytes.size() - at, 1 + pick(16))); break;
		case 6: repeat_slice(bytes, at); break;
		case 7: bytes.insert(bytes.begin() + at, 1 + pick(8), uint8_t(m_random())); break;
		case 8: splice(bytes, at); break;
		}
	}

	void put_edge_value(std::vector<uint8_t>& bytes, size_t at)
	{
		uint32_t value = k_edge_values[pick(sizeof k_edge_values / sizeof k_edge_values[0])];
		if (m_random() % 2)
			value += uint32_t(pick(5)) - 2; // near the edge, not only on it
		const size_t width = size_t(1) << pick(3);
		const bool big_endian = m_random() % 2;
		for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
		{
			const size_t shift = 8 * (big_endian ? width - 1 - i : i);
			bytes[at + i] = uint8_t(value >> shift);
		}
	}

	void repeat_slice(std::vector<uint8_t>& bytes, size_t at)
	{
		const size_t length = std::min(bytes.size() - at, 1 + pick(64));
		const std::vector<uint8_t> slice(bytes.begin() + at, bytes.begin() + at + length);
		bytes.insert(bytes.begin() + pick(bytes.size() + 1), slice.begin(), slice.end());
	}

	//! Repeats the slice at `at` in place until the input has grown by about `growth` bytes.
	void grow(std::vector<uint8_t>& bytes, size_t at, size_t growth)
	{
		const size_t length = std::min(bytes.size() - at, 1 + pick(64));
		const std::vector<uint8_t> slice(bytes.begin() + at, bytes.begin() + at + length);
		std::vector<uint8_t> repeated;
		repeated.reserve(growth + length);
		while (repeated.size() < growth)
			repeated.insert(repeated.end(), slice.begin(), slice.end());
		bytes.insert(bytes.begin() + at, repeated.begin(), repeated.end());
	}

	//! Keeps the front of this input and takes the rest from another one.
	void splice(std::vector<uint8_t>& bytes, size_t at)
	{
		const std::vector<uint8_t>& other = m_pool[pick(m_pool.size())];
		const size_t from = pick(other.size() + 1);
		bytes.resize(at);
		bytes.insert(bytes.end(), other.begin() + from, other.end());
	}

	const std::vector<std::vector<uint8_t>>& m_pool;
	std::mt19937 m_random;
};

bool parse_count(const char* text, unsigned long* value)
{
	char* end = nullptr;
	*value = std::strtoul(text, &end, 10);
	return end != text && *end == 0;
}

void add_inputs_from(const std::filesystem::path& path, std::vector<std::vector<uint8_t>>& pool)
{
	if (!std::filesystem::is_directory(path))
	{
		pool.push_back(read_file(path));
		return;
	}
	std::vector<std::filesystem::path> files;
	for (const auto& entry : std::filesystem::directory_iterator(path))
		if (entry.is_regular_file())
			files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	for (const std::filesystem::path& file : files)
		pool.push_back(read_file(file));
}
} // namespace

int main(int argc, char** argv)
{
	unsigned long runs = 1000;
	unsigned long seed = 2026;
	std::vector<std::vector<uint8_t>> pool;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if ((arg == "--runs" || arg == "--seed") && i + 1 < argc)
		{
			if (!parse_count(argv[++i], arg == "--runs" ? &runs : &seed))
			{
				std::fprintf(stderr, "%s: %s takes a number\n", argv[0], arg.c_str());
				return 2;
			}
		}
		else if (std::filesystem::exists(arg))
			add_inputs_from(arg, pool);
		else
		{
			std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [FILE_OR_FOLDER...]\n", argv[0]);
			return 2;
		}
	}
	keep_the_input_of_a_crash(argv[0]);
	if (LLVMFuzzerInitialize != nullptr)
		LLVMFuzzerInitialize(&argc, &argv);

	for (FuzzSeed& s : fuzzSeeds())
		pool.push_back(std::move(s.bytes));
	if (pool.empty())
	{
		std::fprintf(stderr, "%s: no seeds\n", argv[0]);
		return 1;
	}
	for (const std::vector<uint8_t>& input : pool)
		run_one(input);
	mutator mutate(pool, uint32_t(seed));
	for (unsigned long run = 0; run < runs; ++run)
		run_one(mutate.next());
	std::printf("%s: %zu seeds and %lu mutants (seed %lu) ran clean\n", argv[0], pool.size(), runs, seed);
	return 0;
}
