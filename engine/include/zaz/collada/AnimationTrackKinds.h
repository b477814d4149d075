// The table of the shared value kinds of animation channels (positions, rotations, scales, weights,
// visibility, light and material colours, transparency, texture transforms), by track kind.
#ifndef ZAZ_ANIMATION_TRACK_KINDS_H
#define ZAZ_ANIMATION_TRACK_KINDS_H

#include "collada/CColorEx.h"
#include "collada/CFloatEx.h"
#include "collada/CImageFileListKind.h"
#include "collada/CLightColorEx.h"
#include "collada/CPositionComponentEx.h"
#include "collada/CPositionEx.h"
#include "collada/CQuaternionAngleEx.h"
#include "collada/CQuaternionEx.h"
#include "collada/CTextureTransformEx.h"
#include "collada/CTransparencyEx.h"
#include "collada/CVector3dEx.h"
#include "collada/CVisibilityEx.h"
#include "collada/CWeightEx.h"
#include "collada/EAnimationTrackKind.h"

namespace zaz
{
namespace collada
{
//! The shared kind of a track kind; null for EATK_NONE and values outside the table.
const CAnimationTrackEx* getAnimationTrackEx(E_ANIMATION_TRACK_KIND kind);
//! The shared kind of an animation's first channel, or null.
const CAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);
} // namespace collada
} // namespace zaz

#endif
