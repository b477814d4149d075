// The animated mesh node: frame timing, material copies, per-pass drawing, debug overlays, shadow, cloning.
#include "CAnimatedMeshSceneNode.h"

#include "CShadowVolumeSceneNode.h"
#include "CSkinnedMesh.h"
#include "IAnimatedMeshMD3.h"
#include "IAttributes.h"
#include "IBoneSceneNode.h"
#include "IMaterialRenderer.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SSkinMeshBuffer.h"
#include "normalArrowMatrix.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
const video::SColor NODE_BOX_COLOR(0xFFFFFFFF);
const video::SColor BUFFER_BOX_COLOR(0xFF8080BE);
const video::SColor SKELETON_COLOR(0xFFFF4233);

// Serves as the test for a skinned mesh throughout this node: null for no mesh, for another mesh
// type, and for a mesh that reports the skinned type without being a CSkinnedMesh.
CSkinnedMesh* asSkinned(IAnimatedMesh* mesh)
{
	return mesh && mesh->getMeshType() == EAMT_SKINNED ? dynamic_cast<CSkinnedMesh*>(mesh) : nullptr;
}
} // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : IAnimatedMeshSceneNode(id, position, rotation, scale), FrameTimeBase(os::Timer::getTime())
{
	// With a mesh, this ends in setCurrentFrame, which sets the time base anew; a null mesh leaves
	// the base taken above.
	setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
	if (Mesh)
		Mesh->drop();
	if (Shadow)
		Shadow->drop();
	if (EndCallback)
		EndCallback->drop();
	releaseJoints();
}

// ---- frames

f32 CAnimatedMeshSceneNode::buildFrameNr(u32 timeMs)
{
	// Unsigned subtraction stays right when the millisecond clock wraps: a base of 0xFFFFFFF0 and
	// a time of 0x10 give 32.
	const u32 elapsed = timeMs - FrameTimeBase;
	if (TransitionRate != 0.0f)
	{
		// The blend grows with the time since the base. At a rate of 0.25 it is 0.5 after 2 ms;
		// after 5 ms it would be 1.25, so blend and rate both go to zero and the transition is
		// over.
		TransitionBlend = f32(elapsed) * TransitionRate;
		if (TransitionBlend > 1.0f)
			TransitionBlend = TransitionRate = 0.0f;
	}
	// Returns before any division by the speed. A range of one frame also never reaches the end
	// callback below.
	if (StartFrame == EndFrame || FramesPerMs == 0.0f)
		return f32(StartFrame);
	if (Looping)
	{
		// Forwards, frames 10 to 20 at 0.5 per ms last 20 ms: after 25 ms the remainder is 5,
		// which gives 10 + 2.5 = 12.5. At -0.5 the count starts at the end frame and gives 20 -
		// 2.5 = 17.5.
		const f32 first = f32(FramesPerMs > 0.0f ? StartFrame : EndFrame);
		const f32 lengthMs = std::fabs(f32(EndFrame - StartFrame) / FramesPerMs);
		// A very slow speed can give a length beyond u32, and converting such a float is
		// undefined, so it is capped first.
		const u32 length = lengthMs >= 4294967295.0f ? 0xFFFFFFFFu : u32(lengthMs);
		// A loop shorter than a millisecond has no time to show anything but its first frame.
		if (length == 0)
			return first;
		return first + f32(elapsed % length) * FramesPerMs;
	}
	if (FramesPerMs > 0.0f)
	{
		const f32 frame = f32(StartFrame) + f32(elapsed) * FramesPerMs;
		if (frame <= f32(EndFrame))
			return frame;
		// Called on each evaluation past the end, not just once, for as long as the range and time
		// base stay the same.
		if (EndCallback)
			EndCallback->animationEnded(this);
		return f32(EndFrame);
	}
	const f32 frame = f32(EndFrame) + f32(elapsed) * FramesPerMs;
	if (frame >= f32(StartFrame))
		return frame;
	if (EndCallback)
		EndCallback->animationEnded(this);
	return f32(StartFrame);
}

