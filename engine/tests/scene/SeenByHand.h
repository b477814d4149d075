// Test helper: where a point lands in the portrait picture, worked out by hand from the default camera.
#ifndef ZAZ_TESTS_SEEN_BY_HAND_H
#define ZAZ_TESTS_SEEN_BY_HAND_H

#include "zazTypes.h"

#include <cmath>

namespace zaz
{
namespace test
{
//! Where a point lands in a picture of width x height pixels (top-left origin), worked out by hand from the
//! camera's default 72 degree vertical field of view, not from its matrices: right, up and ahead are the
//! point's distances along the viewer's right, up and view direction.
struct SSeen
{
	int x, y;
};

inline SSeen seenAt(f32 right, f32 up, f32 ahead, f32 width = 320, f32 height = 480)
{
	const f32 tanHalfHeight = std::tan(36.f * 3.14159265f / 180.f);
	const f32 tanHalfWidth = tanHalfHeight * width / height;
	return {int(std::lround(width / 2 * (1 + right / ahead / tanHalfWidth))),
	        int(std::lround(height / 2 * (1 - up / ahead / tanHalfHeight)))};
}
} // namespace test
} // namespace zaz

#endif
