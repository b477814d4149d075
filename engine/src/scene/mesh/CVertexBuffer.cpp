// The vertex buffer's lists, one per record kind, and the exchange of a list for another kind.
#include "CVertexBuffer.h"

#include "zazArray.h"

namespace zaz
{
namespace scene
{
namespace
{
template <class T>
struct SVertexKind;
template <>
struct SVertexKind<video::S3DVertex>
{
	static constexpr video::E_VERTEX_TYPE Type = video::EVT_STANDARD;
};
template <>
struct SVertexKind<video::S3DVertex2TCoords>
{
	static constexpr video::E_VERTEX_TYPE Type = video::EVT_2TCOORDS;
};
template <>
struct SVertexKind<video::S3DVertexTangents>
{
	static constexpr video::E_VERTEX_TYPE Type = video::EVT_TANGENTS;
};

//! Record i of list as a record of kind T: whole when the list holds T already, otherwise made from the
//! fields every kind shares, the longer kinds' own conversions filling their extra fields (the second
//! coordinates repeat the first, tangent and binormal are zero).
template <class T>
T convertedRecord(const CVertexBuffer::IVertexList& list, u32 i)
{
	if (list.getType() == SVertexKind<T>::Type)
		return static_cast<const T&>(list[i]);
	return T(list[i]);
}

template <class T>
class CSpecificVertexList : public CVertexBuffer::IVertexList
{
public:
	u32 stride() const override { return sizeof(T); }
	u32 size() const override { return Vertices.size(); }
	void push_back(const video::S3DVertex& element) override { Vertices.push_back(static_cast<const T&>(element)); }
	video::S3DVertex& operator[](const u32 index) const override
	{
		return const_cast<T&>(Vertices[index]);
	}
	video::S3DVertex& getLast() override { return Vertices.getLast(); }
	void set_used(u32 usedNow) override { Vertices.set_used(usedNow); }
	void reallocate(u32 newSize) override { Vertices.reallocate(newSize); }
	u32 allocated_size() const override { return Vertices.allocated_size(); }
	video::S3DVertex* pointer() override { return Vertices.pointer(); }
	video::E_VERTEX_TYPE getType() const override { return SVertexKind<T>::Type; }

	//! Appends every record of other, converted to this kind.
	void copyFrom(const CVertexBuffer::IVertexList& other)
	{
		Vertices.reallocate(other.size());
		for (u32 i = 0; i < other.size(); ++i)
			Vertices.push_back(convertedRecord<T>(other, i));
	}

private:
	core::array<T> Vertices;
};

template <class T>
CVertexBuffer::IVertexList* newListFrom(const CVertexBuffer::IVertexList* old)
{
	CSpecificVertexList<T>* list = new CSpecificVertexList<T>();
	if (old)
		list->copyFrom(*old);
	return list;
}

CVertexBuffer::IVertexList* newList(video::E_VERTEX_TYPE vertexType, const CVertexBuffer::IVertexList* old)
{
	switch (vertexType)
	{
	case video::EVT_STANDARD:
		return newListFrom<video::S3DVertex>(old);
	case video::EVT_2TCOORDS:
		return newListFrom<video::S3DVertex2TCoords>(old);
	case video::EVT_TANGENTS:
		return newListFrom<video::S3DVertexTangents>(old);
	default:
		return nullptr;
	}
}
} // namespace

// Callers pass one of the three record kinds: another value builds no list, and a buffer without a
// list supports no element operation.
CVertexBuffer::CVertexBuffer(video::E_VERTEX_TYPE vertexType) : List(newList(vertexType, nullptr)) {}

CVertexBuffer::~CVertexBuffer() { delete List; }

void CVertexBuffer::setType(video::E_VERTEX_TYPE vertexType)
{
	IVertexList* list = newList(vertexType, List);
	delete List;
	List = list;
}
} // namespace scene
} // namespace zaz
