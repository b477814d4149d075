// The OpenGL ES driver's drawing: dynamic batching, client arrays, primitive types, buffer objects and
// process buffers.
#include "CCommonGLDriver.h"

#include "CGLCallRecorder.h"
#include "CProcessBufferHeap.h"
#include "FactoryModelColors.h"
#include "IMeshBuffer.h"
#include "osPrinter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace zaz
{
namespace video
{
// Process-wide switch read by drawDirect. While it is set, triangle lists get their vertex colours
// from a copy made by copyFactoryColors; the first direct draw of another primitive type clears
// it, and it stays cleared until it is set again from outside the draw code.
bool isFactoryModel = false;
// Number of leading vertices whose colours copyFactoryColors takes from the source. drawDirect
// overwrites it with 3 * primitiveCount for each triangle list drawn while isFactoryModel is set,
// so a value set earlier does not survive such a draw.
s32 vertexArraySize = 0;

namespace
{
// Bits of the vertex attribute mask. Texture coordinate set n uses MaskTexCoord0 << n, so sets 0
// and 1 are 0x10 and 0x20, and shifting a mask right by 4 gives one bit per texture unit, as
// drawDirect does for TexGenMask.
const u32 MaskPosition = 1;
const u32 MaskNormal = 2;
const u32 MaskColor = 4;
const u32 MaskTexCoord0 = 0x10;
//! Vertices one dynamic batch can address with 16-bit indices.
const u32 MaxBatchVertices = 65535;

//! OpenGL element types by component type code; 4 and 5 have none and are passed as floats.
GLenum glTypeOf(u32 code)
{
	// The position in this table is the component type code, so the order must follow the ECT_
	// values. A code of 7 or above also falls back to GL_FLOAT rather than reading past the end.
	static const GLenum Types[7] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT, GL_FLOAT,
	                                GL_FLOAT};
	return code < 7 ? Types[code] : GL_FLOAT;
}

u32 indexSize(GLenum type) { return type == GL_UNSIGNED_INT ? 4 : 2; }

//! An index list address plus a byte offset; the list may be an offset into a buffer object (null base).
const void* offsetIndices(const void* indices, u32 bytes)
{
	// The sum is done on integers because the base may be null when the list lives in a buffer
	// object, and pointer arithmetic on null is undefined.
	return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(indices) + bytes);
}

// Moves base back by first elements so that code indexing with absolute vertex numbers hits the
// storage. With first 100 and stride 8 the result lies 800 bytes before base, and element 100 is
// base itself. Elements below first must not be touched.
template <class T>
T* biased(void* base, u32 first, u32 stride)
{
	return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) - static_cast<uintptr_t>(first) * stride);
}

bool isTriangleType(scene::E_PRIMITIVE_TYPE type)
{
	return type == scene::EPT_TRIANGLES || type == scene::EPT_TRIANGLE_STRIP || type == scene::EPT_TRIANGLE_FAN;
}

//! OpenGL ES 1.1 has no usage for EHM_NEVER and EHM_STREAM: 0, which OpenGL refuses, so such buffers fail
//! their upload and are drawn from client memory.
GLenum usageOf(scene::E_HARDWARE_MAPPING hint)
{
	switch (hint)
	{
	case scene::EHM_STATIC: return GL_STATIC_DRAW;
	case scene::EHM_DYNAMIC: return GL_DYNAMIC_DRAW;
	default: return 0;
	}
}

//! A mesh buffer's place in a static batch and the driver's process buffer kept across frames.
struct SBinding : public IBatchBinding
{
	// The binding owns Storage, which comes from new[] in getProcessBuffer, so it must be freed
	// with delete[].
	~SBinding() override { delete[] Storage; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGL_FAMILY; }
	// Frees the kept storage and zeroes its description, so a later getProcessBuffer cannot match
	// a stale range. The place in a static batch, held by the base class, is left as it is.
	void release()
	{
		delete[] Storage;
		Storage = nullptr;
		VertexStart = VertexEnd = Mask = Stride = 0;
	}
	u8* Storage = nullptr;
	// The range and mask describe what Storage was laid out for. getProcessBuffer reuses the
	// storage only when start, end and mask all equal the request.
	u32 VertexStart = 0, VertexEnd = 0, Mask = 0, Stride = 0;
};

// The driver type check is what makes the downcast valid: a slot may be empty or filled by another
// driver, and both give null here.
SBinding* asBinding(IDriverBinding* binding)
{
	return binding && binding->getDriverType() == EDT_OPENGL_FAMILY ? static_cast<SBinding*>(binding) : nullptr;
}

//! A buffer object link of a mesh buffer.
struct SHWBufferLink_opengl : public CNullDriver::SHWBufferLink
{
	using SHWBufferLink::SHWBufferLink;
	// Name 0 means no buffer object has been generated yet, which forces the first upload. The
	// sizes are the bytes last allocated with BufferData, not the bytes in use, and decide whether
	// an upload fits the existing store.
	u32 VertexBuffer = 0, IndexBuffer = 0, VertexBufferSize = 0, IndexBufferSize = 0;
};
} // namespace

namespace detail
{
//! The interleaved process-buffer layout of a mask: offsets in the pointer fields; answers the stride.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays)
{
	// Components are packed in a fixed order without gaps. Mask 0x15 gives position at 0, colour
	// at 12, the first texture coordinates at 16 and a stride of 24.
	u32 offset = 0;
	// A component left out of the mask gets null, but so does the first one placed, as its offset
	// is 0. Whether a component is present must therefore be read from the mask and not from the
	// pointer.
	auto place = [&](auto*& pointer, u32 bit, u32 size) {
		pointer = nullptr;
		if (mask & bit)
		{
			pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(static_cast<uintptr_t>(offset));
			offset += size;
		}
	};
	place(arrays.Position, MaskPosition, 12);
	place(arrays.Normal, MaskNormal, 12);
	place(arrays.Color0, MaskColor, 4);
	place(arrays.TexCoord[0].Coord, MaskTexCoord0, 8);
	place(arrays.TexCoord[1].Coord, MaskTexCoord0 << 1, 8);
	return offset;
}

//! Turns the offsets of getStrides into pointers into base and sets the strides of the requested parts.
void assignPointers(unsigned char* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays)
{
	// Must run after getStrides with the same mask, since it adds base to the offsets left in the
	// pointer fields. All components share one stride because the layout is interleaved; parts not
	// requested keep their stride, and component types are not touched.
	auto rebase = [&](auto*& pointer, u32 bit, u32& componentStride) {
		if (!(mask & bit))
			return;
		pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
		    reinterpret_cast<uintptr_t>(base) + reinterpret_cast<uintptr_t>(pointer));
		componentStride = stride;
	};
	rebase(arrays.Position, MaskPosition, arrays.PositionStride);
	rebase(arrays.Normal, MaskNormal, arrays.NormalStride);
	rebase(arrays.Color0, MaskColor, arrays.Color0Stride);
	rebase(arrays.TexCoord[0].Coord, MaskTexCoord0, arrays.TexCoord[0].Stride);
	rebase(arrays.TexCoord[1].Coord, MaskTexCoord0 << 1, arrays.TexCoord[1].Stride);
}
} // namespace detail

