// The null driver: registries of textures, image loaders and writers, material renderers and lights, frame
// statistics, hardware-buffer bookkeeping and options.
#include "CNullDriver.h"

#include "../io/replaceFileAtomically.h"
#include "CImage.h"
#include "CNullMaterialRenderer.h"
#include "CZazFactory.h"
#include "IMeshBuffer.h"
#include "osPrinter.h"
#include "osTimer.h"
#include "platform/screen.h"

#include <cstdio>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
//! Loaders and writers in the order they are tried.
IImageLoader* (*const LoaderFactories[])() = {createImageLoaderBMP, createImageLoaderJPG, createImageLoaderTGA,
                                               createImageLoaderPSD, createImageLoaderPCX, createImageLoaderPNG,
                                               createImageLoaderPPM};
// writeImageToFile walks the list filled from this table from the front, so a built-in writer is
// asked before one added later.
IImageWriter* (*const WriterFactories[])() = {createImageWriterBMP, createImageWriterJPG, createImageWriterTGA,
                                               createImageWriterPSD, createImageWriterPCX, createImageWriterPNG,
                                               createImageWriterPPM};
} // namespace

// The link holds a reference to its mesh buffer, whose address is also the key in HWBufferMap. The
// buffer therefore cannot be destroyed, and its address cannot be reused by another one, while the
// link exists.
CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer) : MeshBuffer(meshBuffer)
{
	if (MeshBuffer)
		MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
	if (MeshBuffer)
		MeshBuffer->drop();
}

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
    : FileSystem(io), ViewPort(0, 0, screenSize.Width, screenSize.Height), ScreenSize(screenSize)
{
	setDebugName("CNullDriver");
	// Intended: crash: a driver made without a file system grabbed it and opened files by name through it; without one, no file opens by name.
	if (FileSystem)
		FileSystem->grab();
	// The game's factory may supply its own registry.
	TextureManager = CZazFactory::getInstance()->createTextureManager(this);
	// Created here with the driver as sole owner; the destructor drops it without a null test.
	MeshManipulator = new scene::CMeshManipulator();
	createImageLoadersAndWriters();
	for (bool& enabled : FeatureEnabled)
		enabled = true;
}

// Textures go before the registry that holds them. A derived driver's part is already destroyed
// when this body runs, so even virtual calls made here reach this class's versions and nothing of
// the derived driver.
CNullDriver::~CNullDriver()
{
	if (FileSystem)
		FileSystem->drop();
	MeshManipulator->drop();
	deleteAllTextures();
	delete TextureManager;
	for (u32 i = 0; i < SurfaceLoader.size(); ++i)
		SurfaceLoader[i]->drop();
	for (u32 i = 0; i < SurfaceWriter.size(); ++i)
		SurfaceWriter[i]->drop();
	deleteMaterialRenders();
	removeAllHardwareBuffers();
}

// The reference each factory returns passes straight to the list, so there is no grab here, unlike
// in addExternalImageLoader and addExternalImageWriter. In both cases the destructor drops one
// reference per entry.
void CNullDriver::createImageLoadersAndWriters()
{
	for (IImageLoader* (*create)() : LoaderFactories)
		SurfaceLoader.push_back(create());
	for (IImageWriter* (*create)() : WriterFactories)
		SurfaceWriter.push_back(create());
}

// ---- frame and statistics

bool CNullDriver::beginScene()
{
	// The counters cover one frame: they restart here, drawing adds to them and endScene passes
	// them on. They are not cleared at endScene, so whatever is drawn between endScene and the
	// next beginScene is missing from the statistics.
	PrimitivesDrawn = 0;
	DrawCalls = 0;
	DrawCalls2D = 0;
	TextureBindings = 0;
	return true;
}

bool CNullDriver::swapBuffers(s32)
{
	// The desktop's platform counts the frames presented, which input scripts wait on: the null driver presents its
	// empty ones too.
	platform::swapBuffers();
	return true;
}

bool CNullDriver::endScene()
{
	FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D, TextureBindings);
	// Ages every hardware buffer link by one, so the age limit is counted in calls of endScene and
	// not in time.
	updateAllHardwareBuffers();
	return true;
}

// Mode 0 is the last registered frame, mode 1 the average per second over the last closed window,
// and any other value the running total. All come from the counter, so a frame in progress is not
// included until endScene.
u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
	if (mode == 0)
		return FPSCounter.getPrimitive();
	if (mode == 1)
		return FPSCounter.getPrimitiveAverage();
	return FPSCounter.getPrimitiveTotal();
}

