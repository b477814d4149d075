// A 16.16 fixed-point quaternion with its rotation matrix and a fast normalised blend.
#ifndef KESTRA_GLT_QUAT_H
#define KESTRA_GLT_QUAT_H

#include "GLTmatrix.h"
#include "GLTtypes.h"

namespace kestra
{

struct GLTquat
{
	int x, y, z, w;

	//! Elements 0 to 8 of m become the packed 3 x 3 rotation, 9 to 11 become 0, 12 to 15 stay.
	void Quat2Mat(GLTmatrix& m) const;

	//! this = the normalised blend of a and b at t (16.16, 0 to 1.0), taking the shorter way round; t = 0
	//! and t = 1.0 give an input unchanged. 1.15 inputs give a 16.16 result.
	void SetInterpolFast(const GLTquat& a, const GLTquat& b, int t);
	void SetInterpolFast(const GLTquat16& a, const GLTquat16& b, int t);

private:
	void Normalise();
};

} // namespace kestra

#endif
