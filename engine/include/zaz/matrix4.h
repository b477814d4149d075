// 4x4 transformation matrix of the engine's math types: row vectors, translation in elements 12 to 14.
#ifndef ZAZ_MATRIX_4_H
#define ZAZ_MATRIX_4_H

#include "aabbox3d.h"
#include "plane3d.h"
#include "vector3d.h"

#include <cstring>

namespace zaz
{
namespace core
{
//! Element (row r, column c) is M[4r + c]. A point p transforms as the row vector p * M, so
//! A * B applies B first, then A: a child's relative matrix goes on the right of its parent's.
//! definitelyIdentityMatrix is true only when the matrix is known to be the identity (false says
//! nothing); multiplications and inversion take short cuts on it.
template <class T>
class CMatrix4
{
public:
	enum eConstructor
	{
		EM4CONST_NOTHING = 0,
		EM4CONST_COPY = 1,
		EM4CONST_IDENTITY = 2,
		EM4CONST_TRANSPOSED = 3,
		EM4CONST_INVERSE = 4,
		EM4CONST_INVERSE_TRANSPOSED = 5
	};

	//! NOTHING and COPY leave the elements unset; every other mode gives the identity.
	CMatrix4(eConstructor constructor = EM4CONST_IDENTITY);
	//! Also the copy constructor. INVERSE of a singular source gives all zeros.
	CMatrix4(const CMatrix4& other, eConstructor constructor = EM4CONST_COPY);

	CMatrix4& operator=(const CMatrix4& other);

	//! Element access; the writable forms clear the identity flag.
	T& operator()(const s32 row, const s32 col)
	{
		definitelyIdentityMatrix = false;
		return M[row * 4 + col];
	}
	const T& operator()(const s32 row, const s32 col) const { return M[row * 4 + col]; }
	T& operator[](u32 index)
	{
		definitelyIdentityMatrix = false;
		return M[index];
	}
	const T& operator[](u32 index) const { return M[index]; }

	const T* pointer() const { return M; }
	T* pointer()
	{
		definitelyIdentityMatrix = false;
		return M;
	}

	bool operator==(const CMatrix4& other) const;
	bool operator!=(const CMatrix4& other) const { return !(*this == other); }

	//! this * other: other's transformation first, then this one's.
	CMatrix4 operator*(const CMatrix4& other) const;
	CMatrix4& operator*=(const CMatrix4& other);
	CMatrix4 operator*(const T& scalar) const;
	CMatrix4 operator+(const CMatrix4& other) const;
	CMatrix4 operator-(const CMatrix4& other) const;

	CMatrix4& makeIdentity();
	//! Compares the elements with the identity exactly.
	bool isIdentity() const;

	CMatrix4& setTranslation(const vector3d<T>& translation);
	vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }
	CMatrix4& setInverseTranslation(const vector3d<T>& translation);

	//! Rotation about X first, then Y, then Z; the translation and the fourth column stay.
	CMatrix4& setRotationRadians(const vector3d<T>& rotation);
	CMatrix4& setRotationDegrees(const vector3d<T>& rotation);
	//! The rotation that setRotationRadians undoes: the transposed rotation part.
	CMatrix4& setInverseRotationRadians(const vector3d<T>& rotation);
	CMatrix4& setInverseRotationDegrees(const vector3d<T>& rotation);
	//! Angles in degrees that setRotationDegrees turns back into this rotation (scale taken out).
	vector3d<T> getRotationDegrees() const;

	CMatrix4& setScale(const vector3d<T>& scale);
	CMatrix4& setScale(const T scale) { return setScale(vector3d<T>(scale, scale, scale)); }
	//! Lengths of the three axis rows.
	vector3d<T> getScale() const;
	//! Scales the three axis rows; the translation stays.
	CMatrix4& postScale(const vector3d<T>& scale);