// Sorts the two ends, then clamps them to the mesh: with 25 frames, (30, 10) becomes 10 to 24. It
// also restarts playback, so set the speed first: its sign decides at which end the range begins.
bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
	// Without a mesh there is no last frame to clamp to.
	const s32 last = Mesh ? s32(Mesh->getFrameCount()) - 1 : 0x7FFFFFFF;
	if (end < begin)
	{
		const s32 swapped = begin;
		begin = end;
		end = swapped;
	}
	StartFrame = core::min_(core::max_(begin, 0), last);
	EndFrame = core::min_(core::max_(end, StartFrame), last);
	// Intended: wrong result: a range played backwards begins at its end frame; set to its start frame, with the time counted from the end frame, a backwards animation had already run out.
	setCurrentFrame(f32(FramesPerMs < 0.0f ? EndFrame : StartFrame));
	return true;
}

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
	// Frames outside the current range are pulled to its nearer end, so the range has to be set
	// before the frame.
	CurrentFrame = core::min_(core::max_(frame, f32(StartFrame)), f32(EndFrame));
	// The base from which buildFrameNr gives this frame again: a negative speed counts from the end frame.
	s32 shownFor = 0;
	if (FramesPerMs > 0.0f)
		shownFor = s32((CurrentFrame - f32(StartFrame)) / FramesPerMs);
	else if (FramesPerMs < 0.0f)
		shownFor = s32((CurrentFrame - f32(EndFrame)) / FramesPerMs);
	// Moves the base into the past by the time needed to reach the frame. In a range of 10 to 20,
	// frame 15 at 0.5 per ms lies 10 ms after frame 10; at -0.5 it lies 10 ms after frame 20.
	FrameTimeBase = os::Timer::getTime() - u32(shownFor);
	beginTransition();
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback)
{
	// Grabbing the new callback before dropping the old one keeps it alive when both are the same
	// object. Null just removes the callback.
	if (callback)
		callback->grab();
	if (EndCallback)
		EndCallback->drop();
	EndCallback = callback;
}

bool CAnimatedMeshSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE anim)
{
	// The type check is what permits the static_cast below.
	if (!Mesh || Mesh->getMeshType() != EAMT_MD2 || anim < 0 || anim >= EMAT_COUNT)
		return false;
	s32 begin = 0, end = 0, fps = 0;
	static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameLoop(anim, begin, end, fps);
	// Speed before range, because setFrameLoop picks the starting frame and time base from the
	// speed.
	setAnimationSpeed(f32(fps));
	setFrameLoop(begin, end);
	return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* animationName)
{
	if (!Mesh || Mesh->getMeshType() != EAMT_MD2)
		return false;
	s32 begin = 0, end = 0, fps = 0;
	// An unknown name leaves the speed and range as they were.
	if (!static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameLoop(animationName, begin, end, fps))
		return false;
	setAnimationSpeed(f32(fps));
	setFrameLoop(begin, end);
	return true;
}

// ---- mesh and materials

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	// Grabbed before the old mesh is dropped, so that setting the same mesh again cannot destroy
	// it in between.
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	Box = Mesh->getBoundingBox();
	if (IMesh* frameZero = Mesh->getMesh(0, 0, -1, -1))
		copyMaterials(frameZero);
	// The count is one past the last frame; setFrameLoop clamps it. Mesh must be assigned by now,
	// as the clamp reads its frame count.
	setFrameLoop(0, s32(Mesh->getFrameCount()));
}

void CAnimatedMeshSceneNode::copyMaterials(IMesh* frameZero)
{
	Materials.clear();
	// A missing buffer repeats the material of the buffer before it.
	video::SMaterial material;
	for (u32 i = 0; i < frameZero->getMeshBufferCount(); ++i)
	{
		if (IMeshBuffer* buffer = frameZero->getMeshBuffer(i))
			material = buffer->getMaterial();
		// One entry per buffer index, missing buffers included, so that Materials[i] keeps
		// belonging to buffer i in drawBuffers.
		Materials.push_back(material);
	}
}

