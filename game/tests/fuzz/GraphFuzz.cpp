// Fuzz target: any bytes as a compiled script graph, loaded as the automaton manager loads a mapped graph,
// then run by two runners for a few steps (one also starting the seed graph, which the script may call).
#include "FuzzAppFolder.h"

#include "data/FileManager.h"
#include "io/BufferStream.h"
#include "io/DataStream.h"
#include "script/Automat.h"
#include "script/AutomatData.h"
#include "script/AutomatManager.h"
#include "script/SkateScriptWrapper.h"

#include "SeedGraph.h"
#include "fixtures/ResourceMapWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
int s_fuzzed = -1;
int s_seed = -1;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	if (!fuzz_app_folder::useFreshFolder())
		return 1;
	// The seed graph is a real file the scripts may start by name; the fuzzed one is read from memory.
	const std::vector<uint8_t> seed = seedGraph().bytes();
	fuzz_app_folder::write("Fuzz.graphml", seed);
	fuzz_app_folder::write("m.graphml", seed);
	fuzz_app_folder::write(FileManager::MAPPING_FILE,
	                       fixtures::ResourceMapWriter::fromFiles({{"Fuzz.graphml", int32_t(seed.size())},
	                                                               {"m.graphml", int32_t(seed.size())}})
	                           .bytes());
	FileManager::Init();
	s_fuzzed = FileManager::GetId("m.graphml");
	s_seed = FileManager::GetId("Fuzz.graphml");
	return s_fuzzed >= 0 && s_seed >= 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Automat::FreeAllAutomats();
	std::vector<uint8_t> bytes(data, data + size);
	BufferStream buffer(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
	DataStream in(buffer, DataStream::LITTLE_END);
	auto graph = std::make_unique<AutomatData>(s_fuzzed);
	if (graph->Load(in, static_cast<int>(bytes.size())))
		Automat::GetMgr()->fileidToAutomatData[s_fuzzed] = std::move(graph);
	{
		SkateScriptWrapper first, second;
		first.LoadAutomat(s_fuzzed, false);
		second.LoadAutomat(s_fuzzed, false);
		second.LoadAutomat(s_seed, false);
		for (int step = 0; step < 4; ++step)
		{
			first.Update(16);
			second.Update(33);
		}
	}
	return 0;
}
