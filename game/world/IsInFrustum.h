// IsInFrustum: whether points or a box lie inside a set of planes facing outwards (view frustums, zones).
#ifndef GAME_WORLD_IS_IN_FRUSTUM_H
#define GAME_WORLD_IS_IN_FRUSTUM_H

#include "aabbox3d.h"
#include "plane3d.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
struct SViewFrustum;
} // namespace scene
} // namespace zaz

//! Outside only when every point lies in front of one same plane; with no planes inside, with no points
//! (and some plane) outside.
bool IsInFrustum(const zaz::core::vector3df* points, int count, const zaz::core::plane3df* planes, int planeCount);
//! The box's eight corners as above: a box crossing a plane counts as inside.
bool IsInFrustum(const zaz::core::aabbox3df& box, const zaz::core::plane3df* planes, int planeCount);
bool IsInFrustum(const zaz::core::aabbox3df& box, const zaz::scene::SViewFrustum& frustum);

#endif