video::SMaterial* CAnimatedMeshSceneNode::getMaterial(u32 i)
{
	return i < Materials.size() ? &Materials[i] : ISceneNode::getMaterial(i);
}

const core::aabbox3df& CAnimatedMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : Box;
}

IMesh* CAnimatedMeshSceneNode::frameMesh()
{
	// A mesh without frames has nothing to show, and its frame range is -1 to -1.
	if (!Mesh || Mesh->getFrameCount() == 0)
		return nullptr;
	// The fraction is cut off: 12.75 asks for frame 12.
	return Mesh->getMesh(s32(CurrentFrame), 255, StartFrame, EndFrame);
}

bool CAnimatedMeshSceneNode::isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const
{
	// Without a driver or a renderer for the type, the material counts as solid.
	video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(u32(material.MaterialType)) : nullptr;
	return renderer && renderer->isTransparent();
}

// ---- scene graph

void CAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
	CurrentFrame = buildFrameNr(timeMs);
	// A skinned mesh is posed only in render, so its Box stays the one taken in setMesh; other
	// meshes take the box of the frame now shown.
	if (Mesh && Mesh->getMeshType() != EAMT_SKINNED)
		if (IMesh* mesh = frameMesh())
			Box = mesh->getBoundingBox();
	IAnimatedMeshSceneNode::OnAnimate(timeMs);
}

void CAnimatedMeshSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// render counts its calls from here, which is how it recognises the first call after
	// registration and does the shadow update and debug drawing only once.
	PassCount = 0;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	bool solid = false, transparent = false;
	// Looks for both kinds and stops once it has them. A node with mixed materials registers for
	// two passes, and one without materials for none.
	for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
	{
		if (isTransparent(driver, Materials[i]))
			transparent = true;
		else
			solid = true;
	}
	if (SceneManager)
	{
		if (solid)
			SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, NODE_OWN_LAYER);
		if (transparent)
			SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr,
			                                       NODE_OWN_LAYER);
	}
	IAnimatedMeshSceneNode::OnRegisterSceneNode();
}

// Needs a skinned mesh, which render checks before calling. In control mode the bone nodes drive
// the mesh; otherwise the animation at the current frame does.
void CAnimatedMeshSceneNode::poseSkinnedMesh()
{
	CSkinnedMesh* skinned = asSkinned(Mesh);
	if (JointMode == EJUOR_CONTROL)
		skinned->transferJointsToMesh(JointChildSceneNodes);
	else
		skinned->animateMesh(getFrameNr(), 1.0f);
	skinned->skinMesh();
	if (JointMode == EJUOR_READ)
	{
		// Read mode copies the joints back after the pose is made, and only then updates what
		// hangs below the bones, so that attached nodes follow this pose and not the previous one.
		skinned->recoverJointsFromMesh(JointChildSceneNodes);
		updateBoneSubtrees();
	}
}

// The placement used for drawing buffers, which RenderFromIdentity turns into identity. The normal
// arrows and buffer boxes use placedBufferTransform directly and ignore that switch.
core::matrix4 CAnimatedMeshSceneNode::bufferTransform(IMesh* mesh, u32 i) const
{
	return RenderFromIdentity ? core::matrix4() : placedBufferTransform(mesh, i);
}

core::matrix4 CAnimatedMeshSceneNode::placedBufferTransform(IMesh* mesh, u32 i) const
{
	if (CSkinnedMesh* skinned = asSkinned(Mesh))
		if (mesh == skinned && i < skinned->getMeshBuffers().size())
			return AbsoluteTransformation * skinned->getMeshBuffers()[i]->Transformation;
	return AbsoluteTransformation;
}