// ---- sphere maps in software

void computeSimpleSphereMapTexCoords(const core::matrix4& mv, u32 vertexStart, u32 vertexEnd,
                                     const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                                     u32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation)
{
	// Maps the x and y of each transformed normal from -1..1 to 0..1. Under an identity matrix a
	// normal of (1, 0, 0) gives a = 1 and b = 0.5. Normals and output are both indexed by the
	// absolute vertex number, so a caller storing just the range must pass a biased output
	// pointer.
	for (u32 v = vertexStart; v < vertexEnd; ++v)
	{
		const auto& n = *reinterpret_cast<const core::vector3df*>(reinterpret_cast<const u8*>(normals) +
		                                                          static_cast<size_t>(v) * normalStride);
		f32 x = n.X * mv[0] + n.Y * mv[4] + n.Z * mv[8];
		f32 y = n.X * mv[1] + n.Y * mv[5] + n.Z * mv[9];
		if (normalize)
		{
			// The z component is needed for the length alone. A normal of length zero is left
			// undivided and ends at the centre, (0.5, 0.5).
			const f32 z = n.X * mv[2] + n.Y * mv[6] + n.Z * mv[10];
			const f32 length = sqrtf(x * x + y * y + z * z);
			if (length != 0.f)
			{
				x /= length;
				y /= length;
			}
		}
		const f32 a = 0.5f + 0.5f * x, b = 0.5f + 0.5f * y;
		auto& t = *reinterpret_cast<core::vector2d<f32>*>(reinterpret_cast<u8*>(out) + static_cast<size_t>(v) * outStride);
		// Turns the coordinates in quarter steps to follow the screen orientation. For a = 1 and b
		// = 0.5, EOO_90 gives (0.5, 0) and EOO_270 gives (0.5, 1).
		switch (orientation)
		{
		case EOO_0: t.set(a, b); break;
		case EOO_90: t.set(b, 1.f - a); break;
		case EOO_180: t.set(a, 1.f - b); break;
		case EOO_270: t.set(b, a); break;
		}
	}
}

// Computes the sphere map of fixed-function OpenGL on the CPU: the direction from the eye to the
// vertex is reflected at the normal in eye space, and the reflection is projected to 0..1. All
// arrays are indexed by absolute vertex number, as in computeSimpleSphereMapTexCoords.
void computeSphereMapTexCoords(const core::matrix4& mv, const core::matrix4* normalMatrix, u32 vertexStart,
                               u32 vertexEnd, const core::vector3df* positions, u32 positionStride,
                               const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                               u32 outStride, E_ORTHO_ORIENTATION orientation)
{
	for (u32 v = vertexStart; v < vertexEnd; ++v)
	{
		core::vector3df e = *reinterpret_cast<const core::vector3df*>(reinterpret_cast<const u8*>(positions) +
		                                                             static_cast<size_t>(v) * positionStride);
		mv.transformVect(e);
		// A vertex exactly at the eye has no direction. It keeps the zero vector, which makes r
		// zero as well and yields the centre of the map.
		if (e.getLengthSQ() != 0.f)
			e.normalize();
		core::vector3df n = *reinterpret_cast<const core::vector3df*>(reinterpret_cast<const u8*>(normals) +
		                                                             static_cast<size_t>(v) * normalStride);
		// With a separate normal matrix the result is brought back to unit length. Without one,
		// the path softTexGen takes, the normal keeps the scale of mv and of its source, and that
		// scale goes into the reflection.
		if (normalMatrix)
		{
			normalMatrix->rotateVect(n);
			n.normalize();
		}
		else
			mv.rotateVect(n);
		const core::vector3df r = e - n * (2.f * e.dotProduct(n));
		// For r = (1, 0, 0) the denominator is sqrt(2), m is about 0.354 and s about 0.854 with t
		// at 0.5. The denominator is zero just for r = (0, 0, -1), where m is set to 0 and the
		// centre is used instead of dividing by zero.
		const f32 denominator = sqrtf(r.X * r.X + r.Y * r.Y + (r.Z + 1.f) * (r.Z + 1.f));
		const f32 m = denominator != 0.f ? 0.5f / denominator : 0.f;
		const f32 s = 0.5f + m * r.X, t = 0.5f + m * r.Y;
		auto& o = *reinterpret_cast<core::vector2d<f32>*>(reinterpret_cast<u8*>(out) + static_cast<size_t>(v) * outStride);
		switch (orientation)
		{
		case EOO_0: o.set(s, t); break;
		case EOO_90: o.set(t, 1.f - s); break;
		case EOO_180: o.set(s, 1.f - t); break;
		case EOO_270: o.set(t, s); break;
		}
	}
}

// Generates sphere map coordinates for each unit set in units and redirects arrays.TexCoord to
// them. The storage goes into buffers, which the caller must release after the draw. A unit whose
// input does not qualify is logged and keeps its own coordinates; the return value is true even
// then.
bool CCommonGLDriver::softTexGen(u32 units, void** buffers, S3DVertexComponentArrays& arrays, u32 vertexStart,
                                 u32 vertexEnd)
{
	const core::matrix4& view = Matrices[ETS_VIEW];
	const core::matrix4& world = Matrices[ETS_WORLD];
	// The product is skipped when either matrix is known to be identity, since the other one is
	// then already the model-view matrix.
	const core::matrix4 mv = view.getDefinitelyIdentityMatrix()    ? world
	                         : world.getDefinitelyIdentityMatrix() ? view
	                                                               : view * world;
	const u32 count = vertexEnd - vertexStart;
	for (u32 unit = 0; unit < S3DVertexComponentArrays::MAX_TEXTURES; ++unit)
	{
		if (!(units & (1u << unit)))
			continue;
		const u32 mode = TexGenModes[unit];
		// Mode 1 reflects the view direction and needs positions and normals, mode 2 uses normals
		// alone. A unit in another mode is passed over silently.
		if (mode != 1 && mode != 2)
			continue;
		if (mode == 1 && (!arrays.Position || arrays.PositionType != S3DVertexComponentArrays::ECT_FLOAT))
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
			                 ELL_ERROR);
			continue;
		}
		if (!arrays.Normal)
		{
			os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
			continue;
		}
		if (arrays.NormalType != S3DVertexComponentArrays::ECT_FLOAT)
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
			                 ELL_ERROR);
			continue;
		}
		// Only the range is stored; the pointer is biased so that vertex v sits at its own index.
		buffers[unit] = allocProcessBuffer(static_cast<s32>(count * sizeof(core::vector2d<f32>)));
		if (!buffers[unit])
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen",
			                 ELL_ERROR);
			continue;
		}
		// For vertices 100 to 150 the buffer holds 50 * 8 = 400 bytes and out lies 800 bytes
		// before it, so vertex 100 writes the first entry. OpenGL later reads through the same
		// biased pointer with the same vertex numbers.
		auto* out = biased<core::vector2d<f32>>(buffers[unit], vertexStart, sizeof(core::vector2d<f32>));
		if (mode == 1)
			computeSphereMapTexCoords(mv, nullptr, vertexStart, vertexEnd, arrays.Position, arrays.PositionStride,
			                          arrays.Normal, arrays.NormalStride, out, 8, Orientation3D);
		else
			computeSimpleSphereMapTexCoords(mv, vertexStart, vertexEnd, arrays.Normal, arrays.NormalStride, out, 8,
			                                false, Orientation3D);
		// The type must be reset along with the pointer: if the source coordinates were quantised,
		// setupArrays would otherwise apply their scale and offset to the generated floats.
		arrays.TexCoord[unit].Type = S3DVertexComponentArrays::ECT_FLOAT;
		arrays.TexCoord[unit].Coord = out;
		arrays.TexCoord[unit].Stride = 8;
	}
	return true;
}

