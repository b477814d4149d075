// zaz::collada::IObject: what every object built from a binary scene file keeps of it.
#ifndef ZAZ_I_COLLADA_OBJECT_H
#define ZAZ_I_COLLADA_OBJECT_H

#include "collada/CColladaDatabase.h"

namespace zaz
{
namespace collada
{
//! No virtual operations: a base that keeps the file cached while the object lives.
class IObject
{
public:
	IObject() = default;
	IObject(const c8* uid, const CColladaDatabase& collada) : UID(uid ? uid : ""), Collada(collada) {}

	//! The id of the stored record the object stands for, or empty; it points into the image.
	const c8* UID = "";
	//! A handle on the file.
	CColladaDatabase Collada;
};
} // namespace collada
} // namespace zaz

#endif
