// zaz::scene::IColladaMesh: the mesh interface of every mesh built from a binary scene file.
#ifndef ZAZ_I_COLLADA_MESH_H
#define ZAZ_I_COLLADA_MESH_H

#include "../IMesh.h"
#include "../zazArray.h"
#include "collada/IObject.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
//! When a node asks a mesh to prepare a buffer: as it registers the buffer, or just before drawing it.
enum E_PREPARE_BUFFER_STEP
{
	EPBS_REGISTRATION = 0,
	EPBS_RENDERING = 1
};

//! Answers of onPrepareBufferForRendering: the driver's process-buffer codes, or nothing to prepare.
enum E_PREPARE_BUFFER_RESULT
{
	//! A temporary process buffer was filled: release it after the draw.
	EPBR_FILLED = 4,
	//! A buffer bound to the driver was filled (a static batch draws it).
	EPBR_FILLED_BINDING = 5,
	EPBR_NOTHING = 8,
	EPBR_HELD_OTHER = 9,
	//! The buffer is drawn as it is.
	EPBR_UNCHANGED = 16
};

//! Kinds: 0 static, 1 morphing, 2 skinned, 3 modular skinned. Deforming kinds fill process buffers
//! through the two hooks; a static mesh has nothing to prepare.
class IColladaMesh : public IMesh, public collada::IObject
{
public:
	IColladaMesh(const c8* uid, const collada::CColladaDatabase& collada) : IObject(uid, collada) {}

	virtual s32 getType() const = 0;
	virtual void onAnimate(u32 /*timeMs*/) {}
	virtual u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP /*step*/, video::IVideoDriver* /*driver*/,
	                                        u32 /*bufferIndex*/)
	{
		return EPBR_UNCHANGED;
	}
	virtual void releaseProcessBuffer(video::IVideoDriver* /*driver*/, u32 /*bufferIndex*/) {}

	//! The stored material bound to each buffer (null where none is bound); filled by the database.
	core::array<const collada::SMaterial*> m_BufferMaterials;
	//! A process buffer is filled and not yet released: nodes then ask for no preparation at draw time.
	bool m_BufferPrepared = false;
};
} // namespace scene
} // namespace zaz

#endif