// ---- the public draw: batch or draw at once

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                              u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                              scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                                              IDriverBinding** binding)
{
	// Cleared before anything can return, because drawMeshBuffer reads it after this call to learn
	// whether this very draw was recorded. A leftover index would attach the source buffer to the
	// wrong segment.
	CompileSegment = -1;
	const bool batching = getOption(EVDO_BATCHING);
	const u32 indexCount = scene::CBatchBuffer::getTriangleIndexCount(pType, primitiveCount);
	// Intended: corrupted data: a range past 65535 vertices or more indices than the batch holds were appended all the same,
	// cut to 16 bits and written past the batch's storage.
	// Intended: wrong result: a draw without indices put only its vertices into the batch, and nothing of it was ever drawn.
	const bool batchable = batching && isTriangleType(pType) && vertexEnd > vertexStart &&
	                       vertexEnd - vertexStart < MaxBatchedVertexCount && vertexEnd <= MaxBatchVertices &&
	                       iType == EIT_16BIT && indexList && DynamicVertexBuffer && DynamicIndexBuffer &&
	                       indexCount <= BatchBuffer->getIndexCapacityBytes() / sizeof(u16);
	if (isCompiling())
	{
		// A compile records only what a batch can hold; anything else is neither recorded nor drawn.
		if (batchable && indexCount > 0)
			drawBatchable(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, binding);
		return;
	}
	if (!batchable)
	{
		// The pending batch goes out first so that draws reach OpenGL in the order they were
		// issued. With EVDO_RETAIN_BATCH_ON_MISS it stays pending, and this draw overtakes what
		// was batched before it.
		if (batching && !getOption(EVDO_RETAIN_BATCH_ON_MISS))
			flush();
		drawDirect(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, false);
		return;
	}
	drawBatchable(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, binding);
}

// Appends one draw to BatchBuffer, flushing first if it does not fit. It expects the checks of
// drawVertexPrimitiveList to have passed: 16-bit indices, a non-empty range ending at 65535 or
// below, and a triangle type. Indices are accounted as three per primitive, also for strips and
// fans.
void CCommonGLDriver::drawBatchable(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                    u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                    IDriverBinding** binding)
{
	const u32 count = vertexEnd - vertexStart;
	const u32 vertexBytes = count * BatchBuffer->getVertexSize();
	// Any of three limits forces a flush: vertex bytes, the 16-bit vertex range, or index space. A
	// batch of 65000 vertices asked to take 600 more would reach 65600, past 65535, so it is
	// flushed and the draw starts a new one.
	if (vertexBytes > BatchBuffer->getFreeVertexBytes() || BatchBuffer->getVertexCount() + count > MaxBatchVertices ||
	    3 * primitiveCount > BatchBuffer->getFreeIndexCount())
		flush();
	const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
	// A fixed vertex format is first described as component arrays, so that one append handles
	// both kinds of input. The cast removes const to match the signature of assign; the vertices
	// are then read through a const pointer.
	if (vType != EVT_COMPONENT_ARRAYS)
	{
		ConvertedArrays.assign(const_cast<void*>(vertices), vType);
		arrays = &ConvertedArrays;
	}
	// The narrowing to u16 loses nothing here and below, because the caller has already limited
	// vertexEnd to 65535.
	const u32 firstIndex =
	    BatchBuffer->append(static_cast<const u16*>(indexList), static_cast<u16>(vertexStart), primitiveCount, pType);
	const u32 firstVertex = BatchBuffer->append(*arrays, static_cast<u16>(vertexStart), static_cast<u16>(vertexEnd));
	if (isCompiling())
		registerCompiledSegment(firstVertex, count, firstIndex, 3 * primitiveCount, binding);
}

// Ends the pending batch. While compiling it is stored in the batch list instead of being drawn. A
// batch counts as empty by its indices, so calling this with nothing pending does no work.
void CCommonGLDriver::flush()
{
	if (!BatchBuffer || !BatchBuffer->getIndexCount())
		return;
	if (isCompiling())
		endCompiledBatch();
	else
		drawDynamicBatch();
	// Clearing has to come last, since both the draw and the copy made by endCompiledBatch read
	// the batch's content.
	BatchBuffer->clear();
}

// Sends the batch through the ordinary drawMeshBuffer path. Batching is off meanwhile, as
// drawVertexPrimitiveList would otherwise try to append the batch to itself.
void CCommonGLDriver::drawDynamicBatch()
{
	DrawingBatch = true;
	const bool batching = getOption(EVDO_BATCHING);
	// The base class version is named explicitly here and below, so that no override of setOption
	// runs in the middle of a flush.
	CNullDriver::setOption(EVDO_BATCHING, false);
	drawMeshBuffer(BatchBuffer);
	if (batching)
		CNullDriver::setOption(EVDO_BATCHING, true);
	DrawingBatch = false;
}

void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	// A compile ignores buffer object links, because it has to copy the vertices and indices into
	// the batch list and a hardware draw would record nothing.
	if (!isCompiling())
		if (SHWBufferLink* link = getBufferLink(mb))
		{
			drawHardwareBuffer(link);
			return;
		}
	// The binding slot belongs to the buffer, which owns what the driver puts there.
	IDriverBinding** slot = &const_cast<scene::IMeshBuffer*>(mb)->getDriverBinding();
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
	                        mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(),
	                        isCompiling() ? slot : nullptr);
	// CompileSegment is non-negative just when the call above added a segment. A draw that was not
	// batchable, or whose segment was refused by the list, gets no compile info.
	if (isCompiling() && CompileSegment >= 0)
	{
		scene::SCompileInfo info;
		info.SourceBuffer = mb;
		CompileList->setSegmentCompileInfo(static_cast<u32>(CompileBatch), static_cast<u32>(CompileSegment), info);
	}
}

// ---- the direct draw

