// zaz::collada::CResFileManager: the process-wide cache of loaded binary scene files, keyed by absolute path.
#ifndef ZAZ_C_RES_FILE_MANAGER_H
#define ZAZ_C_RES_FILE_MANAGER_H

#include "IReferenceCounted.h"
#include "zazMap.h"
#include "zazString.h"

namespace zaz
{
class DazizidoDevice;
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace collada
{
class CResFile;
class IBinarySceneRuntime;
struct SCollada;

//! Each file is read, checked and post-processed once (version check, indices turned into pointers,
//! textures fetched from the driver) and shared by everyone who asks for it. The map holds one
//! reference to each file; database handles hold the others. Main thread only.
class CResFileManager : public virtual IReferenceCounted
{
public:
	//! What unload reports.
	enum E_UNLOAD_RESULT
	{
		//! The cache's reference was the last: the file is freed.
		EUR_FREED = 0,
		//! Forced out of the cache while others still hold it.
		EUR_REMOVED_STILL_HELD = 1,
		//! Others hold it and the unload was not forced: nothing changed.
		EUR_HELD = 2,
		EUR_NOT_CACHED = 3
	};

	typedef void (*LoadCallback)(const c8* name, SCollada* root);

	//! The device (not grabbed) gives the file system and the video driver when they are needed.
	//! The new manager becomes s_Inst.
	explicit CResFileManager(DazizidoDevice* device);
	//! Drops the cache's reference to every file; files still held elsewhere live on without it.
	~CResFileManager() override;

	static CResFileManager* s_Inst;

	//! The cached file for name, without adding a reference; when absent and load is set, loads it
	//! (null when it is missing or refused).
	CResFile* get(const c8* name, bool load);
	//! The same for an opened read file, keyed by its own name; with keepInMemory and a file held in
	//! memory the image is relocated inside the file's own buffer.
	CResFile* get(io::IReadFile* file, bool load, bool keepInMemory);
	//! name resolved against the folder of relativeTo's file.
	CResFile* get(CResFile* relativeTo, const c8* name, bool load);
	//! Null when skip is set, else get(name, true). The callback is accepted and never called.
	CResFile* load(const c8* name, bool skip, LoadCallback callback);
	CResFile* load(io::IReadFile* file, bool skip, LoadCallback callback, bool keepInMemory);

	//! Removes a file from the cache: E_UNLOAD_RESULT.
	s32 unload(const c8* name, bool force);
	s32 unload(const SCollada* root, bool force);
	//! Unloads file only while it is the cached entry of its name.
	s32 unload(CResFile* file, bool force);
	//! Unloads every file nobody else holds; returns how many were freed.
	u32 unloadAll();

	//! While on, the last database handle of a file to go unloads it. Builders clear it while they run.
	bool getAutoUnload() const { return m_AutoUnload; }
	void setAutoUnload(bool on) { m_AutoUnload = on; }

	u32 getFileCount() const { return m_Files.size(); }
	//! The cache key of a name: the file system's absolute form of it, under the working folder when
	//! that form is still relative.
	core::stringc getAbsolutePath(const c8* name) const;

	video::IVideoDriver* getVideoDriver() const;
	io::IFileSystem* getFileSystem() const;

private:
	typedef core::map<core::stringc, CResFile*>::Node Entry;

	CResFile* enter(CResFile* file, io::IReadFile* source);
	s32 unloadEntry(Entry* entry, bool force);
	Entry* firstEntry() const;
	static Entry* nextEntry(Entry* entry);

	//! 0 when the file may be used, -1 when it is refused.
	s32 postLoadProcess(CResFile* file, io::IReadFile* source);
	bool versionAccepted(CResFile* file);
	void fetchTextures(CResFile* file, io::IReadFile* source);
	video::ITexture* findTexture(const core::stringc& folder, const c8* name, io::IReadFile* source);

	core::map<core::stringc, CResFile*> m_Files;
	DazizidoDevice* m_pDevice;
	bool m_AutoUnload = true;
	//! The binary scene runtime this cache registered with the scene manager, or null.
	IBinarySceneRuntime* m_pRuntime = nullptr;
};
} // namespace collada
} // namespace zaz

#endif
