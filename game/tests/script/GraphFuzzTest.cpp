// A long seeded run of mutated graphs: every one is loaded and stepped; none may crash, hang or read outside its data.
#include "ScriptTestSupport.h"
#include "SeedGraph.h"

#include "io/BufferStream.h"
#include "io/DataStream.h"
#include "script/AutomatData.h"
#include "script/AutomatManager.h"
#include "script/SkateScriptWrapper.h"

#include <random>

namespace
{
//! Changes a few bytes, cuts the end or repeats a slice: the mutations that find reader faults.
std::vector<uint8_t> mutate(const std::vector<uint8_t>& seed, std::mt19937& rng)
{
	std::vector<uint8_t> bytes = seed;
	const int edits = 1 + static_cast<int>(rng() % 4);
	for (int e = 0; e < edits && !bytes.empty(); ++e)
	{
		const size_t at = rng() % bytes.size();
		switch (rng() % 6)
		{
		case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
		case 1: bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
		case 2: bytes.resize(at); break;
		case 3: bytes[at] = static_cast<uint8_t>(at % 2 ? 0xff : 0x00); break;
		case 4:
		{
			// A small integer (a count, index or code) in place of the four bytes at `at`.
			const int32_t values[] = {-1, 0, 1, 2, 5, 30, 31, 255, 256, 0x7fffffff};
			const int32_t v = values[rng() % std::size(values)];
			for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
				bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
			break;
		}
		default:
		{
			const size_t length = std::min<size_t>(bytes.size() - at, 1 + rng() % 16);
			std::vector<uint8_t> slice(bytes.begin() + at, bytes.begin() + at + length);
			bytes.insert(bytes.begin() + rng() % bytes.size(), slice.begin(), slice.end());
			break;
		}
		}
	}
	return bytes;
}

class GraphFuzz : public ScriptData
{
};
} // namespace

TEST_F(GraphFuzz, MutatedGraphsLoadOrAreRefusedAndStepSafely)
{
	constexpr int ROUNDS = 6000;
	constexpr int GRAPHS = 8;
	const std::vector<uint8_t> seed = seedGraph().bytes();
	addFile("Fuzz.graphml", seed);
	for (int g = 0; g < GRAPHS; ++g)
		addFile("m" + std::to_string(g) + ".graphml", seed);
	map();
	std::mt19937 rng(20261212);
	int loaded = 0;
	for (int round = 0; round < ROUNDS; ++round)
	{
		// Each round reads fresh mutations from memory into the cache under the mapped ids, as
		// the manager would from the files, so the runners below step them.
		Automat::FreeAllAutomats();
		AutomatManager* mgr = Automat::GetMgr();
		for (int g = 0; g < GRAPHS; ++g)
		{
			const int graph = id(("m" + std::to_string(g) + ".graphml").c_str());
			std::vector<uint8_t> bytes = mutate(seed, rng);
			BufferStream buffer(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
			DataStream in(buffer, DataStream::LITTLE_END);
			auto data = std::make_unique<AutomatData>(graph);
			if (data->Load(in, static_cast<int>(bytes.size())))
			{
				mgr->fileidToAutomatData[graph] = std::move(data);
				++loaded;
			}
		}
		SkateScriptWrapper first, second;
		for (int g = 0; g < GRAPHS; ++g)
			(g % 2 ? first : second).LoadAutomat(id(("m" + std::to_string(g) + ".graphml").c_str()), false);
		for (int step = 0; step < 4; ++step)
		{
			first.Update(16);
			second.Update(33);
		}
	}
	EXPECT_GT(loaded, 0);
	EXPECT_LT(loaded, ROUNDS * GRAPHS);
}