void CNullDriver::drawVertexPrimitiveList(const void*, const void*, u32, u32, u32 primitiveCount, E_VERTEX_TYPE,
                                          scene::E_PRIMITIVE_TYPE, E_INDEX_TYPE, IDriverBinding**)
{
	// Nothing is rendered; the call only feeds the statistics that endScene registers.
	++DrawCalls;
	PrimitivesDrawn += primitiveCount;
}

bool CNullDriver::checkPrimitiveCount(u32 primitiveCount) const
{
	// The limit itself is still allowed; only a count above it is logged and refused.
	const u32 limit = getMaximalPrimitiveCount();
	if (primitiveCount <= limit)
		return true;
	c8 text[128];
	snprintf(text, sizeof(text), "Could not draw triangles, too many primitives(%u), maxium is %u.", primitiveCount,
	         limit);
	os::Printer::log(text, ELL_ERROR);
	return false;
}

void CNullDriver::printVersion() const
{
	core::stringc text("Using renderer: ");
	// The name is wide text and is narrowed one character at a time, which keeps only characters
	// that fit a c8, such as ASCII.
	for (const wchar_t* c = getName(); *c; ++c)
		text += static_cast<c8>(*c);
	os::Printer::log(text.c_str(), ELL_INFORMATION);
}

// ---- features and options

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
	// The flag means "disable", hence the negation: true switches the feature off, false allows it
	// again. Values outside the enumeration are ignored, as they would index past the array.
	if (feature >= 0 && feature < EVDF_COUNT)
		FeatureEnabled[feature] = !flag;
}

void CNullDriver::setOption(u32 mask, bool enable)
{
	if (!enable)
	{
		Options &= ~mask;
		return;
	}
	// The texture format bits exclude one another, so choosing one first clears the whole group.
	// With one format bit set, enabling another leaves just the new one. Disabling a format above
	// only clears its bit and brings no earlier choice back.
	if (mask & EVDO_TEXTURE_FORMAT_GROUP)
		Options &= ~EVDO_TEXTURE_FORMAT_GROUP;
	Options |= mask;
}

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
	FogColor = color;
	LinearFog = linearFog;
	FogStart = start;
	FogEnd = end;
	FogDensity = density;
	PixelFog = pixelFog;
	RangeFog = rangeFog;
}

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
	// The viewport follows the window only if it had the size of the whole screen. On an 800x600
	// screen resized to 1024x768, a full viewport becomes 1024x768, while one of 400x600 for half
	// the screen stays as it is. The test needs the old ScreenSize, so that is overwritten last.
	if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
		ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
	ScreenSize = size;
}

const SLight* CNullDriver::getDynamicLight(u32 index) const
{
	// The pointer leads into the light array, so it should be used at once and not kept across
	// changes to the lights.
	return index < Lights.size() ? &Lights[index] : nullptr;
}

// ---- textures: the registry does the work

ITexture* CNullDriver::getTexture(const c8* filename) { return TextureManager->getTexture(filename); }
ITexture* CNullDriver::getTexture(const core::stringc& filename) { return TextureManager->getTexture(filename); }
ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag) { return TextureManager->getTexture(file, flag); }
ITexture* CNullDriver::getTextureByIndex(u32 index) { return TextureManager->getTextureByIndex(index); }
u32 CNullDriver::getTextureCount() const { return TextureManager->getTextureCount(); }
void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
	TextureManager->renameTexture(texture, newName);
}
ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	return TextureManager->addTexture(size, name, format);
}
ITexture* CNullDriver::addTexture(const c8* name, IImage* image) { return TextureManager->addTexture(name, image); }
void CNullDriver::addTexture(ITexture* texture) { TextureManager->addTexture(texture); }
ITexture* CNullDriver::findTexture(const c8* filename) { return TextureManager->findTexture(filename); }
void CNullDriver::removeTexture(ITexture* texture) { TextureManager->removeTexture(texture); }
void CNullDriver::removeAllTextures() { TextureManager->removeAllTextures(); }
void CNullDriver::deleteAllTextures() { TextureManager->deleteAllTextures(); }
ITexture* CNullDriver::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	return TextureManager->loadTextureFromFile(file, name, flag);
}

void CNullDriver::setTextureFullPathMode(bool on)
{
	if (TextureManager)
		TextureManager->setFullPathMode(on);
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
	os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
	ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
	// The extra reference belongs to the caller, who must drop it. That is the difference from
	// calling addRenderTargetTexture directly.
	if (texture)
		texture->grab();
	return texture;
}

