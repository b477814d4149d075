// The stream loader's byte source over an engine read file.
#include "collada/CResFileReader.h"

#include "IReadFile.h"

namespace zaz
{
namespace collada
{
s32 CResFileReader::read(void* buffer, u32 length) { return m_pFile->read(buffer, length); }

bool CResFileReader::seek(long position, bool relative) { return m_pFile->seek(position, relative); }

long CResFileReader::getSize() { return m_pFile->getSize(); }
} // namespace collada
} // namespace zaz
