// The frame both XML mesh writers put around a document: a checked file under the XML writer, the header,
// then the body, and a final flush that tells whether every byte reached the file.
#ifndef ZAZ_XML_MESH_DOCUMENT_H
#define ZAZ_XML_MESH_DOCUMENT_H

#include "../../io/CCheckedWriteFile.h"
#include "IFileSystem.h"
#include "IXMLWriter.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
//! Sets writer for the length of body() (which returns whether it wrote all it was given) and returns
//! whether the document is whole on disk; writer is null again afterwards.
template <class Body>
bool writeXMLMeshDocument(io::IFileSystem* fileSystem, io::IWriteFile* file, io::IXMLWriter*& writer, Body body)
{
	io::CCheckedWriteFile* checked = new io::CCheckedWriteFile(file);
	writer = fileSystem ? fileSystem->createXMLWriter(checked) : nullptr;
	if (!writer)
	{
		checked->drop();
		os::Printer::log("Could not write file", file->getFileName(), ELL_INFORMATION);
		return false;
	}
	os::Printer::log("Writing mesh", file->getFileName(), ELL_INFORMATION);
	writer->writeXMLHeader();
	const bool whole = body();
	writer->drop();
	writer = nullptr;

	// Intended: failure told as success: a write the file refused (a full disk) is reported as a failure, not as a written mesh.
	const bool complete = checked->flush();
	checked->drop();
	if (!complete)
		os::Printer::log("Could not write file", file->getFileName(), ELL_ERROR);
	return complete && whole;
}
} // namespace scene
} // namespace zaz

#endif
