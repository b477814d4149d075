// zaz::io::skipXMLElement: reading past an XML element whatever it holds.
#ifndef ZAZ_IO_SKIP_XML_ELEMENT_H
#define ZAZ_IO_SKIP_XML_ELEMENT_H

#include "IZazXMLReader.h"

namespace zaz
{
namespace io
{
//! Reads past the end of the element the reader stands on, without recursion however deep it nests.
inline void skipXMLElement(IXMLReader* reader)
{
	u32 open = 1;
	while (open > 0 && reader->read())
	{
		if (reader->getNodeType() == EXN_ELEMENT)
			++open;
		else if (reader->getNodeType() == EXN_ELEMENT_END)
			--open;
	}
}
} // namespace io
} // namespace zaz

#endif
