// XML and attribute-list speeds: reading a 4 MB document node by node with the 8-bit and the wide
// reader (8-bit text parsed as it lies, UTF-32 text used in place) against libxml2's reader on the same
// file in this process, a 16 MB document with the wide reader against libxml2's SAX2 parser, and writing
// then reading back an attribute list of every number-list kind.
#include "CAttributes.h"
#include "CFileSystem.h"
#include "IXMLWriter.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>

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
		const std::string text = levelDocument(4 * 1024 * 1024);
		std::ofstream(path("ascii.xml"), std::ios::binary) << text;
		std::ofstream(path("big.xml"), std::ios::binary) << levelDocument(16 * 1024 * 1024);
		std::string utf32("\xFF\xFE\x00\x00", 4);
		for (char c : text)
			utf32 += std::string(1, c) + std::string(3, '\0');
		std::ofstream(path("utf32.xml"), std::ios::binary) << utf32;
		Ready = true;
	}

	//! Objects with attributes, entities, text and comments, to at least size bytes.
	static std::string levelDocument(size_t size)
	{
		std::string text = "<?xml version=\"1.0\"?>\n<level>\n";
		for (int i = 0; text.size() < size; ++i)
			text += "\t<object name=\"crate" + std::to_string(i) + "\" position=\"" + std::to_string(i) +
			        ".500000, -2.250000, 10.000000\" flags=\"a &amp; b\">kickflip &lt;" + std::to_string(i) +
			        "&gt;</object>\n<!-- object " + std::to_string(i) + " -->\n";
		return text + "</level>\n";
	}

	std::string Folder;
	bool Ready = false;
};

//! The engine's reader made by create, read node by node to the end of the file.
template <class TReader>
bool readAllNodes(io::CFileSystem& fileSystem, TReader* (io::CFileSystem::*create)(const c8*), const std::string& path)
{
	TReader* reader = (fileSystem.*create)(path.c_str());
	if (!reader)
		return false;
	int nodes = 0;
	while (reader->read())
		++nodes;
	benchmark::DoNotOptimize(nodes);
	reader->drop();
	return nodes > 0;
}

//! libxml2's reader on the same file, node by node to the end, as the engine's readers go.
bool readAllNodesWithLibxml2(const std::string& path)
{
	xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
	if (!reader)
		return false;
	int nodes = 0;
	int status = 0;
	while ((status = xmlTextReaderRead(reader)) == 1)
		++nodes;
	benchmark::DoNotOptimize(nodes);
	xmlFreeTextReader(reader);
	return status == 0;
}

template <class TReader>
void compareNodeReading(benchmark::State& state, TReader* (io::CFileSystem::*create)(const c8*), const char* name)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	io::CFileSystem fileSystem;
	const std::string path = documents.path(name);
	compareWithPeer(
		state, [&] { return readAllNodes(fileSystem, create, path); }, [&] { return readAllNodesWithLibxml2(path); });
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

void BM_ReadNodes8BitFromASCII_EngineAgainstLibxml2(benchmark::State& state)
{
	compareNodeReading<io::IXMLReaderUTF8>(state, &io::CFileSystem::createXMLReaderUTF8, "ascii.xml");
}
BENCHMARK(BM_ReadNodes8BitFromASCII_EngineAgainstLibxml2)->Unit(benchmark::kMillisecond);

void BM_ReadNodesWideFromASCII_EngineAgainstLibxml2(benchmark::State& state)
{
	compareNodeReading<io::IXMLReader>(state, &io::CFileSystem::createXMLReader, "ascii.xml");
}
BENCHMARK(BM_ReadNodesWideFromASCII_EngineAgainstLibxml2)->Unit(benchmark::kMillisecond);

//! libxml2's SAX2 parser over the file, every element, text and comment delivered to a handler that counts.
bool parseWithLibxml2Sax2(const std::string& path)
{
	xmlSAXHandler handler{};
	handler.initialized = XML_SAX2_MAGIC;
	handler.startElementNs = [](void* count, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
	                            int, int, const xmlChar**) { ++*static_cast<int*>(count); };
	handler.endElementNs = [](void* count, const xmlChar*, const xmlChar*, const xmlChar*) {
		++*static_cast<int*>(count);
	};
	handler.characters = [](void* count, const xmlChar*, int) { ++*static_cast<int*>(count); };
	handler.comment = [](void* count, const xmlChar*) { ++*static_cast<int*>(count); };
	int nodes = 0;
	const int status = xmlSAXUserParseFile(&handler, &nodes, path.c_str());
	benchmark::DoNotOptimize(nodes);
	return status == 0 && nodes > 0;
}

void BM_ReadNodesWide16MB_EngineAgainstLibxml2Sax2(benchmark::State& state)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	io::CFileSystem fileSystem;
	const std::string path = documents.path("big.xml");
	compareWithPeer(
		state, [&] { return readAllNodes(fileSystem, &io::CFileSystem::createXMLReader, path); },
		[&] { return parseWithLibxml2Sax2(path); });
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadNodesWide16MB_EngineAgainstLibxml2Sax2)->Unit(benchmark::kMillisecond);

//! The same text in UTF-32, which the wide reader uses in place: the engine alone, as the libxml2 of this
//! platform does not read UTF-32 files.
void BM_ReadNodesWideFromUTF32InPlace(benchmark::State& state)
{
	const Documents& documents = Documents::get();
	if (!documents.ready())
		return state.SkipWithError("cannot make the documents");
	io::CFileSystem fileSystem;
	const std::string path = documents.path("utf32.xml");
	for (auto _ : state)
		if (!readAllNodes(fileSystem, &io::CFileSystem::createXMLReader, path))
			return state.SkipWithError("the engine could not read the document");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadNodesWideFromUTF32InPlace)->Unit(benchmark::kMillisecond);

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