	//! Points: rotation, scale and translation.
	void transformVect(vector3d<T>& vect) const;
	void transformVect(vector3d<T>& out, const vector3d<T>& in) const;
	//! Directions: rotation and scale, no translation.
	void rotateVect(vector3d<T>& vect) const;
	//! By the transposed rotation part: the inverse rotation of a pure rotation matrix.
	void inverseRotateVect(vector3d<T>& vect) const;
	void translateVect(vector3d<T>& vect) const;
	void inverseTranslateVect(vector3d<T>& vect) const;
	//! A plane through the transformation (points and normal moved alike).
	void transformPlane(plane3d<T>& plane) const;
	//! The axis-aligned box around the eight transformed corners.
	void transformBoxEx(aabbox3d<T>& box) const;
	//! A row vector of four through the whole matrix.
	void multiplyWith1x4Matrix(T* matrix) const;

	//! False, leaving out untouched, when the determinant is within 1e-6 of zero.
	bool getInverse(CMatrix4& out) const;
	//! Inverts in place; false (unchanged) when singular.
	bool makeInverse();
	CMatrix4 getTransposed() const;
	void getTransposed(CMatrix4& out) const;

	//! Element-wise blend: this at time 0, b at time 1.
	CMatrix4 interpolate(const CMatrix4& b, f32 time) const;

	void setDefinitelyIdentityMatrix(bool isDefinitelyIdentityMatrix) { definitelyIdentityMatrix = isDefinitelyIdentityMatrix; }
	bool getDefinitelyIdentityMatrix() const { return definitelyIdentityMatrix; }