// ---- images

void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
	if (!loader)
		return;
	// The list takes its own reference and the caller keeps theirs. Appending means an added
	// loader is tried after the built-in ones.
	loader->grab();
	SurfaceLoader.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
	if (!writer)
		return;
	writer->grab();
	SurfaceWriter.push_back(writer);
}

// One pass over the loaders, choosing candidates by file name or by content. A candidate whose
// loadImage gives null does not end the search; the next one gets its turn.
IImage* CNullDriver::loadImageWithLoaders(io::IReadFile* file, bool byExtension)
{
	// Intended: wrong result: a file that could not be rewound was read by each loader from where the last one stopped; such a loader is passed over.
	for (u32 i = 0; i < SurfaceLoader.size(); ++i)
	{
		const IImageLoader* loader = SurfaceLoader[i];
		if (byExtension)
		{
			if (!loader->isALoadableFileExtension(file->getFileName()))
				continue;
		}
		else if (!file->seek(0) || !loader->isALoadableFileFormat(file))
			continue;
		// Checking the format may have moved the read position, so the file is rewound again
		// before the loader reads it.
		if (!file->seek(0))
			continue;
		if (IImage* image = loader->loadImage(file))
			return image;
	}
	return nullptr;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
	if (!file || SurfaceLoader.empty())
		return nullptr;
	// The name is only a hint. When no loader matching the extension can read the file, the second
	// pass asks every loader to look at the content, so a PNG named as a JPG can still load.
	if (IImage* image = loadImageWithLoaders(file, true))
		return image;
	return loadImageWithLoaders(file, false);
}

// The caller must drop the returned file. Null stands both for a missing file system and for a
// file that did not open; callers treat the two alike.
io::IReadFile* CNullDriver::openFileByName(const c8* name) const
{
	return FileSystem ? FileSystem->createAndOpenFile(name) : nullptr;
}

IImage* CNullDriver::createImageFromFile(const c8* filename)
{
	if (!filename)
		return nullptr;
	io::IReadFile* file = openFileByName(filename);
	if (!file)
	{
		os::Printer::log("Could not open file of image", filename, ELL_WARNING);
		return nullptr;
	}
	IImage* image = createImageFromFile(file);
	// Drops the reference from opening, whether or not an image came out of it. Only the open
	// failure is logged here; a file no loader can read gives a silent null.
	file->drop();
	return image;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
	if (!image || !filename)
		return false;
	// A writer must both accept the extension and succeed. If one fails, later writers accepting
	// the same extension are still tried, and false means that none of them wrote the image.
	for (u32 i = 0; i < SurfaceWriter.size(); ++i)
	{
		IImageWriter* writer = SurfaceWriter[i];
		// Intended: lost data: a failed write left a half-written file in place of the one that was there.
		if (writer->isAWriteableFileExtension(filename) &&
		    io::replaceFileAtomically(FileSystem, filename,
		                              [&](io::IWriteFile* file) { return writer->writeImage(file, image, param); }))
			return true;
	}
	return false;
}

// This and the createImage variants return a new image whose single reference is the caller's to
// drop.
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
	return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
	return new CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy) { return new CImage(format, imageToCopy); }

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
	return new CImage(imageToCopy, pos, size);
}

// ---- material renderers

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
	if (!renderer)
		return -1;
	SMaterialRenderer entry;
	entry.Renderer = renderer;
	// The index is the position in the list and serves as the material type number, so the order
	// of registration matters. An unnamed renderer at a position below EMT_COUNT takes the
	// built-in name for that position; a later one keeps an empty name.
	const u32 index = MaterialRenderers.size();
	if (name)
		entry.Name = name;
	else if (index < EMT_COUNT)
		entry.Name = sBuiltInMaterialTypeNames[index];
	renderer->grab();
	MaterialRenderers.push_back(entry);
	return static_cast<s32>(index);
}

// For a renderer fresh from new: its count goes from 1 to 2 when added and back to 1 here, leaving
// the registry as sole owner. A null renderer gives -1 and nothing is dropped.
s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
	const s32 index = addMaterialRenderer(renderer);
	if (renderer)
		renderer->drop();
	return index;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx)
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Renderer : nullptr;
}