void CAnimatedMeshSceneNode::drawBuffers(video::IVideoDriver* driver, IMesh* mesh, bool transparentPass)
{
	// The half-transparent debug view draws every buffer in the first call of a frame, whatever its pass.
	const bool halfTransparent = (DebugDataVisible & 0x10) && PassCount == 1;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		// Buffers beyond the copies made from frame 0 draw with their own material.
		const video::SMaterial& own = i < Materials.size() ? Materials[i] : buffer->getMaterial();
		// Sends each buffer to exactly one of the two passes, by the node's material copy where
		// there is one.
		if (!halfTransparent && isTransparent(driver, own) != transparentPass)
			continue;
		driver->setTransform(video::ETS_WORLD, bufferTransform(mesh, i));
		if (halfTransparent && own.MaterialType != video::EMT_TRANSPARENT_ADD_COLOR)
		{
			// Works on a copy, so the debug view leaves the node's own material unchanged.
			video::SMaterial seeThrough = own;
			seeThrough.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
			driver->setMaterial(seeThrough);
		}
		else
			driver->setMaterial(own);
		driver->drawMeshBuffer(buffer);
	}
}

void CAnimatedMeshSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !Mesh)
		return;
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	// Counted before drawing, so the first call sees 1, the value tested here and in drawBuffers.
	++PassCount;
	IMesh* mesh = nullptr;
	if (asSkinned(Mesh))
	{
		// Skinned meshes are posed in every render call, so a node registered for both passes goes
		// through this twice.
		poseSkinnedMesh();
		mesh = Mesh;
	}
	else
		mesh = frameMesh();
	if (!mesh)
		return;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (Shadow && PassCount == 1)
		Shadow->updateShadowVolumes();
	drawBuffers(driver, mesh, transparentPass);
	// drawBuffers leaves the transform of its last buffer set; the overlays expect the node's.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (DebugDataVisible && PassCount == 1)
		drawDebugData(driver, mesh);
}

// ---- debug overlays

IMesh* CAnimatedMeshSceneNode::debugArrow(const c8* name, video::SColor c0, video::SColor c1, f32 height,
                                          f32 cylinderHeight, f32 width0, f32 width1)
{
	// When adding yields no mesh, the one known under this name is looked up instead. The result
	// can still be null, which callers have to check.
	IAnimatedMesh* arrow = SceneManager->addArrowMesh(name, c0, c1, 4, 8, height, cylinderHeight, width0, width1);
	if (!arrow)
		arrow = SceneManager->getMesh(name);
	return arrow ? arrow->getMesh(0, 255, -1, -1) : nullptr;
}

void CAnimatedMeshSceneNode::drawNormals(video::IVideoDriver* driver, IMesh* mesh)
{
	IMesh* arrow = debugArrow("__debugnormal", video::SColor(0xFF00ECEC), video::SColor(0xFF009999), 1.0f, 0.6f,
	                          0.05f, 0.3f);
	if (!arrow)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		// Arrows are placed in the buffer's space first and then moved with the buffer, so they
		// stay on the surface of skinned parts that have their own transformation.
		const core::matrix4 frame = placedBufferTransform(mesh, b);
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		{
			driver->setTransform(video::ETS_WORLD,
			                     frame * normalArrowMatrix(buffer->getPosition(i), buffer->getNormal(i)));
			for (u32 k = 0; k < arrow->getMeshBufferCount(); ++k)
				driver->drawMeshBuffer(arrow->getMeshBuffer(k));
		}
	}
	// The overlays drawn after this one rely on the node's transform being back in place.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

