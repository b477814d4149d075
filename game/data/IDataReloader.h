// IDataReloader: a data holder that rereads its table from a stream when its file is rebuilt.
#ifndef GAME_DATA_I_DATA_RELOADER_H
#define GAME_DATA_I_DATA_RELOADER_H

#include "io/IStreamBase.h"

class IDataReloader
{
public:
	virtual ~IDataReloader() = default;
	//! Rereads the holder's table from `stream`; `dataName` is the generated file's name.
	virtual void reloadData(IStreamBase* stream, const char* dataName) = 0;
};

#endif