	T M[16];
	bool definitelyIdentityMatrix;

private:
	//! this = a * b without short cuts; this must be neither a nor b.
	void setProduct(const CMatrix4& a, const CMatrix4& b);
	void setAllZero();
};

template <class T>
inline CMatrix4<T>::CMatrix4(eConstructor constructor) : definitelyIdentityMatrix(false)
{
	if (constructor != EM4CONST_NOTHING && constructor != EM4CONST_COPY)
		makeIdentity();
}

template <class T>
inline CMatrix4<T>::CMatrix4(const CMatrix4& other, eConstructor constructor) : definitelyIdentityMatrix(false)
{
	switch (constructor)
	{
	case EM4CONST_COPY:
		*this = other;
		break;
	case EM4CONST_IDENTITY:
		makeIdentity();
		break;
	case EM4CONST_TRANSPOSED:
		other.getTransposed(*this);
		break;
	case EM4CONST_INVERSE:
		if (!other.getInverse(*this))
			setAllZero();
		break;
	case EM4CONST_INVERSE_TRANSPOSED:
		if (!other.getInverse(*this))
			setAllZero();
		else
			*this = getTransposed();
		break;
	default:
		break;
	}
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::operator=(const CMatrix4& other)
{
	if (this != &other)
	{
		std::memcpy(M, other.M, sizeof(M));
		definitelyIdentityMatrix = other.definitelyIdentityMatrix;
	}
	return *this;
}

template <class T>
inline bool CMatrix4<T>::operator==(const CMatrix4& other) const
{
	if (definitelyIdentityMatrix && other.definitelyIdentityMatrix)
		return true;
	for (s32 i = 0; i < 16; ++i)
		if (M[i] != other.M[i])
			return false;
	return true;
}

template <class T>
inline void CMatrix4<T>::setProduct(const CMatrix4& a, const CMatrix4& b)
{
	// (a * b)[4r + c] = sum over k of b[4r + k] * a[4k + c]: b's rows through a.
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
			M[4 * r + c] = b.M[4 * r + 0] * a.M[c] + b.M[4 * r + 1] * a.M[4 + c] + b.M[4 * r + 2] * a.M[8 + c] +
			               b.M[4 * r + 3] * a.M[12 + c];
	definitelyIdentityMatrix = false;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::operator*(const CMatrix4& other) const
{
	if (definitelyIdentityMatrix)
		return other;
	if (other.definitelyIdentityMatrix)
		return *this;
	CMatrix4 result(EM4CONST_NOTHING);
	result.setProduct(*this, other);
	return result;
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::operator*=(const CMatrix4& other)
{
	if (other.definitelyIdentityMatrix)
		return *this;
	if (definitelyIdentityMatrix)
		return (*this = other);
	const CMatrix4 copy(*this);
	setProduct(copy, other);
	return *this;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::operator*(const T& scalar) const
{
	CMatrix4 result(EM4CONST_NOTHING);
	for (s32 i = 0; i < 16; ++i)
		result.M[i] = M[i] * scalar;
	return result;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::operator+(const CMatrix4& other) const
{
	CMatrix4 result(EM4CONST_NOTHING);
	for (s32 i = 0; i < 16; ++i)
		result.M[i] = M[i] + other.M[i];
	return result;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::operator-(const CMatrix4& other) const
{
	CMatrix4 result(EM4CONST_NOTHING);
	for (s32 i = 0; i < 16; ++i)
		result.M[i] = M[i] - other.M[i];
	return result;
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::makeIdentity()
{
	setAllZero();
	M[0] = M[5] = M[10] = M[15] = static_cast<T>(1);
	definitelyIdentityMatrix = true;
	return *this;
}

template <class T>
inline void CMatrix4<T>::setAllZero()
{
	for (s32 i = 0; i < 16; ++i)
		M[i] = static_cast<T>(0);
	definitelyIdentityMatrix = false;
}

template <class T>
inline bool CMatrix4<T>::isIdentity() const
{
	if (definitelyIdentityMatrix)
		return true;
	for (s32 i = 0; i < 16; ++i)
		if (M[i] != ((i % 5 == 0) ? static_cast<T>(1) : static_cast<T>(0)))
			return false;
	return true;
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setTranslation(const vector3d<T>& translation)
{
	M[12] = translation.X;
	M[13] = translation.Y;
	M[14] = translation.Z;
	definitelyIdentityMatrix = false;
	return *this;
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setInverseTranslation(const vector3d<T>& translation)
{
	return setTranslation(-translation);
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setRotationDegrees(const vector3d<T>& rotation)
{
	return setRotationRadians(rotation * DEGTORAD);
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setInverseRotationDegrees(const vector3d<T>& rotation)
{
	return setInverseRotationRadians(rotation * DEGTORAD);
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setRotationRadians(const vector3d<T>& rotation)
{
	const f64 cr = std::cos(rotation.X), sr = std::sin(rotation.X);
	const f64 cp = std::cos(rotation.Y), sp = std::sin(rotation.Y);
	const f64 cy = std::cos(rotation.Z), sy = std::sin(rotation.Z);
	M[0] = static_cast<T>(cp * cy);
	M[1] = static_cast<T>(cp * sy);
	M[2] = static_cast<T>(-sp);
	M[4] = static_cast<T>(sr * sp * cy - cr * sy);
	M[5] = static_cast<T>(sr * sp * sy + cr * cy);
	M[6] = static_cast<T>(sr * cp);
	M[8] = static_cast<T>(cr * sp * cy + sr * sy);
	M[9] = static_cast<T>(cr * sp * sy - sr * cy);
	M[10] = static_cast<T>(cr * cp);
	definitelyIdentityMatrix = false;
	return *this;
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setInverseRotationRadians(const vector3d<T>& rotation)
{
	CMatrix4 rotationMatrix;
	rotationMatrix.setRotationRadians(rotation);
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			M[4 * r + c] = rotationMatrix.M[4 * c + r];
	definitelyIdentityMatrix = false;
	return *this;
}

template <class T>
inline vector3d<T> CMatrix4<T>::getRotationDegrees() const
{
	const vector3d<T> scale = getScale();
	if (scale.X == 0 || scale.Y == 0 || scale.Z == 0)
		return vector3d<T>(0, 0, 0);
	const f64 m0 = M[0] / scale.X, m1 = M[1] / scale.X, m2 = M[2] / scale.X;
	const f64 m4 = M[4] / scale.Y, m5 = M[5] / scale.Y, m6 = M[6] / scale.Y;
	const f64 m10 = M[10] / scale.Z;
	const f64 y = -std::asin(clamp(m2, -1.0, 1.0));
	const f64 c = std::cos(y);
	f64 x, z;
	if (std::fabs(c) > ROUNDING_ERROR_f64)
	{
		x = std::atan2(m6 / c, m10 / c);
		z = std::atan2(m1 / c, m0 / c);
	}
	else
	{
		// Gimbal lock: only the sum of X and Z is known; put it all into Z.
		x = 0.0;
		z = std::atan2(-m4, m5);
	}
	return vector3d<T>(static_cast<T>(x * RADTODEG64), static_cast<T>(y * RADTODEG64), static_cast<T>(z * RADTODEG64));
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::setScale(const vector3d<T>& scale)
{
	M[0] = scale.X;
	M[5] = scale.Y;
	M[10] = scale.Z;
	definitelyIdentityMatrix = false;
	return *this;
}

template <class T>
inline vector3d<T> CMatrix4<T>::getScale() const
{
	if (definitelyIdentityMatrix)
		return vector3d<T>(1, 1, 1);
	return vector3d<T>(core::squareroot(M[0] * M[0] + M[1] * M[1] + M[2] * M[2]),
	                   core::squareroot(M[4] * M[4] + M[5] * M[5] + M[6] * M[6]),
	                   core::squareroot(M[8] * M[8] + M[9] * M[9] + M[10] * M[10]));
}

template <class T>
inline CMatrix4<T>& CMatrix4<T>::postScale(const vector3d<T>& scale)
{
	if (definitelyIdentityMatrix)
	{
		M[0] = scale.X;
		M[5] = scale.Y;
		M[10] = scale.Z;
	}
	else
	{
		M[0] *= scale.X;
		M[1] *= scale.X;
		M[2] *= scale.X;
		M[4] *= scale.Y;
		M[5] *= scale.Y;
		M[6] *= scale.Y;
		M[8] *= scale.Z;
		M[9] *= scale.Z;
		M[10] *= scale.Z;
	}
	definitelyIdentityMatrix = false;
	return *this;
}

template <class T>
inline void CMatrix4<T>::transformVect(vector3d<T>& vect) const
{
	const vector3d<T> in(vect);
	transformVect(vect, in);
}

template <class T>
inline void CMatrix4<T>::transformVect(vector3d<T>& out, const vector3d<T>& in) const
{
	out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
	out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
	out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
}

template <class T>
inline void CMatrix4<T>::rotateVect(vector3d<T>& vect) const
{
	const vector3d<T> in(vect);
	vect.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
	vect.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
	vect.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
}

template <class T>
inline void CMatrix4<T>::inverseRotateVect(vector3d<T>& vect) const
{
	const vector3d<T> in(vect);
	vect.X = in.X * M[0] + in.Y * M[1] + in.Z * M[2];
	vect.Y = in.X * M[4] + in.Y * M[5] + in.Z * M[6];
	vect.Z = in.X * M[8] + in.Y * M[9] + in.Z * M[10];
}

template <class T>
inline void CMatrix4<T>::translateVect(vector3d<T>& vect) const
{
	vect.X += M[12];
	vect.Y += M[13];
	vect.Z += M[14];
}

template <class T>
inline void CMatrix4<T>::inverseTranslateVect(vector3d<T>& vect) const
{
	vect.X -= M[12];
	vect.Y -= M[13];
	vect.Z -= M[14];
}

template <class T>
inline void CMatrix4<T>::transformPlane(plane3d<T>& plane) const
{
	// A member point moves like any point; the normal moves by the inverse transpose, which keeps
	// it perpendicular under non-uniform scale (inverseRotateVect of the inverse applies it).
	vector3d<T> member;
	transformVect(member, plane.getMemberPoint());
	const CMatrix4 inverse(*this, EM4CONST_INVERSE);
	vector3d<T> normal(plane.Normal);
	inverse.inverseRotateVect(normal);
	plane.setPlane(member, normal);
}

template <class T>
inline void CMatrix4<T>::transformBoxEx(aabbox3d<T>& box) const
{
	vector3d<T> corners[8];
	box.getEdges(corners);
	transformVect(corners[0]);
	box.reset(corners[0]);
	for (s32 i = 1; i < 8; ++i)
	{
		transformVect(corners[i]);
		box.addInternalPoint(corners[i]);
	}
}

template <class T>
inline void CMatrix4<T>::multiplyWith1x4Matrix(T* matrix) const
{
	const T in[4] = {matrix[0], matrix[1], matrix[2], matrix[3]};
	for (s32 c = 0; c < 4; ++c)
		matrix[c] = in[0] * M[c] + in[1] * M[4 + c] + in[2] * M[8 + c] + in[3] * M[12 + c];
}

template <class T>
inline bool CMatrix4<T>::getInverse(CMatrix4& out) const
{
	if (definitelyIdentityMatrix)
	{
		out = *this;
		return true;
	}
	// Laplace expansion over the 2x2 minors of the upper two and the lower two rows, in double.
	const f64 a00 = M[0], a01 = M[1], a02 = M[2], a03 = M[3];
	const f64 a10 = M[4], a11 = M[5], a12 = M[6], a13 = M[7];
	const f64 a20 = M[8], a21 = M[9], a22 = M[10], a23 = M[11];
	const f64 a30 = M[12], a31 = M[13], a32 = M[14], a33 = M[15];

	const f64 s0 = a00 * a11 - a01 * a10;
	const f64 s1 = a00 * a12 - a02 * a10;
	const f64 s2 = a00 * a13 - a03 * a10;
	const f64 s3 = a01 * a12 - a02 * a11;
	const f64 s4 = a01 * a13 - a03 * a11;
	const f64 s5 = a02 * a13 - a03 * a12;
	const f64 c5 = a22 * a33 - a23 * a32;
	const f64 c4 = a21 * a33 - a23 * a31;
	const f64 c3 = a21 * a32 - a22 * a31;
	const f64 c2 = a20 * a33 - a23 * a30;
	const f64 c1 = a20 * a32 - a22 * a30;
	const f64 c0 = a20 * a31 - a21 * a30;

	const f64 d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
	if (std::fabs(d) <= ROUNDING_ERROR_f32)
		return false;
	const f64 inv = 1.0 / d;

	const f64 adjugate[16] = {
	    a11 * c5 - a12 * c4 + a13 * c3, -a01 * c5 + a02 * c4 - a03 * c3, a31 * s5 - a32 * s4 + a33 * s3,
	    -a21 * s5 + a22 * s4 - a23 * s3,

	    -a10 * c5 + a12 * c2 - a13 * c1, a00 * c5 - a02 * c2 + a03 * c1, -a30 * s5 + a32 * s2 - a33 * s1,
	    a20 * s5 - a22 * s2 + a23 * s1,

	    a10 * c4 - a11 * c2 + a13 * c0, -a00 * c4 + a01 * c2 - a03 * c0, a30 * s4 - a31 * s2 + a33 * s0,
	    -a20 * s4 + a21 * s2 - a23 * s0,

	    -a10 * c3 + a11 * c1 - a12 * c0, a00 * c3 - a01 * c1 + a02 * c0, -a30 * s3 + a31 * s1 - a32 * s0,
	    a20 * s3 - a21 * s1 + a22 * s0};
	for (s32 i = 0; i < 16; ++i)
		out.M[i] = static_cast<T>(adjugate[i] * inv);
	out.definitelyIdentityMatrix = definitelyIdentityMatrix;
	return true;
}

template <class T>
inline bool CMatrix4<T>::makeInverse()
{
	CMatrix4 inverse(EM4CONST_NOTHING);
	if (!getInverse(inverse))
		return false;
	*this = inverse;
	return true;
}

template <class T>
inline void CMatrix4<T>::getTransposed(CMatrix4& out) const
{
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
			out.M[4 * r + c] = M[4 * c + r];
	out.definitelyIdentityMatrix = definitelyIdentityMatrix;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::getTransposed() const
{
	CMatrix4 result(EM4CONST_NOTHING);
	getTransposed(result);
	return result;
}

template <class T>
inline CMatrix4<T> CMatrix4<T>::interpolate(const CMatrix4& b, f32 time) const
{
	CMatrix4 result(EM4CONST_NOTHING);
	for (s32 i = 0; i < 16; ++i)
		result.M[i] = M[i] + (b.M[i] - M[i]) * time;
	return result;
}

typedef CMatrix4<f32> matrix4;

//! The process-wide identity matrix, with its identity flag set.
inline const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);
} // namespace core
} // namespace zaz

#endif
