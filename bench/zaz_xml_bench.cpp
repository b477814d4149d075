// XML and attribute-list speeds: reading a 4 MB document node by node with the 8-bit and the wide
// reader (ASCII text converted, UTF-32 text used in place) against xmllint parsing the same file, and
// writing then reading back an attribute list of every number-list kind.
#include "CAttributes.h"
#include "CFileSystem.h"
#include "IXMLWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace zaz;

//! The documents, made once in a scratch folder that goes when the program ends.
class Documents
{
public:
	static const Documents& get()
	{
		static Documents documents;
		return documents;
	}

	std::string path(const std::string& name) const { return Folder + "/" + name; }
	bool ready() const { return Ready; }

	~Documents()
	{
		std::error_code ignored;
		std::filesystem::remove_all(Folder, ignored);
	}

private:
	Documents()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zaz-xml-bench-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
			return;
		Folder = pattern;
		std::string text = "<?xml version=\"1.0\"?>\n<level>\n";
		for (int i = 0; text.size() < 4 * 1024 * 1024; ++i)
			text += "\t<object name=\"crate" + std::to_string(i) + "\" position=\"" + std::to_string(i) +
			        ".500000, -2.250000, 10.000000\" flags=\"a &amp; b\">kickflip &lt;" + std::to_string(i) +
			        "&gt;</object>\n<!-- object " + std::to_string(i) + " -->\n";
		text += "</level>\n";
		std::ofstream(path("ascii.xml"), std::ios::binary) << text;
		std::string utf32("\xFF\xFE\x00\x00", 4);
		for (char c : text)
			utf32 += std::string(1, c) + std::string(3, '\0');
		std::ofstream(path("utf32.xml"), std::ios::binary) << utf32;
		Ready = true;
	}

	std::string Folder;
	bool Ready = false;
};

template <class TReader>
void readAllNodes(benchmark::State& state, TReader* (io::CFileSystem::*create)(const c8*), const char* name)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	io::CFileSystem fileSystem;
	const std::string path = documents.path(name);
	for (auto _ : state)
	{
		TReader* reader = (fileSystem.*create)(path.c_str());
		int nodes = 0;
		while (reader->read())
			++nodes;
		benchmark::DoNotOptimize(nodes);
		reader->drop();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

void BM_ReadNodes8BitFromASCII(benchmark::State& state)
{
	readAllNodes<io::IXMLReaderUTF8>(state, &io::CFileSystem::createXMLReaderUTF8, "ascii.xml");
}
BENCHMARK(BM_ReadNodes8BitFromASCII)->Unit(benchmark::kMillisecond);

void BM_ReadNodesWideFromASCII(benchmark::State& state)
{
	readAllNodes<io::IXMLReader>(state, &io::CFileSystem::createXMLReader, "ascii.xml");
}
BENCHMARK(BM_ReadNodesWideFromASCII)->Unit(benchmark::kMillisecond);

void BM_ReadNodesWideFromUTF32InPlace(benchmark::State& state)
{
	readAllNodes<io::IXMLReader>(state, &io::CFileSystem::createXMLReader, "utf32.xml");
}
BENCHMARK(BM_ReadNodesWideFromUTF32InPlace)->Unit(benchmark::kMillisecond);

//! The reference: libxml2 parsing the same ASCII file, process start included.
void BM_XmllintSameFile(benchmark::State& state)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	const std::string command = "xmllint --noout '" + documents.path("ascii.xml") + "'";
	for (auto _ : state)
		if (std::system(command.c_str()) != 0)
			return state.SkipWithError("xmllint failed");
}
BENCHMARK(BM_XmllintSameFile)->Unit(benchmark::kMillisecond);

//! 1,000 attributes of the number-list kinds written as XML and read back.
void BM_AttributeListWriteThenRead(benchmark::State& state)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	io::CFileSystem fileSystem;
	io::CAttributes* list = new io::CAttributes();
	for (int i = 0; i < 200; ++i)
	{
		const f32 f = static_cast<f32>(i);
		list->addVector3d("position", core::vector3df(f, -f, 0.5f));
		list->addColor("colour", video::SColor(255, static_cast<u32>(i), 0, 128));
		list->addRect("area", core::recti(i, i, 2 * i, 3 * i));
		list->addMatrix("transform", core::matrix4());
		list->addString("name", "skater");
	}
	const std::string path = documents.path("attributes.xml");
	for (auto _ : state)
	{
		io::IXMLWriter* writer = fileSystem.createXMLWriter(path.c_str());
		list->write(writer, true);
		writer->drop();
		io::IXMLReader* reader = fileSystem.createXMLReader(path.c_str());
		io::CAttributes* read = new io::CAttributes();
		read->read(reader);
		benchmark::DoNotOptimize(read->getAttributeCount());
		read->drop();
		reader->drop();
	}
	list->drop();
}
BENCHMARK(BM_AttributeListWriteThenRead)->Unit(benchmark::kMillisecond);
} // namespace
