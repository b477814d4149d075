// PyDataArrays: the registry of reader functions that fill game structures from generated data files.
#include "data/PyDataArrays.h"

void PyDataArrays::addReaderForFile(const char* name, Reader reader)
{
	m_mappings[name].push_back(reader);
}

void PyDataArrays::reloadData(IStreamBase* stream, const char* name)
{
	const auto it = m_mappings.find(name);
	if (it == m_mappings.end())
		return;
	for (Reader reader : it->second)
		reader(stream);
}
