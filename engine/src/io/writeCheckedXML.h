// zaz::io::writeCheckedXML: an XML file written through the file system's XML writer, short writes counted.
#ifndef ZAZ_IO_WRITE_CHECKED_XML_H
#define ZAZ_IO_WRITE_CHECKED_XML_H

#include "IFileSystem.h"
#include "IXMLWriter.h"

#include <functional>

namespace zaz
{
namespace io
{
//! Writes the XML header and then what writeBody writes into file. The XML writer ignores short writes, so
//! it writes through a CCheckedWriteFile: false when no writer could be made or any byte fell short (a full
//! disk), true when the whole file was written.
bool writeCheckedXML(IFileSystem* fileSystem, IWriteFile* file, const std::function<void(IXMLWriter*)>& writeBody);
} // namespace io
} // namespace zaz

#endif
