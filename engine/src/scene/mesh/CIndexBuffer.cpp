// The index buffer's lists, one per index width, and the exchange of a list for another width.
#include "CIndexBuffer.h"

#include "zazArray.h"

namespace zaz
{
namespace scene
{
namespace
{
template <class T>
class CSpecificIndexList : public CIndexBuffer::IIndexList
{
public:
	u32 stride() const override { return sizeof(T); }
	u32 size() const override { return Indices.size(); }
	void push_back(const u32& element) override { Indices.push_back(static_cast<T>(element)); }
	u32 operator[](u32 index) const override { return Indices[index]; }
	u32 getLast() override { return Indices.getLast(); }
	void setValue(u32 index, u32 value) override { Indices[index] = static_cast<T>(value); }
	void set_used(u32 usedNow) override { Indices.set_used(usedNow); }
	void reallocate(u32 newSize) override { Indices.reallocate(newSize); }
	u32 allocated_size() const override { return Indices.allocated_size(); }
	void* pointer() override { return Indices.pointer(); }
	video::E_INDEX_TYPE getType() const override { return sizeof(T) == 2 ? video::EIT_16BIT : video::EIT_32BIT; }

	void copyFrom(const CIndexBuffer::IIndexList& other)
	{
		Indices.reallocate(other.size());
		for (u32 i = 0; i < other.size(); ++i)
			Indices.push_back(static_cast<T>(other[i]));
	}

private:
	core::array<T> Indices;
};

template <class T>
CIndexBuffer::IIndexList* newListFrom(const CIndexBuffer::IIndexList* old)
{
	CSpecificIndexList<T>* list = new CSpecificIndexList<T>();
	if (old)
		list->copyFrom(*old);
	return list;
}

CIndexBuffer::IIndexList* newList(video::E_INDEX_TYPE indexType, const CIndexBuffer::IIndexList* old)
{
	switch (indexType)
	{
	case video::EIT_16BIT:
		return newListFrom<u16>(old);
	case video::EIT_32BIT:
		return newListFrom<u32>(old);
	default:
		return nullptr;
	}
}
} // namespace

// Callers pass one of the two widths: another value builds no list, and a buffer without a list
// supports no index operation.
CIndexBuffer::CIndexBuffer(video::E_INDEX_TYPE indexType) : List(newList(indexType, nullptr)) {}

CIndexBuffer::~CIndexBuffer() { delete List; }

void CIndexBuffer::setType(video::E_INDEX_TYPE indexType)
{
	IIndexList* list = newList(indexType, List);
	delete List;
	List = list;
}
} // namespace scene
} // namespace zaz