// The text belongs to the registry entry. Renaming the renderer, or adding or deleting renderers,
// can invalidate the pointer.
const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Name.c_str() : nullptr;
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
	// Built-in types keep their names.
	if (idx < static_cast<s32>(EMT_COUNT) || idx >= static_cast<s32>(MaterialRenderers.size()))
		return;
	// A null name is stored as empty text. The test above also turns away negative indices, since
	// they lie below EMT_COUNT.
	MaterialRenderers[static_cast<u32>(idx)].Name = name ? name : "";
}

void CNullDriver::deleteMaterialRenders()
{
	for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		MaterialRenderers[i].Renderer->drop();
	// Emptying the list makes numbering start again at 0, so renderers added afterwards must come
	// in material type order to match their numbers.
	MaterialRenderers.clear();
}

// ---- mesh buffers and their hardware copies

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	// The link is looked up, or created on first use, with each draw. Without one the buffer is
	// drawn from its own memory.
	if (SHWBufferLink* link = getBufferLink(mb))
	{
		drawHardwareBuffer(link);
		return;
	}
	// The primitive count passed on is a third of the index count: 36 indices make 12 triangles.
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
	                        mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(),
	                        nullptr);
}

// One hint other than EHM_NEVER, for the vertices or for the indices, is enough.
bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
	return mb && (mb->getHardwareMappingHint_Vertex() != scene::EHM_NEVER ||
	              mb->getHardwareMappingHint_Index() != scene::EHM_NEVER);
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
	// The hints are tested before the map, so a buffer whose hints return to EHM_NEVER is drawn
	// from memory at once, even if it still has a link.
	if (!mb || !isHardwareBufferRecommend(mb))
		return nullptr;
	if (auto* node = HWBufferMap.find(mb))
		return node->getValue();
	return createHardwareBuffer(mb);
}

namespace
{
//! Visits the values in key order until visit answers true.
template <class Node, class Visit>
bool visitInOrderUntil(Node* node, Visit visit)
{
	if (!node)
		return false;
	// Left subtree, node, right subtree gives key order. The || operators stop the walk at the
	// first true, so no further node is visited after that.
	return visitInOrderUntil(node->getLeftChild(), visit) || visit(node->getValue()) ||
	       visitInOrderUntil(node->getRightChild(), visit);
}
} // namespace

void CNullDriver::updateAllHardwareBuffers()
{
	// A deletion changes the map under the walk, so the walk starts again from the beginning after each
	// one, and the links before the deleted one are counted once more.
	SHWBufferLink* expired = nullptr;
	// The walk only picks a link, and the deletion waits until the walk has returned, so no node
	// is removed while the recursion stands on it. Each round but the last deletes one link, which
	// makes the loop end.
	do
	{
		expired = nullptr;
		visitInOrderUntil(HWBufferMap.getRoot(), [&expired](SHWBufferLink* link) {
			// The age is raised before it is compared. With a maximum of 3, a link starting at 0
			// survives three counts and expires on the fourth.
			if (++link->LastUsed <= HardwareBufferMaxAge)
				return false;
			expired = link;
			return true;
		});
		if (expired)
			deleteHardwareBuffer(expired);
	} while (expired);
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
	if (!link)
		return;
	// The map entry must go first: its key is read from the link, and deleting the link drops the
	// mesh buffer, perhaps its last reference.
	HWBufferMap.remove(link->MeshBuffer);
	delete link;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
	// A buffer without a link is ignored. The node is gone after the call, so it must not be used
	// again.
	if (auto* node = HWBufferMap.find(mb))
		deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
	// The root is fetched anew each time because every removal may reshape the tree. Each round
	// takes one entry out, until the map is empty.
	while (!HWBufferMap.empty())
		deleteHardwareBuffer(HWBufferMap.getRoot()->getValue());
}

// ---- shader services: none

s32 CNullDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	// No program is compiled and no renderer registered. The -1 is the same answer
	// addMaterialRenderer gives for failure, so callers need one test for both.
	os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
	return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8*, const c8*, s32, const c8*, const c8*, s32,
                                            IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
	return -1;
}

