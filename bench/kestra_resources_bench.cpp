// Speed of the online UI's resource lookups: one hash and a binary search per name, one read per record.
#include "CFMath.h"
#include "CKestraMemoryStream.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"

#include "fixtures/KestraPakWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The pack holds this many records and the benchmarks wrap their index at the same count, so each
// lookup asks for a name that exists.
const int kRecords = 1000;

std::string RecordName(int i)
{
	return "sprites/picture_" + std::to_string(i) + ".gtx";
}

//! A pack of kRecords records of 2 KiB in the temporary folder, opened for the length of one benchmark.
struct OpenPack
{
	explicit OpenPack(fixtures::KestraPakWriter::Method method)
	{
		fixtures::KestraPakWriter writer(method);
		// Each record is one letter repeated, chosen by i % 26, so records 0 and 26 both hold 'a';
		// such data compresses extremely well, which the Zlib run's figures reflect.
		for (int i = 0; i < kRecords; ++i)
			writer.add(RecordName(i), std::string(2048, static_cast<char>('a' + i % 26)));
		// The method is part of the file name, so stored and compressed packs do not overwrite
		// each other.
		path = std::string(P_tmpdir) + "/bench_kestra_" + std::to_string(method) + ".pak";
		writer.saveTo(path);
		pack.Open(path.c_str());
		manager.AddResFile(&pack);
		kestra::HostServices().resourceManager = &manager;
	}
	// Undoes the constructor in reverse: the global pointer is cleared before the manager it
	// points to is destroyed, and the file is closed before it is deleted.
	~OpenPack()
	{
		kestra::HostServices().resourceManager = nullptr;
		manager.RemoveResFile(&pack);
		pack.Close();
		std::remove(path.c_str());
	}

	std::string path;
	kestra::CKestraResFile pack;
	kestra::CKestraResourceManager manager;
};

void BM_PackLookup(benchmark::State& state)
{
	OpenPack open(fixtures::KestraPakWriter::Stored);
	std::vector<std::string> names;
	for (int i = 0; i < kRecords; ++i)
		names.push_back(RecordName(i));
	size_t next = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(open.pack.FindRecord(names[next].c_str()));
		next = (next + 1) % names.size();
	}
}
BENCHMARK(BM_PackLookup);

void BM_NamedStream(benchmark::State& state)
{
	OpenPack open(static_cast<fixtures::KestraPakWriter::Method>(state.range(0)));
	int next = 0;
	for (auto _ : state)
	{
		// Building the name string is timed along with the stream's construction and destruction.
		kestra::CKestraMemoryStream stream(RecordName(next).c_str());
		benchmark::DoNotOptimize(stream.GetLength());
		next = (next + 1) % kRecords;
	}
	state.SetBytesProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_NamedStream)->Arg(fixtures::KestraPakWriter::Stored)->Arg(fixtures::KestraPakWriter::Zlib);

void BM_FastDiv(benchmark::State& state)
{
	kestra::CFMath math;
	int a = 123456789, b = 1;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(math.FastDiv(a, b));
		// The divisor runs from 1 to kMaxFastDivisor and then back to 1, so it is never zero.
		b = b % kestra::CFMath::kMaxFastDivisor + 1;
		a ^= b;
	}
}
BENCHMARK(BM_FastDiv);

} // namespace