void CCommonGLDriver::drawDirect(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType, bool offsets)
{
	// Runs before the checks for an empty draw, so pending matrix changes are applied even when
	// nothing is drawn. The rest of the method sets render states, builds the arrays, draws, and
	// then undoes the matrices it pushed.
	applyMatricesChanges(ResetRenderStates);
	if (vertexStart >= vertexEnd || !primitiveCount || !checkPrimitiveCount(primitiveCount))
		return;
	CNullDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType,
	                                     iType, nullptr);
	// A private copy, because generated coordinates, copied colours and buffer offsets all replace
	// pointers in it, and the caller's description must stay intact.
	S3DVertexComponentArrays arrays;
	if (vType == EVT_COMPONENT_ARRAYS)
		arrays = *static_cast<const S3DVertexComponentArrays*>(vertices);
	else
		arrays.assign(const_cast<void*>(vertices), vType);
	// A 2D draw is moved from one counter to the other, which leaves the sum of both unchanged.
	if (RenderMode == ERM_2D)
	{
		--DrawCalls;
		++DrawCalls2D;
		setRenderStates2DMode();
	}
	else
		setRenderStates3DMode();

	u32 mask = BatchBuffer->getVertexAttributeMask();
	// Points keep position and colour and lose the normal bit and the texture coordinate bits 0x10
	// to 0x80. A mask of 0x17 becomes 0x05.
	if (pType == scene::EPT_POINTS || pType == scene::EPT_POINT_SPRITES)
		mask &= ~0xF2u;
	void* generated[S3DVertexComponentArrays::MAX_TEXTURES] = {};
	// One bit per unit that both uses texture coordinates and wants them generated. Mask 0x33 with
	// TexGenMask 1 gives 1, so unit 0 alone is generated.
	const u32 texGenUnits = (mask >> 4) & 0xF & TexGenMask;
	if (texGenUnits)
	{
		// With an array buffer bound, OpenGL reads each array pointer as an offset into it, so
		// coordinates generated in client memory could not be reached.
		if (offsets)
			os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
			                 ELL_WARNING);
		else
			softTexGen(texGenUnits, generated, arrays, vertexStart, vertexEnd);
	}
	if (isFactoryModel)
	{
		if (pType == scene::EPT_TRIANGLES)
			vertexArraySize = static_cast<s32>(3 * primitiveCount);
		else
			isFactoryModel = false;
	}
	// Owns the copied colours until the method returns. OpenGL reads client arrays during the draw
	// call, so the copy must outlive it.
	std::unique_ptr<u8[]> factoryColors;
	if (isFactoryModel && !offsets && (mask & MaskColor))
		factoryColors = copyFactoryColors(arrays, vertexStart, vertexEnd);
	if (offsets)
	{
		// Pointers become offsets into the bound buffer object, counted from the position.
		const uintptr_t base = reinterpret_cast<uintptr_t>(arrays.Position);
		// Works for interleaved vertices that begin with the position: with the position at
		// address 1000 and the normal at 1012, the normal's offset is 12. A null pointer stays
		// null so that setupArrays still recognises the component as missing.
		auto toOffset = [base](auto*& pointer) {
			if (pointer)
				pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
				    reinterpret_cast<uintptr_t>(pointer) - base);
		};
		toOffset(arrays.Normal);
		toOffset(arrays.Color0);
		toOffset(arrays.TexCoord[0].Coord);
		toOffset(arrays.TexCoord[1].Coord);
		arrays.Position = nullptr;
	}
	bool textureMatrixModeUsed = false;
	// The result can have fewer bits than mask, because missing components and unused colours are
	// dropped. The clean-up and the next draw must use this value, not mask.
	const u32 enabled = setupArrays(mask, arrays, textureMatrixModeUsed);
	const GLenum indexType = iType == EIT_32BIT ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
	if (pType == scene::EPT_POINTS || pType == scene::EPT_POINT_SPRITES)
	{
		// Intended: wrong result: points ignored the index list and began at vertex 0, drawing other vertices than asked.
		ZAZ_GL(PointSize)(BatchBuffer->Material.Thickness > 0.f ? BatchBuffer->Material.Thickness : 1.f);
		const bool sprites = pType == scene::EPT_POINT_SPRITES && (Extensions.hasExtension(EOFB_ARB_point_sprite) ||
		                                                          Extensions.hasExtension(EOFB_OES_point_sprite));
		if (sprites)
		{
			ZAZ_GL(Enable)(GL_POINT_SPRITE_OES);
			ZAZ_GL(TexEnvi)(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
		}
		// With a buffer object a null index list is a valid address, offset 0 of the element
		// buffer, so offsets also selects the indexed call.
		if (indexList || offsets)
			ZAZ_GL(DrawElements)(GL_POINTS, primitiveCount, indexType, indexList);
		else
			ZAZ_GL(DrawArrays)(GL_POINTS, vertexStart, primitiveCount);
		// Sprite state is switched off again at once, so that it does not affect points drawn
		// later.
		if (sprites)
		{
			ZAZ_GL(TexEnvi)(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_FALSE);
			ZAZ_GL(Disable)(GL_POINT_SPRITE_OES);
		}
	}
	else
		drawPrimitives(indexList, primitiveCount, pType, indexType, BatchBuffer->Material);
	unsetupArrays(enabled, arrays, textureMatrixModeUsed);
	// The next setupArrays or setupArrayEnables toggles just the differences from this value, so
	// it must match what OpenGL really has enabled.
	LastAttributeMask = enabled;
	// The generated coordinates are released after the draw, since the array pointers set above
	// still referred to them until then.
	for (void* buffer : generated)
		zaz::releaseProcessBuffer(buffer);
}

// Replaces the colour array by a packed copy of the drawn range, in which vertices at or beyond
// vertexArraySize become opaque white. The caller must keep the returned storage alive through the
// draw. A null return means arrays was not changed and the original colours are used.
std::unique_ptr<u8[]> CCommonGLDriver::copyFactoryColors(S3DVertexComponentArrays& arrays, u32 vertexStart,
                                                         u32 vertexEnd)
{
	// Only byte colours can be copied four bytes a vertex; others keep their own array.
	if (!arrays.Color0 || (arrays.Color0Type != S3DVertexComponentArrays::ECT_UNSIGNED_BYTE &&
	                       arrays.Color0Type != S3DVertexComponentArrays::ECT_BYTE))
		return nullptr;
	const u32 count = vertexEnd - vertexStart;
	std::unique_ptr<u8[]> copy(new (std::nothrow) u8[static_cast<size_t>(count) * 4]);
	if (!copy)
		return nullptr;
	// Intended: crash: the announced colour count was read whatever the source held, reading past its array.
	const u32 copied = vertexArraySize > 0 ? core::min_(static_cast<u32>(vertexArraySize), vertexEnd) : 0;
	const u32 stride = arrays.Color0Stride ? arrays.Color0Stride : 4;
	const u8* source = reinterpret_cast<const u8*>(arrays.Color0);
	// With vertexArraySize 6 and the range 4 to 9, vertices 4 and 5 are copied from the source and
	// 6, 7 and 8 are filled with 0xFF.
	for (u32 v = vertexStart; v < vertexEnd; ++v)
	{
		u8* out = copy.get() + static_cast<size_t>(v - vertexStart) * 4;
		if (v < copied)
			std::memcpy(out, source + static_cast<size_t>(v) * stride, 4);
		else
			std::memset(out, 0xFF, 4);
	}
	// Biased because the draw still uses absolute vertex numbers. The stride of 0 set next tells
	// OpenGL that the colours are tightly packed.
	arrays.Color0 = biased<SColor>(copy.get(), vertexStart, 4);
	arrays.Color0Stride = 0;
	arrays.Color0Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
	return copy;
}

