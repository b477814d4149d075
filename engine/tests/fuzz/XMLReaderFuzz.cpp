// Fuzz target: any bytes through both XML readers and the attribute list's XML reading.
#include "CAttributes.h"
#include "IReadFile.h"
#include "IZazXMLReader.h"

#include <cstddef>
#include <cstdint>

namespace
{
template <class TReader>
void readAll(TReader* reader)
{
	// Each read consumes at least one character or ends, so the node count is bounded by the input.
	while (reader->read())
	{
		reader->getNodeName();
		reader->getAttributeValueAsFloat(0);
	}
	reader->drop();
}

zaz::io::IReadFile* fileOver(const uint8_t* data, size_t size)
{
	return zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.xml", false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	zaz::io::IReadFile* file = fileOver(data, size);
	readAll(zaz::io::createIXMLReaderUTF8(file));
	file->seek(0);
	readAll(zaz::io::createIXMLReader(file));
	file->seek(0);
	zaz::io::IXMLReader* reader = zaz::io::createIXMLReader(file);
	zaz::io::CAttributes* attributes = new zaz::io::CAttributes();
	attributes->read(reader);
	attributes->drop();
	reader->drop();
	file->drop();
	return 0;
}