namespace
{
//! The rest of an open file as text; empty for a null or empty file.
core::stringc readProgramText(io::IReadFile* file)
{
	core::stringc text;
	if (!file || file->getSize() <= 0)
		return text;
	const long size = file->getSize();
	// One byte more than the file, for the terminating zero.
	c8* buffer = new c8[static_cast<size_t>(size) + 1];
	const s32 got = file->read(buffer, static_cast<u32>(size));
	// The text ends after the bytes really read, which may be fewer than the size; a failed read
	// leaves it empty. Since it is then copied as a C string, it also ends at the first zero byte
	// in the file.
	buffer[got > 0 ? got : 0] = 0;
	text = buffer;
	delete[] buffer;
	return text;
}

//! Opens a program file by name; null name gives no file and no failure.
bool openProgram(const CNullDriver& driver, const c8* name, const c8* failure, io::IReadFile*& file)
{
	// Cleared first so that the caller can test the pointer after every outcome. True with a null
	// file means that no program was asked for; false means that a named one did not open.
	file = nullptr;
	if (!name)
		return true;
	file = driver.openFileByName(name);
	if (!file)
		os::Printer::log(failure, name, ELL_WARNING);
	return file != nullptr;
}

//! Opens the two named programs (a null name: no program) and returns add(vertex file, pixel file); -1 when
//! a named file does not open.
template <class Add>
s32 addFromProgramFiles(const CNullDriver& driver, const c8* vertexFileName, const c8* pixelFileName, Add add)
{
	// Both pointers start null because a failure on the vertex program skips opening the pixel
	// program, and the cleanup below still tests both.
	io::IReadFile* vertexFile = nullptr;
	io::IReadFile* pixelFile = nullptr;
	s32 result = -1;
	if (openProgram(driver, vertexFileName, "Could not open vertex shader program file", vertexFile) &&
	    openProgram(driver, pixelFileName, "Could not open pixel shader program file", pixelFile))
		result = add(vertexFile, pixelFile);
	// The files are released only after add has returned, so add must finish reading them within
	// the call.
	if (vertexFile)
		vertexFile->drop();
	if (pixelFile)
		pixelFile->drop();
	return result;
}
} // namespace

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                     const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
                                                     io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelShaderEntryPointName, s32 psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	const core::stringc vertexText = readProgramText(vertexShaderProgram);
	// When one open file holds both programs, reading the vertex text leaves it at its end.
	// Rewinding lets the pixel program get the whole text too.
	if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
		pixelShaderProgram->seek(0);
	const core::stringc pixelText = readProgramText(pixelShaderProgram);
	// An empty text is passed as null, meaning no program for that stage. The pointers lead into
	// the two local strings and hold only for the length of this call.
	return addHighLevelShaderMaterial(vertexText.size() ? vertexText.c_str() : nullptr, vertexShaderEntryPointName,
	                                  vsCompileTarget, pixelText.size() ? pixelText.c_str() : nullptr,
	                                  pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial, userData);
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                     const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
                                                     const c8* pixelShaderProgramFileName,
                                                     const c8* pixelShaderEntryPointName, s32 psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	auto add = [&](io::IReadFile* vertexFile, io::IReadFile* pixelFile) {
		// The arguments are open files, so this picks the overload above and does not call itself.
		// Capturing by reference is enough because add runs before this function returns.
		return addHighLevelShaderMaterialFromFiles(vertexFile, vertexShaderEntryPointName, vsCompileTarget, pixelFile,
		                                           pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial,
		                                           userData);
	};
	return addFromProgramFiles(*this, vertexShaderProgramFileName, pixelShaderProgramFileName, add);
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
	const core::stringc vertexText = readProgramText(vertexShaderProgram);
	const core::stringc pixelText = readProgramText(pixelShaderProgram);
	// As in the high-level variant, a missing or empty program reaches addShaderMaterial as null.
	return addShaderMaterial(vertexText.size() ? vertexText.c_str() : nullptr,
	                         pixelText.size() ? pixelText.c_str() : nullptr, callback, baseMaterial, userData);
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName, IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	auto add = [&](io::IReadFile* vertexFile, io::IReadFile* pixelFile) {
		return addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterial, userData);
	};
	// Gives -1 if a named file does not open, otherwise whatever addShaderMaterial answers.
	return addFromProgramFiles(*this, vertexShaderProgramFileName, pixelShaderProgramFileName, add);
}

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
	CNullDriver* driver = new CNullDriver(io, screenSize);
	// Fills positions 0 to EMT_COUNT - 1, one renderer per built-in type, so that a type's number
	// is its index and each entry gets its built-in name. This has to precede any custom renderer,
	// which then starts at EMT_COUNT. The caller owns the returned driver.
	for (u32 i = 0; i < EMT_COUNT; ++i)
		driver->addAndDropMaterialRenderer(new CNullMaterialRenderer());
	return driver;
}
} // namespace video
} // namespace zaz
