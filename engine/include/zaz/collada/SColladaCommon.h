// The plain value types of binary scene records: colours, vectors, boxes, matrices and sources.
#ifndef ZAZ_S_COLLADA_COMMON_H
#define ZAZ_S_COLLADA_COMMON_H

#include "collada/resData.h"

namespace zaz
{
namespace collada
{
//! Four bytes r, g, b, a in that order.
struct SColor
{
	u8 r, g, b, a;
};

struct SVector3
{
	f32 X, Y, Z;
};

struct SQuaternion
{
	f32 X, Y, Z, W;
};

//! MinEdge, then MaxEdge.
struct SAabbox
{
	SVector3 MinEdge;
	SVector3 MaxEdge;
};

//! Sixteen floats, elements 12 to 14 the translation.
struct SMatrix
{
	f32 M[16];
};

//! Translation, rotation and scale: the element of an `srt` source.
struct STransformSRT
{
	SVector3 translation;
	SQuaternion quaternion;
	SVector3 scale;
};

//! What a source's `type` says its data are. The first codes are the vertex component codes of
//! S3DVertexComponentArrays, so a mesh buffer hands a source's type to the driver unchanged.
enum E_SOURCE_TYPE
{
	EST_BYTE = 0,           //!< bData, signed bytes
	EST_UNSIGNED_BYTE = 1,  //!< bData
	EST_SHORT = 2,          //!< 16-bit signed values, counted in elements
	EST_UNSIGNED_SHORT = 3, //!< 16-bit unsigned values
	EST_INT = 4,            //!< iData
	EST_FLOAT = 6,          //!< fData
	EST_STRING = 7,         //!< sData
	EST_POINTER = 8,        //!< pData
	EST_SRT = 9,            //!< srt: floats, ten per transform
	EST_MATRIX = 10         //!< matrix: floats, sixteen per matrix
};

//! A typed array of values (12 bytes); `type` (an E_SOURCE_TYPE) selects the union member.
struct SSource
{
	s32 type;
	union
	{
		res::vector<res::String> sData;
		res::vector<res::Ptr<void>> pData;
		res::vector<f32> fData;
		res::vector<s32> iData;
		res::vector<u8> bData;
		res::vector<f32> srt;
		res::vector<f32> matrix;
	};
};

static_assert(sizeof(SColor) == 4, "stored colour");
static_assert(sizeof(SAabbox) == 24, "stored box");
static_assert(sizeof(SMatrix) == 64, "stored matrix");
static_assert(sizeof(STransformSRT) == 40, "stored transform");
static_assert(sizeof(SSource) == 12, "stored source");
} // namespace collada
} // namespace zaz

#endif
