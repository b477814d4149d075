// CSoundData: construction.
#include "audio/CSoundData.h"

// Only the type and resource id are stored; the name is ignored.
CSoundData::CSoundData(int type, int resId, const char*) : m_type(type), m_resId(resId) {}
