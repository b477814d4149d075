// zaz::collada::animation_track::CWeightEx: the morph-weight kind: the float kind.
#ifndef ZAZ_C_WEIGHT_EX_H
#define ZAZ_C_WEIGHT_EX_H

#include "collada/CFloatEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! A morph target's weight: the float kind.
class CWeightEx : public CFloatEx
{
public:
	static const CWeightEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