// Points OpenGL at the arrays and returns the attributes that ended up enabled. Client state is
// toggled only where it differs from LastAttributeMask. Quantised components push a matrix that
// unsetupArrays must pop, and textureMatrixModeUsed reports whether the matrix mode was left on
// GL_TEXTURE.
u32 CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool& textureMatrixModeUsed)
{
	const u32 changed = LastAttributeMask ^ mask;
	if (arrays.PositionType != S3DVertexComponentArrays::ECT_FLOAT)
	{
		// Quantised positions are scaled back by the model-view stack, not on the CPU.
		GLfloat m[16] = {};
		// Column-major order puts the scale on the diagonal and the offset in elements 12 to 14. A
		// stored x of 200 with scale 0.01 and offset 5 becomes 7.
		m[0] = arrays.PositionScale.X;
		m[5] = arrays.PositionScale.Y;
		m[10] = arrays.PositionScale.Z;
		m[12] = arrays.PositionOffset.X;
		m[13] = arrays.PositionOffset.Y;
		m[14] = arrays.PositionOffset.Z;
		m[15] = 1.f;
		ZAZ_GL(PushMatrix)();
		ZAZ_GL(MultMatrixf)(m);
	}
	// The position array is not toggled here, because each draw needs it; GL_VERTEX_ARRAY has to
	// be enabled already.
	ZAZ_GL(VertexPointer)(3, glTypeOf(arrays.PositionType), arrays.PositionStride, arrays.Position);

	if (mask & MaskNormal)
	{
		if (arrays.Normal)
		{
			if (changed & MaskNormal)
				ZAZ_GL(EnableClientState)(GL_NORMAL_ARRAY);
			ZAZ_GL(NormalPointer)(glTypeOf(arrays.NormalType), arrays.NormalStride, arrays.Normal);
		}
		else
		{
			os::Printer::log("missing normal component", ELL_WARNING);
			// The test is against the last mask and not against changed: the bit is set in the new
			// mask, so changed would be set exactly when the array was already off.
			if (LastAttributeMask & MaskNormal)
				ZAZ_GL(DisableClientState)(GL_NORMAL_ARRAY);
			mask &= ~MaskNormal;
			ZAZ_GL(Normal3f)(0.f, 0.f, 1.f);
		}
	}
	else if (changed & MaskNormal)
		ZAZ_GL(DisableClientState)(GL_NORMAL_ARRAY);

	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
	{
		const u32 bit = MaskTexCoord0 << set;
		// Sets that were off and stay off are skipped, which saves switching the client texture
		// unit. A set that is being turned off still has to be visited.
		if (!((mask | changed) & bit))
			continue;
		setClientActiveTexture(GL_TEXTURE0 + set);
		const auto& component = arrays.TexCoord[set];
		if (!(mask & bit))
		{
			ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
			continue;
		}
		if (!component.Coord)
		{
			os::Printer::log("missing tex coord component", ELL_WARNING);
			if (LastAttributeMask & bit)
				ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
			mask &= ~bit;
			continue;
		}
		if (changed & bit)
			ZAZ_GL(EnableClientState)(GL_TEXTURE_COORD_ARRAY);
		if (component.Type != S3DVertexComponentArrays::ECT_FLOAT)
		{
			// OpenGL keeps one texture matrix stack per unit, so the unit must be active before
			// the push. The matrix mode is switched once for all sets and restored by
			// unsetupArrays.
			setActiveTexture(GL_TEXTURE0 + set);
			if (!textureMatrixModeUsed)
				ZAZ_GL(MatrixMode)(GL_TEXTURE);
			textureMatrixModeUsed = true;
			GLfloat m[16] = {};
			m[0] = component.Scale.X;
			m[5] = component.Scale.Y;
			m[12] = component.Offset.X;
			m[13] = component.Offset.Y;
			m[10] = m[15] = 1.f;
			ZAZ_GL(PushMatrix)();
			ZAZ_GL(MultMatrixf)(m);
		}
		ZAZ_GL(TexCoordPointer)(2, glTypeOf(component.Type), component.Stride, component.Coord);
	}

	const SMaterial& material = BatchBuffer->Material;
	if (mask & MaskColor)
	{
		// With lighting on and no per-vertex material colour, the vertex colours are ignored and
		// the material's diffuse colour is set as the constant colour, just as when the array is
		// missing.
		const bool materialColor = material.getFlag(EMF_LIGHTING) && !material.getFlag(EMF_PER_VERTEX_MATERIAL_COLOR);
		if (!arrays.Color0 || materialColor)
		{
			if (LastAttributeMask & MaskColor)
				ZAZ_GL(DisableClientState)(GL_COLOR_ARRAY);
			mask &= ~MaskColor;
			const SColor& c = material.DiffuseColor;
			ZAZ_GL(Color4ub)(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
		}
		else
		{
			if (changed & MaskColor)
				ZAZ_GL(EnableClientState)(GL_COLOR_ARRAY);
			ZAZ_GL(Color4ub)(255, 255, 255, 255);
			ZAZ_GL(ColorPointer)(4, glTypeOf(arrays.Color0Type), arrays.Color0Stride, arrays.Color0);
		}
	}
	else
	{
		if (changed & MaskColor)
			ZAZ_GL(DisableClientState)(GL_COLOR_ARRAY);
		const SColor& c = material.DiffuseColor;
		ZAZ_GL(Color4ub)(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
	}
	// Position is reported whatever the caller asked for, so it never shows up as a difference in
	// the next comparison.
	return mask | MaskPosition;
}

void CCommonGLDriver::unsetupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool textureMatrixModeUsed)
{
	// The texture matrices are popped first, while the mode is still GL_TEXTURE. Popping the
	// position matrix before the switch to GL_MODELVIEW would take it from a texture stack. The
	// mask must be the one setupArrays returned, because a set it dropped as missing pushed
	// nothing.
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
		if ((mask & (MaskTexCoord0 << set)) && arrays.TexCoord[set].Type != S3DVertexComponentArrays::ECT_FLOAT)
		{
			setActiveTexture(GL_TEXTURE0 + set);
			ZAZ_GL(PopMatrix)();
		}
	if (textureMatrixModeUsed)
		ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	if (arrays.PositionType != S3DVertexComponentArrays::ECT_FLOAT)
		ZAZ_GL(PopMatrix)();
}

void CCommonGLDriver::setupArrayEnables(u32 mask)
{
	// Brings the client arrays to exactly the given mask without setting any pointers, for code
	// such as draw3DLine that supplies its own. The position array is again taken as enabled.
	const u32 changed = LastAttributeMask ^ mask;
	if (changed & MaskNormal)
		(mask & MaskNormal) ? ZAZ_GL(EnableClientState)(GL_NORMAL_ARRAY) : ZAZ_GL(DisableClientState)(GL_NORMAL_ARRAY);
	if (changed & MaskColor)
		(mask & MaskColor) ? ZAZ_GL(EnableClientState)(GL_COLOR_ARRAY) : ZAZ_GL(DisableClientState)(GL_COLOR_ARRAY);
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
	{
		const u32 bit = MaskTexCoord0 << set;
		if (!(changed & bit))
			continue;
		setClientActiveTexture(GL_TEXTURE0 + set);
		(mask & bit) ? ZAZ_GL(EnableClientState)(GL_TEXTURE_COORD_ARRAY)
		             : ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
	}
	LastAttributeMask = mask | MaskPosition;
}

// ---- primitive types

void CCommonGLDriver::drawPrimitives(const void* indexList, u32 n, scene::E_PRIMITIVE_TYPE pType, GLenum indexType,
                                     const SMaterial& material)
{
	// What n counts depends on the type: triangles, quads or separate lines for most, but vertices
	// for a line loop and a polygon. Ten triangles of a strip take 12 indices, and three quads of
	// a quad strip take 8.
	if (material.getFlag(EMF_WIREFRAME))
	{
		drawWireframe(indexList, n, pType, indexType);
		return;
	}
	// A point cloud sends the same indices as GL_POINTS, so a vertex shared by several triangles
	// is drawn once per reference. Line types ignore the flag.
	const bool points = material.getFlag(EMF_POINTCLOUD);
	auto draw = [&](GLenum mode, u32 count) { ZAZ_GL(DrawElements)(mode, count, indexType, indexList); };
	switch (pType)
	{
	case scene::EPT_LINE_STRIP: draw(GL_LINE_STRIP, n + 1); break;
	case scene::EPT_LINE_LOOP: draw(GL_LINE_LOOP, n); break;
	case scene::EPT_LINES: draw(GL_LINES, 2 * n); break;
	case scene::EPT_TRIANGLE_STRIP: draw(points ? GL_POINTS : GL_TRIANGLE_STRIP, n + 2); break;
	case scene::EPT_TRIANGLE_FAN: draw(points ? GL_POINTS : GL_TRIANGLE_FAN, n + 2); break;
	case scene::EPT_TRIANGLES: draw(points ? GL_POINTS : GL_TRIANGLES, 3 * n); break;
	case scene::EPT_QUAD_STRIP: draw(points ? GL_POINTS : GL_TRIANGLE_STRIP, 2 * n + 2); break;
	case scene::EPT_POLYGON: draw(points ? GL_POINTS : GL_TRIANGLE_FAN, n); break;
	// OpenGL ES has no quads, so each is a fan of four indices in a call of its own. With 16-bit
	// indices quad 2 starts 16 bytes into the list.
	case scene::EPT_QUADS:
		if (points)
			draw(GL_POINTS, 4 * n);
		else
			for (u32 i = 0; i < n; ++i)
				ZAZ_GL(DrawElements)(GL_TRIANGLE_FAN, 4, indexType, offsetIndices(indexList, 4 * i * indexSize(indexType)));
		break;
	default: break;
	}
}

void CCommonGLDriver::drawWireframe(const void* indexList, u32 n, scene::E_PRIMITIVE_TYPE pType, GLenum indexType)
{
	const u32 size = indexSize(indexType);
	// Usable when the outline's indices are neighbours in the list. It also works with a list in a
	// buffer object, as it needs just an offset.
	auto loop = [&](u32 first, u32 count) {
		ZAZ_GL(DrawElements)(GL_LINE_LOOP, count, indexType, offsetIndices(indexList, first * size));
	};
	//! Indices that do not follow each other in the list are gathered in client memory first.
	auto loopOf = [&](const u32* positions, u32 count) {
		// A null list leaves nothing to read on the CPU, for instance when the indices sit in a
		// bound element buffer, and the primitive is skipped.
		if (!indexList)
			return;
		// Four entries are enough because the largest outline gathered is a quad.
		u32 gathered[4];
		for (u32 i = 0; i < count; ++i)
			gathered[i] = indexType == GL_UNSIGNED_INT ? static_cast<const u32*>(indexList)[positions[i]]
			                                           : static_cast<const u16*>(indexList)[positions[i]];
		if (indexType == GL_UNSIGNED_INT)
			ZAZ_GL(DrawElements)(GL_LINE_LOOP, count, indexType, gathered);
		else
		{
			// The index type passed to OpenGL is still 16 bits, so the gathered values must be
			// narrowed to match. They came from a u16 list and fit.
			u16 shorts[4];
			for (u32 i = 0; i < count; ++i)
				shorts[i] = static_cast<u16>(gathered[i]);
			ZAZ_GL(DrawElements)(GL_LINE_LOOP, count, indexType, shorts);
		}
	};
	switch (pType)
	{
	case scene::EPT_LINE_STRIP: ZAZ_GL(DrawElements)(GL_LINE_STRIP, n + 1, indexType, indexList); break;
	case scene::EPT_LINE_LOOP: ZAZ_GL(DrawElements)(GL_LINE_LOOP, n, indexType, indexList); break;
	case scene::EPT_LINES: ZAZ_GL(DrawElements)(GL_LINES, 2 * n, indexType, indexList); break;
	// Triangle i of a strip uses indices i, i + 1 and i + 2, which are neighbours, so no gathering
	// is needed. Shared edges are drawn more than once.
	case scene::EPT_TRIANGLE_STRIP:
		for (u32 i = 0; i < n; ++i)
			loop(i, 3);
		break;
	case scene::EPT_TRIANGLE_FAN:
		// The outline of each triangle of the fan, and nothing filled.
		for (u32 i = 0; i < n; ++i)
		{
			const u32 positions[3] = {0, i + 1, i + 2};
			loopOf(positions, 3);
		}
		break;
	case scene::EPT_TRIANGLES:
		for (u32 i = 0; i < n; ++i)
			loop(3 * i, 3);
		break;
	case scene::EPT_QUAD_STRIP:
		for (u32 i = 0; i < n; ++i)
		{
			// The last two corners are swapped because a quad strip stores its vertices in zigzag
			// order. Quad 1 is outlined as 2, 3, 5, 4; taking 2, 3, 4, 5 would cross the outline.
			const u32 positions[4] = {2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2};
			loopOf(positions, 4);
		}
		break;
	case scene::EPT_QUADS:
		for (u32 i = 0; i < n; ++i)
			loop(4 * i, 4);
		break;
	case scene::EPT_POLYGON: loop(0, n); break;
	default: break;
	}
}

// ---- lines

void CCommonGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	// The pending batch is drawn first, so the line appears after what was issued before it and
	// the state changes below do not affect that batch.
	flush();
	setRenderStates3DMode();
	// Counted by hand, as the line does not pass through the base class's draw call.
	++DrawCalls;
	applyMatricesChanges(false);
	setupArrayEnables(MaskPosition);
	ZAZ_GL(Color4ub)(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
	const GLfloat line[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
	// The pointer refers to a local array. That holds because DrawArrays takes client data before
	// it returns, and because no array buffer is bound here: uploads and hardware draws bind 0
	// when done.
	ZAZ_GL(VertexPointer)(3, GL_FLOAT, 0, line);
	ZAZ_GL(DrawArrays)(GL_LINES, 0, 2);
}

// ---- buffer objects

void CCommonGLDriver::bindBuffer(GLenum target, u32 name)
{
	// The shadow copy avoids redundant binds. It stays correct only if binds of these two targets
	// go through this method; a direct BindBuffer call would make a later needed bind be skipped.
	// A target other than GL_ARRAY_BUFFER is treated as the element buffer.
	u32& shadow = target == GL_ARRAY_BUFFER ? ShadowState.ArrayBuffer : ShadowState.ElementBuffer;
	if (shadow == name)
		return;
	ZAZ_GL(BindBuffer)(target, name);
	shadow = name;
}

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
	// A buffer qualifies as soon as either its vertices or its indices may be mapped; the other
	// half is then drawn from client memory.
	if (!mb || (mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER &&
	            mb->getHardwareMappingHint_Index() == scene::EHM_NEVER))
		return nullptr;
	auto* link = new SHWBufferLink_opengl(mb);
	HWBufferMap.insert(mb, link);
	link->ChangedID_Vertex = mb->getChangedID_Vertex();
	link->ChangedID_Index = mb->getChangedID_Index();
	link->Mapped_Vertex = mb->getHardwareMappingHint_Vertex();
	link->Mapped_Index = mb->getHardwareMappingHint_Index();
	// The change IDs were just copied and already match, yet the first upload still happens
	// because the buffer names are 0. On failure deleteHardwareBuffer also frees a name generated
	// before the error, and the caller gets null.
	if (!updateHardwareBuffer(link))
	{
		deleteHardwareBuffer(link);
		return nullptr;
	}
	return link;
}

// Uploads bytes of data, creating the buffer object on first use. The name and size are updated in
// place for the link. It returns false if no name could be generated or OpenGL reported an error
// during the upload.
bool CCommonGLDriver::updateBufferObject(GLenum target, u32& name, u32& size, const void* data, u32 bytes,
                                         scene::E_HARDWARE_MAPPING hint)
{
	if (!name)
		ZAZ_GL(GenBuffers)(1, &name);
	if (!name)
		return false;
	bindBuffer(target, name);
	// Errors left by earlier calls are drained, so that the check at the end judges this upload
	// alone.
	while (ZAZ_GL(GetError)() != GL_NO_ERROR)
	{
	}
	// The store grows but does not shrink. A 1000-byte store receiving 600 bytes is partly
	// overwritten and keeps its size; 1200 bytes reallocate it. The usage hint takes effect only
	// on reallocation.
	if (bytes > size)
	{
		ZAZ_GL(BufferData)(target, bytes, data, usageOf(hint));
		size = bytes;
	}
	else
		ZAZ_GL(BufferSubData)(target, 0, bytes, data);
	// Left bound, the buffer would make OpenGL read later client pointers as offsets into it.
	bindBuffer(target, 0);
	return ZAZ_GL(GetError)() == GL_NO_ERROR;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* base)
{
	auto* link = static_cast<SHWBufferLink_opengl*>(base);
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	// Vertices are uploaded when the mesh buffer reports a new change ID or when no buffer object
	// exists yet. Indices are handled the same way below, independently, so changing one does not
	// upload the other.
	if (link->Mapped_Vertex != scene::EHM_NEVER &&
	    (link->ChangedID_Vertex != mb->getChangedID_Vertex() || !link->VertexBuffer))
	{
		link->ChangedID_Vertex = mb->getChangedID_Vertex();
		S3DVertexComponentArrays arrays;
		if (mb->getVertexType() == EVT_COMPONENT_ARRAYS)
			arrays = *static_cast<const S3DVertexComponentArrays*>(mb->getVertices());
		else
			arrays.assign(const_cast<void*>(mb->getVertices()), mb->getVertexType());
		// One block of count * stride bytes is taken from the position onwards, so the vertices
		// must be interleaved with the position first. drawDirect relies on the same layout when
		// it turns pointers into offsets from the position.
		if (!arrays.Position || !updateBufferObject(GL_ARRAY_BUFFER, link->VertexBuffer, link->VertexBufferSize,
		                                            arrays.Position, mb->getVertexCount() * arrays.PositionStride,
		                                            link->Mapped_Vertex))
			return false;
	}
	if (link->Mapped_Index != scene::EHM_NEVER &&
	    (link->ChangedID_Index != mb->getChangedID_Index() || !link->IndexBuffer))
	{
		link->ChangedID_Index = mb->getChangedID_Index();
		const u32 bytes = mb->getIndexCount() * (mb->getIndexType() == EIT_32BIT ? 4 : 2);
		return updateBufferObject(GL_ELEMENT_ARRAY_BUFFER, link->IndexBuffer, link->IndexBufferSize,
		                          mb->getIndices(), bytes, link->Mapped_Index);
	}
	return true;
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* base)
{
	auto* link = static_cast<SHWBufferLink_opengl*>(base);
	if (!updateHardwareBuffer(link))
		return;
	link->LastUsed = 0;
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const void* vertices = mb->getVertices();
	const void* indices = mb->getIndices();
	const bool vertexObject = link->Mapped_Vertex != scene::EHM_NEVER;
	const bool indexObject = link->Mapped_Index != scene::EHM_NEVER;
	if (vertexObject)
		bindBuffer(GL_ARRAY_BUFFER, link->VertexBuffer);
	if (indexObject)
	{
		bindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBuffer);
		// Null now stands for offset 0 in the bound element buffer.
		indices = nullptr;
	}
	// The range starts at 0 because the upload covers the whole vertex array. The last argument
	// follows the vertex object alone: with just the indices in hardware, the vertices are still
	// real client pointers.
	drawDirect(vertices, indices, 0, mb->getVertexCount(), mb->getIndexCount() / 3, mb->getVertexType(),
	           mb->getPrimitiveType(), mb->getIndexType(), vertexObject);
	// Both targets are unbound so that the next draw from client memory is not read as buffer
	// offsets.
	if (vertexObject)
		bindBuffer(GL_ARRAY_BUFFER, 0);
	if (indexObject)
		bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* base)
{
	if (!base)
		return;
	auto* link = static_cast<SHWBufferLink_opengl*>(base);
	if (link->VertexBuffer)
		ZAZ_GL(DeleteBuffers)(1, &link->VertexBuffer);
	if (link->IndexBuffer)
		ZAZ_GL(DeleteBuffers)(1, &link->IndexBuffer);
	// The OpenGL names have to be deleted before this call, as the link that holds them is handed
	// over to the base class.
	CNullDriver::deleteHardwareBuffer(link);
}

