// Writing an XML file whose short writes are counted, so that a full disk is a failure.
#include "writeCheckedXML.h"

#include "CCheckedWriteFile.h"

namespace zaz
{
namespace io
{
bool writeCheckedXML(IFileSystem* fileSystem, IWriteFile* file, const std::function<void(IXMLWriter*)>& writeBody)
{
	if (!fileSystem || !file)
		return false;
	CCheckedWriteFile* checked = new CCheckedWriteFile(file);
	IXMLWriter* writer = fileSystem->createXMLWriter(checked);
	if (!writer)
	{
		checked->drop();
		return false;
	}
	writer->writeXMLHeader();
	writeBody(writer);
	writer->drop();
	const bool complete = checked->allWritten();
	checked->drop();
	return complete;
}
} // namespace io
} // namespace zaz