void CAnimatedMeshSceneNode::drawSkeletonOrTags(video::IVideoDriver* driver)
{
	if (CSkinnedMesh* skinned = asSkinned(Mesh))
	{
		// One line from each joint to each of its children, so a joint without parent or children
		// shows nothing. The joint positions are relative to the node, whose transform is still
		// set.
		const core::array<ISkinnedMesh::SJoint*>& joints = skinned->getAllJoints();
		for (u32 j = 0; j < joints.size(); ++j)
			for (u32 c = 0; c < joints[j]->Children.size(); ++c)
				driver->draw3DLine(joints[j]->GlobalAnimatedMatrix.getTranslation(),
				                   joints[j]->Children[c]->GlobalAnimatedMatrix.getTranslation(), SKELETON_COLOR);
		return;
	}
	if (Mesh->getMeshType() != EAMT_MD3)
		return;
	IAnimatedMeshMD3* md3 = dynamic_cast<IAnimatedMeshMD3*>(Mesh);
	SMD3QuaterionTagList* tags = md3 ? md3->getTagList(s32(getFrameNr()), 255, getStartFrame(), getEndFrame())
	                                 : nullptr;
	IMesh* arrow = debugArrow("__tag_show", video::SColor(0xFFFF0000), video::SColor(0xFF880000), 5.0f, 4.0f, 0.5f,
	                          1.0f);
	if (!tags || !arrow)
		return;
	for (u32 t = 0; t < tags->size(); ++t)
	{
		core::matrix4 placement = (*tags)[t].rotation.getMatrix();
		placement.setTranslation((*tags)[t].position);
		driver->setTransform(video::ETS_WORLD, placement);
		for (u32 k = 0; k < arrow->getMeshBufferCount(); ++k)
			driver->drawMeshBuffer(arrow->getMeshBuffer(k));
	}
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

// Each bit of DebugDataVisible switches one overlay. Order matters, because the material set last
// stays in force: normals are drawn with the depth test, boxes and skeleton without it, and the
// wireframe turns it on again.
void CAnimatedMeshSceneNode::drawDebugData(video::IVideoDriver* driver, IMesh* mesh)
{
	video::SMaterial debugMaterial;
	debugMaterial.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debugMaterial);
	if (DebugDataVisible & 0x02)
		drawNormals(driver, mesh);
	debugMaterial.setFlag(video::EMF_ZBUFFER, false);
	driver->setMaterial(debugMaterial);
	if (DebugDataVisible & 0x01)
		driver->draw3DBox(Box, NODE_BOX_COLOR);
	if (DebugDataVisible & 0x20)
	{
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			if (IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			{
				driver->setTransform(video::ETS_WORLD, placedBufferTransform(mesh, i));
				driver->draw3DBox(buffer->getBoundingBox(), BUFFER_BOX_COLOR);
			}
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	}
	if (DebugDataVisible & 0x04)
		drawSkeletonOrTags(driver);
	if (DebugDataVisible & 0x08)
	{
		debugMaterial.setFlag(video::EMF_LIGHTING, false);
		debugMaterial.setFlag(video::EMF_WIREFRAME, true);
		debugMaterial.setFlag(video::EMF_ZBUFFER, true);
		driver->setMaterial(debugMaterial);
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			if (IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			{
				// Same transform as in drawBuffers, so the wireframe lies on the drawn buffers
				// even with RenderFromIdentity.
				driver->setTransform(video::ETS_WORLD, bufferTransform(mesh, i));
				driver->drawMeshBuffer(buffer);
			}
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	}
}

// ---- shadow, children, copies and attributes

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
                                                                         bool zfailmethod, f32 infinity)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// The volumes need a stencil buffer; without one no shadow is made and the caller gets null.
	if (!driver || !driver->queryFeature(video::EVDF_STENCIL_BUFFER))
		return nullptr;
	if (Shadow)
	{
		os::Printer::log("This node already has a shadow.", ELL_WARNING);
		return nullptr;
	}
	if (!shadowMesh)
		shadowMesh = Mesh;
	// The child list holds one reference; the creation reference stays with this node.
	Shadow = new CShadowVolumeSceneNode(shadowMesh, this, SceneManager, id, zfailmethod, infinity);
	return Shadow;
}

