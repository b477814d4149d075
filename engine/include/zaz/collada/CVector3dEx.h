// zaz::collada::animation_track::CVector3dEx: the vector kind (scales, emitter directions).
#ifndef ZAZ_C_VECTOR3D_EX_H
#define ZAZ_C_VECTOR3D_EX_H

#include "collada/CPositionEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! The vector kind: a position in every operation (scales, emitter directions).
class CVector3dEx : public CPositionEx
{
public:
	static const CVector3dEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