// ---- process buffers

IDriverBinding* CCommonGLDriver::createBinding() { return new SBinding(); }

// Fills an empty slot on first use. The result is null without a slot, or when the slot holds
// another driver's binding, which is left in place.
IBatchBinding* CCommonGLDriver::ensureBinding(IDriverBinding** slot)
{
	if (!slot)
		return nullptr;
	if (!*slot)
		*slot = createBinding();
	return asBinding(*slot);
}

namespace
{
// Checks position, normal and texture coordinates named in the mask. Colours are not part of the
// test.
bool hasFloatComponents(const S3DVertexComponentArrays& arrays, u32 mask)
{
	const u32 Float = S3DVertexComponentArrays::ECT_FLOAT;
	if (((mask & MaskPosition) && arrays.PositionType != Float) || ((mask & MaskNormal) && arrays.NormalType != Float))
		return false;
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
		if ((mask & (MaskTexCoord0 << set)) && arrays.TexCoord[set].Type != Float)
			return false;
	return true;
}

//! Points the requested components of arrays at the baked copy of a compiled mesh buffer, so that filling
//! them rewrites the batch: vertex v of the caller's range lands on the segment's vertex v - vertexStart.
//! Refused for a range larger than the segment.
bool pointIntoBatch(SBinding& binding, u32 vertexStart, u32 vertexEnd, u32 mask, S3DVertexComponentArrays& arrays)
{
	// Any storage kept from before the compile is dropped, because the vertices are now written
	// straight into the batch.
	binding.release();
	const scene::IBatchList* list = binding.getBatchList();
	const scene::CBatchBuffer* buffer = list->getBuffer(binding.getBatch());
	// Producers write floats: a batch moved to hardware or quantised cannot take them.
	// Intended: corrupted data: floats were written over a quantised batch's vertices or into memory no longer the batch's.
	if (!buffer || !buffer->getBuffers().VertexStart || !hasFloatComponents(buffer->Vertices, mask))
		return false;
	u16 first, end;
	list->getSegmentVertexRange(binding.getBatch(), binding.getSegment(), first, end);
	// Intended: corrupted data: a range larger than the segment had the producer overwrite the neighbouring segments.
	if (vertexEnd < vertexStart || vertexEnd - vertexStart > static_cast<u32>(end - first))
		return false;
	const S3DVertexComponentArrays& batch = buffer->Vertices;
	// Shifts from the caller's numbering to the batch's. With first 300, vertexStart 100 and
	// stride 24 the shift is 4800 bytes, so the caller's vertex 100 lands on batch vertex 300. It
	// is signed because the segment may begin below vertexStart. One shift serves all components,
	// which needs them interleaved with a common stride.
	const intptr_t shift = (static_cast<intptr_t>(first) - static_cast<intptr_t>(vertexStart)) *
	                       static_cast<intptr_t>(batch.PositionStride);
	auto point = [shift](auto*& to, auto* from, u32& toStride, u32 fromStride) {
		to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(reinterpret_cast<intptr_t>(from) + shift);
		toStride = fromStride;
	};
	if (mask & MaskPosition)
		point(arrays.Position, batch.Position, arrays.PositionStride, batch.PositionStride);
	if (mask & MaskNormal)
		point(arrays.Normal, batch.Normal, arrays.NormalStride, batch.NormalStride);
	if (mask & MaskColor)
		point(arrays.Color0, batch.Color0, arrays.Color0Stride, batch.Color0Stride);
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
		if (mask & (MaskTexCoord0 << set))
			point(arrays.TexCoord[set].Coord, batch.TexCoord[set].Coord, arrays.TexCoord[set].Stride,
			      batch.TexCoord[set].Stride);
	return true;
}
} // namespace