// The node holds references of its own to the shadow and the bone nodes besides those of the child
// list, and both have to go when such a child is removed.
bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
	if (child && child == Shadow)
	{
		// The shadow leaves the child list as well: left there, it would go on drawing volumes no longer updated.
		Shadow->drop();
		Shadow = nullptr;
	}
	if (!IAnimatedMeshSceneNode::removeChild(child))
		return false;
	for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		if (JointChildSceneNodes[i] == child)
		{
			JointChildSceneNodes[i]->drop();
			// The slot is emptied, not erased, so the remaining bone nodes keep their indices.
			JointChildSceneNodes[i] = nullptr;
		}
	return true;
}

ISceneNode* CAnimatedMeshSceneNode::clone()
{
	// The constructor runs setMesh, which resets materials, range, frame and time base. The fields
	// are therefore copied afterwards; the other way round, the copy would start over.
	CAnimatedMeshSceneNode* copy = new CAnimatedMeshSceneNode(Mesh, ID, Position, Rotation, Scale);
	copy->cloneMembers(this);
	copy->Materials = Materials;
	copy->Box = Box;
	copy->FrameTimeBase = FrameTimeBase;
	copy->StartFrame = StartFrame;
	copy->EndFrame = EndFrame;
	copy->FramesPerMs = FramesPerMs;
	copy->CurrentFrame = CurrentFrame;
	copy->JointMode = JointMode;
	copy->TransitionTime = TransitionTime;
	copy->TransitionRate = TransitionRate;
	copy->TransitionBlend = TransitionBlend;
	copy->Looping = Looping;
	copy->ReadOnlyMaterials = ReadOnlyMaterials;
	// Goes through the setter because the copy needs its own reference: its destructor drops the
	// callback too.
	copy->setAnimationEndCallback(EndCallback);
	copy->PassCount = PassCount;
	copy->RenderFromIdentity = RenderFromIdentity;
	copy->MD3Special = MD3Special;
	// The bone nodes and the shadow belong to this node's subtree: the copy makes its own, the bones on
	// first use, the shadow now from the same settings.
	if (CShadowVolumeSceneNode* shadow = static_cast<CShadowVolumeSceneNode*>(Shadow))
		copy->Shadow = new CShadowVolumeSceneNode(shadow->getShadowMesh(), copy, nullptr, shadow->getID(),
		                                          shadow->isZFailMethod(), shadow->getInfinity());
	return copy;
}

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	IAnimatedMeshSceneNode::serializeAttributes(out, options);
	IMeshCache* cache = SceneManager && Mesh ? SceneManager->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(Mesh) : nullptr;
	out->addString("Mesh", name ? name : "");
	out->addBool("Looping", Looping);
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
	// Written as held, in frames per millisecond, despite the attribute's name.
	// deserializeAttributes reads it back unscaled, so a conversion has to be added on both sides
	// or neither.
	out->addFloat("FramesPerSecond", FramesPerMs);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	IAnimatedMeshSceneNode::deserializeAttributes(in, options);
	IMeshCache* cache = SceneManager && Mesh ? SceneManager->getMeshCache() : nullptr;
	// The present mesh's name is kept to tell whether the attributes ask for a different one.
	const core::stringc oldName = cache && cache->getMeshFilename(Mesh) ? cache->getMeshFilename(Mesh) : "";
	const core::stringc newName = in->getAttributeAsString("Mesh");
	Looping = in->getAttributeAsBool("Looping");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
	// Read before a new mesh is set, since setMesh chooses the starting frame by the sign of the
	// speed.
	FramesPerMs = in->getAttributeAsFloat("FramesPerSecond");
	// An unchanged name skips setMesh and so keeps the materials, frame range and current frame.
	// When the new mesh cannot be had, the old one stays.
	if (SceneManager && newName.size() > 0 && !(newName == oldName))
		if (IAnimatedMesh* mesh = SceneManager->getMesh(newName.c_str()))
			setMesh(mesh);
}
} // namespace scene
} // namespace zaz
