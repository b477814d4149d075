// A 4 x 4 matrix in 16.16 fixed point, column-major as the fixed-point OpenGL ES matrix calls take it.
#ifndef KESTRA_GLT_MATRIX_H
#define KESTRA_GLT_MATRIX_H

#include "GLTtypes.h"

namespace kestra
{

//! Element index = column * 4 + row; the translation sits in 12, 13, 14. Angles are angle indices (4096
//! per turn) unless stated.
struct GLTmatrix
{
	int m[16];

	// Whole rotations about one axis.
	void SetRotateX(int a);
	void SetRotateY(int a);
	void SetRotateZ(int a);
	//! Rotation by an angle in 16.16 degrees about the axis (x, y, z), normalised when its length is not 0
	//! or 1.0 (the glRotate matrix).
	void SetRotate(int angle, int x, int y, int z);
	//! Rx(ax) x Ry(ay) x Rz(az).
	void SetRotate(int ax, int ay, int az);

	//! this = this x R(a): the new rotation applies first to vectors; the translation column stays.
	void RotateX(int a);
	void RotateY(int a);
	void RotateZ(int a);

	//! Perspective and parallel projections; a pair of equal bounds leaves the two elements that would
	//! divide by its difference at 0.
	void SetFrustrum(int left, int right, int bottom, int top, int near, int far);
	void SetOrtho(int left, int right, int bottom, int top, int near, int far);

	//! The packed 3 x 3 rotation of q (elements 0 to 8), 0 in 9 to 11, the position in 12 to 14; 15 stays.
	void SetFromQuaternionAndPosition(const GLTvec4D& q, GLTvec3D& position);

	//! The identity.
	static GLTmatrix Identity();
	//! a x b in 16.16, each product shifted before the sum.
	static GLTmatrix Multiply(const GLTmatrix& a, const GLTmatrix& b);
	//! This matrix times the point (x, y, z, 1): rotation and translation.
	GLTvec3D TransformPoint(const GLTvec3D& p) const;
	//! This matrix's upper 3 x 3 times the vector: rotation only.
	GLTvec3D RotateVector(const GLTvec3D& v) const;

private:
	void SetIdentity();
	//! col i' = c col i + s col j, col j' = -s col i + c col j, rows 0 to 3.
	void RotateColumns(int i, int j, int c, int s);
};

} // namespace kestra

#endif