// Hands out memory for vertices processed on the CPU and points arrays at it, indexed by absolute
// vertex number. A temporary request gets a fresh process buffer, while a binding request gets
// storage kept across frames or, for a compiled mesh buffer, its place in the batch. The answer is
// one of the codes below, and the caller must check it before writing.
u32 CCommonGLDriver::getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 mask, E_PROCESS_BUFFER_TYPE type,
                                      S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate)
{
	const u32 Filled = 4, FilledBatch = 5, Nothing = 8, Held = 16, HeldOther = 9;
	if (type == EPBT_TEMPORARY)
	{
		// A temporary buffer is refused when the binding already has kept storage or a place in a
		// batch, so the caller learns that processed vertices have a home there.
		const SBinding* held = binding ? asBinding(*binding) : nullptr;
		if (held && (held->Storage || held->getBatchList()))
			return Held;
		if (vertexStart >= vertexEnd || !mask)
			return Nothing;
		const u32 stride = detail::getStrides(mask, arrays);
		void* storage = allocProcessBuffer(static_cast<s32>((vertexEnd - vertexStart) * stride));
		if (!storage)
			return Nothing;
		// The pointers are biased by vertexStart, so releaseProcessBuffer needs the same start and
		// stride to find the allocation again.
		detail::assignPointers(biased<unsigned char>(storage, vertexStart, stride), stride, mask, arrays);
		return Filled;
	}
	if (type != EPBT_BINDING || !binding)
		return Filled;
	if (!*binding)
		*binding = createBinding();
	SBinding* held = asBinding(*binding);
	if (!held)
		return Nothing;
	// A place in a batch takes precedence over private storage. If the batch cannot take the data
	// the answer is Nothing, and no private storage is made instead.
	if (held->getBatchList())
		return pointIntoBatch(*held, vertexStart, vertexEnd, mask, arrays) ? FilledBatch : Nothing;
	// An exact match reuses the storage with its content from earlier calls. Just the pointers are
	// computed anew, since arrays belongs to the caller.
	if (held->Storage && held->VertexStart == vertexStart && held->VertexEnd == vertexEnd && held->Mask == mask)
	{
		const u32 stride = detail::getStrides(mask, arrays);
		detail::assignPointers(biased<unsigned char>(held->Storage, vertexStart, stride), stride, mask, arrays);
		return Filled;
	}
	// Without permission to allocate, nothing is changed: HeldOther tells that storage exists for
	// another range or mask, Held that there is none.
	if (!allocate)
		return held->Storage ? HeldOther : Held;
	// The old storage goes before the new request is checked, so an empty range or a failed
	// allocation leaves the binding empty.
	held->release();
	if (vertexStart >= vertexEnd || !mask)
		return Nothing;
	const u32 stride = detail::getStrides(mask, arrays);
	held->Storage = new (std::nothrow) u8[static_cast<size_t>(vertexEnd - vertexStart) * stride];
	if (!held->Storage)
		return Nothing;
	// The description is recorded after the allocation has succeeded, so a later request cannot
	// match storage that does not exist.
	held->VertexStart = vertexStart;
	held->VertexEnd = vertexEnd;
	held->Mask = mask;
	held->Stride = stride;
	detail::assignPointers(biased<unsigned char>(held->Storage, vertexStart, stride), stride, mask, arrays);
	return Filled;
}

void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride)
{
	// A temporary buffer is passed as the biased pointer of the component at offset 0. Adding
	// vertexStart * stride restores the allocated address: 100 vertices of 24 bytes give 2400. For
	// EPBT_BINDING the argument is the binding itself; its storage is freed and the object stays
	// in its slot for reuse.
	if (type == EPBT_TEMPORARY)
		zaz::releaseProcessBuffer(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(buffer) +
		                                                  static_cast<uintptr_t>(vertexStart) * stride));
	else if (type == EPBT_BINDING)
		if (SBinding* held = asBinding(static_cast<IDriverBinding*>(buffer)))
			held->release();
}
} // namespace video
} // namespace zaz
