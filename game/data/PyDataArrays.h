// PyDataArrays: the registry of reader functions that fill game structures from generated data files.
#ifndef GAME_DATA_PY_DATA_ARRAYS_H
#define GAME_DATA_PY_DATA_ARRAYS_H

#include "data/IDataReloader.h"

#include <map>
#include <string>
#include <vector>

class PyDataArrays : public IDataReloader
{
public:
	typedef void (*Reader)(IStreamBase* stream);

	//! Appends `reader` to the readers of the data file `name`.
	void addReaderForFile(const char* name, Reader reader);
	//! Calls the readers of `name` in registration order on the same stream, without rewinding.
	void reloadData(IStreamBase* stream, const char* name) override;
	void _trace(const char*) const {}

private:
	std::map<std::string, std::vector<Reader>> m_mappings;
};

#endif
