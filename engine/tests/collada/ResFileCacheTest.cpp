// The binary scene file cache: one file per absolute path, post-processing, textures, refusals, unloading.
#include "../LogCapture.h"
#include "../video/ImageTestSupport.h"
#include "ColladaTestSupport.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using collada::CColladaDatabase;
using collada::CResFile;
using collada::CResFileManager;

// Texture names come back in lower case, so expected paths are folded the same way before they are
// compared.
std::string lowered(std::string text)
{
	for (char& c : text)
		c = static_cast<char>(tolower(c));
	return text;
}

// Gives each test an empty cache of its own, reached through the device's global instance, and a
// working folder in which relative names are resolved. Tests write scene files there, load them
// through the cache or a database handle, and check counts, names and references.
class ResFileCache : public ::testing::Test
{
protected:
	ResFileCache() : Cache(*CResFileManager::s_Inst) {}

	void write(const std::string& name, const bdae::Scene& scene = everyRecordScene())
	{
		saveBytes(Folder / name, bdae::writeBdae(scene));
	}

	//! A one-pixel PNG made by ImageMagick.
	void picture(const std::string& name, const std::string& colour)
	{
		// A failed ASSERT leaves only this helper; the test that called it carries on. The quotes
		// keep a path with spaces in one piece.
		ASSERT_TRUE(runCommand(MagickConvert + " -size 1x1 xc:" + colour + " '" + (Folder / name) + "'"));
	}

	// Members are built in this order: the device must exist before Cache binds to the instance it
	// sets up. They go in reverse, so the device is gone before the folder.
	WorkingFolder Folder;
	ColladaTestDevice Device;
	CResFileManager& Cache;
};
} // namespace

TEST_F(ResFileCache, TheKeyIsTheNameAsGivenUnderTheWorkingFolder)
{
	write("a.bdae");
	// The folder has to exist for "d/../a.bdae" to be opened further down.
	std::filesystem::create_directories(Folder / "d");
	CResFile* first = Cache.get("a.bdae", true);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->getName(), core::stringc((Folder / "a.bdae").c_str()));
	EXPECT_EQ(Cache.get((Folder / "a.bdae").c_str(), false), first) << "the absolute name is the same key";
	// The one reference is the cache's own, so a bare pointer from get is good only while the file
	// stays cached.
	EXPECT_EQ(first->getReferenceCount(), 1) << "get adds no reference";
	// The file system folds no "." or "..": another spelling is another entry.
	CResFile* other = Cache.get("d/../a.bdae", true);
	ASSERT_NE(other, nullptr);
	EXPECT_NE(other, first);
	EXPECT_EQ(Cache.getFileCount(), 2u);
}

TEST_F(ResFileCache, ANameRelativeToAnotherFileMeansTheFileInItsFolder)
{
	// The two files named x.bdae differ in their version text, which is how the test tells which
	// one was loaded. The odd version only causes a warning, as refusal is off by default.
	bdae::Scene inner = everyRecordScene();
	inner.version = "0,0,0,300";
	std::filesystem::create_directories(Folder / "d");
	write("x.bdae");
	write("d/x.bdae", inner);
	write("d/a.bdae");
	// The inner call loads d/a.bdae, and its folder then anchors the name: "x.bdae" becomes
	// d/x.bdae.
	CResFile* besideA = Cache.get(Cache.get("d/a.bdae", true), "x.bdae", true);
	ASSERT_NE(besideA, nullptr);
	EXPECT_STREQ(besideA->getRoot()->version.c_str(), "0,0,0,300");
	CResFile* here = Cache.get("x.bdae", true);
	ASSERT_NE(here, nullptr);
	EXPECT_NE(here, besideA) << "the same name in the working folder is another file";
	EXPECT_STREQ(here->getRoot()->version.c_str(), "0,0,0,324");
}

TEST_F(ResFileCache, GetWithoutLoadingFindsOnlyCachedFiles)
{
	// The file does exist on disk, so the nulls below come from the flags and not from a missing
	// file.
	write("a.bdae");
	EXPECT_EQ(Cache.get("a.bdae", false), nullptr);
	EXPECT_EQ(Cache.getFileCount(), 0u);
	EXPECT_EQ(Cache.load("a.bdae", true, nullptr), nullptr) << "the skip flag loads nothing";
	EXPECT_EQ(Cache.getFileCount(), 0u);
}

TEST_F(ResFileCache, AMissingFileIsPrintedAndNotCached)
{
	// This message goes to standard output and not to the log, so the capture has to start before
	// the call.
	testing::internal::CaptureStdout();
	EXPECT_EQ(Cache.get("nowhere.bdae", true), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "- Error - File not found   -\nnowhere.bdae\n----------------------------\n");
	EXPECT_EQ(Cache.getFileCount(), 0u);
	EXPECT_TRUE(Cache.getAutoUnload()) << "the switch is restored on the way out";
}

TEST_F(ResFileCache, PostProcessingResolvesEveryIndex)
{
	write("a.bdae");
	CColladaDatabase database("a.bdae");
	ASSERT_TRUE(database.isValid());
	const collada::SCollada& root = *database.getRoot();
	EXPECT_EQ(root.configurations.bPostLoadingDone, 1);

	// A sampler is stored with the numbers of its sources; after loading, each number has become a
	// pointer into the same animation's source list.
	const collada::SAnimation& lift = root.libraryAnimations.animations[0];
	const collada::SSampler& keys = lift.samplers[0];
	EXPECT_EQ(keys.pInput.get(), &lift.sources[0]);
	EXPECT_EQ(keys.pOutput.get(), &lift.sources[1]);
	EXPECT_EQ(keys.pInTangent.get(), &lift.sources[2]);
	EXPECT_EQ(keys.pOutTangent.get(), nullptr) << "-1 is none";

	const collada::SMaterial& road = root.libraryMaterials[1];
	const collada::SEffect& roadEffect = root.libraryEffects[1];
	EXPECT_EQ(road.instanceEffect.pEffect.get(), &roadEffect);
	EXPECT_EQ(road.pDiffuseSurface.get(), &root.libraryImages[0]);
	EXPECT_EQ(road.pEnvmapSurface.get(), &root.libraryImages[1]);
	EXPECT_EQ(root.libraryMaterials[0].pDiffuseSurface.get(), nullptr) << "-1 is none";
	// One link of a chain: the texture leads to a sampler, the sampler to a surface, the surface
	// to an image. Each link is checked against the array its index counted in.
	EXPECT_EQ(roadEffect.samplers[0].pSurface.get(), &roadEffect.surfaces[1]);
	EXPECT_EQ(roadEffect.surfaces[0].pImage.get(), &root.libraryImages[1]);
	// The diffuse entry's sampler is now a pointer, while the emission entry below must still read
	// as the plain number 1.
	const collada::STexture& diffuse = (*roadEffect.diffuse.pTexture.get())[0];
	EXPECT_EQ(diffuse.sampler.get(), &roadEffect.samplers[1]);
	EXPECT_EQ((*roadEffect.emission.pTexture.get())[0].texture, 1) << "the emission list stays as stored";

	// The targets were stored as geometries 0 and 2, so the skipped geometry 1 shows that the
	// stored index is used, not the target's position.
	const collada::SMorph& morph = *root.libraryControllers[1].pMorph.get();
	EXPECT_EQ(morph.pTargets[0].get(), &root.libraryGeometries[0]);
	EXPECT_EQ(morph.pTargets[1].get(), &root.libraryGeometries[2]);

	// An image list carries an animation of its own, outside the animation library, and its
	// samplers have to be resolved as well.
	const collada::SAnimation& frames = root.libraryImages[1].pIFL.get()->animation;
	EXPECT_EQ(frames.samplers[0].pOutput.get(), &frames.sources[1]);
}

TEST_F(ResFileCache, AnImageHeldInMemoryIsUsedInPlaceAndPostProcessedOnce)
{
	std::vector<u8> bytes = bdae::writeBdae(everyRecordScene());
	// The last argument leaves the buffer with the vector, which must therefore outlive the file
	// and both databases.
	io::IReadFile* memory = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "m.bdae", false);
	{
		CColladaDatabase database(memory, true);
		ASSERT_TRUE(database.isValid());
		// The records are read inside the caller's buffer.
		EXPECT_GE(reinterpret_cast<u8*>(database.getRoot()), bytes.data());
		// With the check above this is a half-open range: the root starts at or after the first
		// byte and before the end.
		EXPECT_LT(reinterpret_cast<u8*>(database.getRoot()), bytes.data() + bytes.size());
	}
	EXPECT_EQ(Cache.getFileCount(), 0u) << "the last handle unloaded it";
	// The same memory again: relocated and resolved already, so it is taken as it stands.
	CColladaDatabase again(memory, true);
	ASSERT_TRUE(again.isValid());
	// A second relocation would shift pointers that are already final, and the effect would no
	// longer be the one in the list.
	EXPECT_EQ(again.getRoot()->libraryMaterials[1].instanceEffect.pEffect.get(), &again.getRoot()->libraryEffects[1]);
	memory->drop();
}

TEST_F(ResFileCache, VersionMismatchWarnsAndLoads)
{
	bdae::Scene scene = everyRecordScene();
	scene.version = "0,0,0,300";
	write("old.bdae", scene);
	LogCapture log;
	// The level is set so that the warnings get through to the capture.
	os::Printer::setLogLevel(ELL_INFORMATION);
	CResFile* file = Cache.get("old.bdae", true);
	ASSERT_NE(file, nullptr);
	// Built after the load because its third line is the file's absolute name, taken from the
	// cached entry. The whole list is compared, so order and tabs count.
	const std::vector<std::string> expected = {
	    "- Error - Collada binary version check failed -----",
	    "- Expected versions : 0,0,0,324",
	    file->getName().c_str(),
	    "0,0,0,300",
	    "- The file will be loaded\t\t\t\t\t\t\t -",
	    "- see CColladaDatabase::setVersionCheckBehavior(...) -",
	    std::string(54, '-'),
	};
	EXPECT_EQ(log.Lines, expected);
	EXPECT_EQ(log.Levels, std::vector<ELOG_LEVEL>(7, ELL_WARNING));
}

TEST_F(ResFileCache, VersionMismatchIsRefusedWhenAsked)
{
	bdae::Scene scene = everyRecordScene();
	scene.version = "1";
	write("old.bdae", scene);
	LogCapture log;
	os::Printer::setLogLevel(ELL_INFORMATION);
	CColladaDatabase::VersionCheckBehavior = 1;
	CResFile* file = Cache.get("old.bdae", true);
	// The setting is static and shared by all tests, so it is put back before any assertion can
	// leave this one.
	CColladaDatabase::VersionCheckBehavior = 0;
	EXPECT_EQ(file, nullptr);
	EXPECT_EQ(Cache.getFileCount(), 0u);
	ASSERT_EQ(log.Lines.size(), 7u);
	EXPECT_EQ(log.Lines[4], "- The file won't be loaded\t\t\t\t\t\t\t -");
	EXPECT_EQ(log.Lines[5], "- see CColladaDatabase::setVersionCheckBehavior(...) -");
	EXPECT_EQ(log.Lines[6], std::string(54, '-'));
	EXPECT_EQ(log.Levels[3], ELL_WARNING);
	// The switch falls between the fourth and fifth line: up to the version found they are
	// warnings, and from the verdict on they are errors.
	EXPECT_EQ(log.Levels[4], ELL_ERROR);
}

TEST_F(ResFileCache, AFileWithAWrongMagicIsRefusedBeforeAnyPostProcessing)
{
	std::vector<u8> bytes = bdae::writeBdae(everyRecordScene());
	// Only this byte changes and the rest of the image stays well formed, so nothing but the magic
	// can cause the refusal.
	bytes[3] = 'T';
	saveBytes(Folder / "bad.bdae", bytes);
	LogCapture log;
	EXPECT_EQ(Cache.get("bad.bdae", true), nullptr);
	EXPECT_EQ(Cache.getFileCount(), 0u);
	ASSERT_EQ(log.Lines.size(), 1u);
	// Searching backwards from position 0 can match only at the start, so this tests the prefix
	// and leaves the path after it open.
	EXPECT_EQ(log.Lines[0].rfind("Not a binary scene file: ", 0), 0u) << log.Lines[0];
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
}

TEST_F(ResFileCache, UnloadReportsWhatHappened)
{
	write("a.bdae");
	write("b.bdae");
	// The file is on disk but was never loaded, which counts as not cached.
	EXPECT_EQ(Cache.unload("a.bdae", false), CResFileManager::EUR_NOT_CACHED);
	// The handle adds a reference to the cache's own. Without force that blocks the unload; with
	// force the entry goes, and the handle alone keeps the data alive.
	CColladaDatabase held("a.bdae");
	ASSERT_TRUE(held.isValid());
	EXPECT_EQ(Cache.unload("a.bdae", false), CResFileManager::EUR_HELD);
	EXPECT_EQ(Cache.getFileCount(), 1u);
	EXPECT_EQ(Cache.unload("a.bdae", true), CResFileManager::EUR_REMOVED_STILL_HELD);
	EXPECT_EQ(Cache.getFileCount(), 0u);
	EXPECT_STREQ(held.getRoot()->libraryAnimationClips[0].id.c_str(), "idle") << "the holder still reads it";

	ASSERT_NE(Cache.get("b.bdae", true), nullptr);
	// Names the file by its root record instead of its path. No handle was made for b.bdae, so the
	// cache's reference is the last and the file is freed.
	EXPECT_EQ(Cache.unload(Cache.get("b.bdae", false)->getRoot(), false), CResFileManager::EUR_FREED);
}

TEST_F(ResFileCache, UnloadAllFreesWhatNobodyElseHolds)
{
	for (const char* name : {"a.bdae", "b.bdae", "c.bdae"})
	{
		write(name);
		ASSERT_NE(Cache.get(name, true), nullptr);
	}
	{
		CColladaDatabase held("b.bdae");
		// Set while the handle still lives, since the switch matters when the last handle goes. Of
		// the three files b.bdae is held, so unloadAll frees two.
		Cache.setAutoUnload(false);
		EXPECT_EQ(Cache.unloadAll(), 2u);
		EXPECT_EQ(Cache.getFileCount(), 1u);
		EXPECT_NE(Cache.get("b.bdae", false), nullptr);
	}
	EXPECT_EQ(Cache.getFileCount(), 1u) << "with the switch off the last handle leaves the file cached";
	EXPECT_EQ(Cache.get("b.bdae", false)->getReferenceCount(), 1);
	// Turning the switch back on does not unload the idle file by itself; the next call still
	// finds one to free.
	Cache.setAutoUnload(true);
	EXPECT_EQ(Cache.unloadAll(), 1u);
}

TEST_F(ResFileCache, UnloadAllVisitsEachFileOnceInPathOrder)
{
	write("b.bdae");
	write("z.bdae");
	CResFile* kept = Cache.get("b.bdae", true);
	CResFile* keeper = Cache.get("z.bdae", true);
	ASSERT_NE(kept, nullptr);
	ASSERT_NE(keeper, nullptr);
	// From here z holds a reference on b, besides the one the cache has.
	keeper->keepLoaded(kept);
	// b comes first and is still held by z then; z's going lets it go only after b was visited.
	EXPECT_EQ(Cache.unloadAll(), 1u);
	EXPECT_EQ(Cache.getFileCount(), 1u);
	EXPECT_EQ(Cache.get("b.bdae", false), kept);
	// With z gone only the cache holds b, so this second pass frees it.
	EXPECT_EQ(Cache.unloadAll(), 1u);
	EXPECT_EQ(Cache.getFileCount(), 0u);
}

TEST_F(ResFileCache, ATextureBesideTheFileIsFoundBeforeTheBareName)
{
	std::filesystem::create_directories(Folder / "d");
	// Two pictures of the same name: the one in d/ must win, because the scene file lies there.
	// The name checked below tells them apart.
	picture("road.png", "blue");
	picture("d/road.png", "red");
	for (const char* frame : {"sign0.png", "sign1.png", "sign2.png"})
		picture(frame, "green");
	write("d/a.bdae");
	CColladaDatabase database("d/a.bdae");
	ASSERT_TRUE(database.isValid());
	CResFile* file = database.getResFile();
	video::ITexture* road = file->getTexture(database.getImage("road-image"));
	ASSERT_NE(road, nullptr);
	EXPECT_EQ(std::string(road->getName().c_str()), lowered(Folder / "d/road.png"));

	// Frames lie only under the bare name (the working folder), one slot each, in frame order.
	const collada::SImage* sign = database.getImage("sign-frames");
	ASSERT_EQ(file->getTextureSlotCount(sign), 3u);
	for (u32 frame = 0; frame < 3; ++frame)
	{
		video::ITexture* texture = file->getTexture(sign, frame);
		ASSERT_NE(texture, nullptr);
		// The bare name without a folder shows that the frame was found by the fallback and not
		// beside the scene file.
		EXPECT_EQ(std::string(texture->getName().c_str()), "sign" + std::to_string(frame) + ".png");
	}
	// Three frames fill slots 0 to 2, so 3 is the first one past the end and gives null.
	EXPECT_EQ(file->getTexture(sign, 3), nullptr);
}

TEST_F(ResFileCache, TexturesLeaveTheDriverWhenOnlyItHoldsThem)
{
	picture("road.png", "blue");
	write("a.bdae");
	write("b.bdae");
	video::IVideoDriver* driver = Device.getVideoDriver();
	// Made with new so that each handle can be ended at a chosen line, with the driver checked in
	// between.
	CColladaDatabase* first = new CColladaDatabase("a.bdae");
	CColladaDatabase* second = new CColladaDatabase("b.bdae");
	video::ITexture* road = first->getResFile()->getTexture(first->getImage(0));
	ASSERT_NE(road, nullptr);
	EXPECT_EQ(second->getResFile()->getTexture(second->getImage(0)), road) << "one texture for both files";
	// One reference for the driver and one for each of the two files.
	EXPECT_EQ(road->getReferenceCount(), 3);
	// This is the file's last handle, so the file is unloaded and gives its texture reference
	// back: 3 becomes 2, and the texture stays.
	delete first;
	EXPECT_EQ(driver->getTextureCount(), 1u) << "the other file still holds it";
	delete second;
	EXPECT_EQ(driver->getTextureCount(), 0u);
}

// Does without the fixture, because the device has to go in the middle of the test and the fixture
// would hold it to the end.
TEST(ResFileCacheTeardown, AFileStillCachedWhenTheDeviceGoesGivesItsTexturesBack)
{
	// The device drops its driver before its cache: the file's reference is then the texture's last.
	WorkingFolder folder;
	ASSERT_TRUE(runCommand(MagickConvert + " -size 1x1 xc:red '" + (folder / "road.png") + "'"));
	saveBytes(folder / "a.bdae", bdae::writeBdae(everyRecordScene()));
	ColladaTestDevice* device = new ColladaTestDevice();
	// Keeps the file, and with it the texture reference, in the cache after the handle below goes
	// out of scope.
	CResFileManager::s_Inst->setAutoUnload(false);
	{
		CColladaDatabase database("a.bdae");
		ASSERT_NE(database.getResFile()->getTexture(database.getImage(0)), nullptr);
	}
	EXPECT_EQ(CResFileManager::s_Inst->getFileCount(), 1u);
	device->drop();
	EXPECT_EQ(CResFileManager::s_Inst, nullptr);
}

TEST_F(ResFileCache, AnEmbeddedTextureComesFromTheSourceFile)
{
	//! A memory file that carries one embedded PNG under its bare name.
	class EmbeddingFile : public io::IReadFile
	{
	public:
		// Inner starts as null and is made in the body because it is declared before Scene: in the
		// initialiser list it would be built from a vector that does not exist yet.
		EmbeddingFile(std::vector<u8> scene, std::string png) : Inner(nullptr), Scene(std::move(scene)), Png(std::move(png))
		{
			Inner = io::createMemoryReadFile(Scene.data(), static_cast<long>(Scene.size()), "embedding.bdae", false);
		}
		// Inner only borrows Scene's bytes. The destructor body runs before the members are
		// destroyed, so the borrower goes first.
		~EmbeddingFile() override { Inner->drop(); }
		s32 read(void* buffer, u32 size) override { return Inner->read(buffer, size); }
		bool seek(long position, bool relative) override { return Inner->seek(position, relative); }
		long getSize() const override { return Inner->getSize(); }
		long getPos() const override { return Inner->getPos(); }
		const c8* getFileName() const override { return Inner->getFileName(); }
		// Answers to the exact bare name only, and sets size only when it matches. The pointer
		// leads into Png, so it is good no longer than this object.
		void* getExternalBuffer(const c8* name, long* size) override
		{
			if (std::string(name) != "road.png")
				return nullptr;
			*size = static_cast<long>(Png.size());
			return &Png[0];
		}
		io::IReadFile* Inner;
		std::vector<u8> Scene;
		std::string Png;
	};
	// Saved under another name, so no road.png lies on disk and the picture can come only from the
	// scene file itself.
	picture("made.png", "white");
	EmbeddingFile* file = new EmbeddingFile(bdae::writeBdae(everyRecordScene()), readWholeFile(Folder / "made.png"));
	CColladaDatabase database(file, false);
	ASSERT_TRUE(database.isValid());
	video::ITexture* road = database.getResFile()->getTexture(database.getImage("road-image"));
	ASSERT_NE(road, nullptr);
	// The embedded picture is named as if it lay beside the scene file, in the working folder.
	EXPECT_EQ(std::string(road->getName().c_str()), lowered(Folder / "road.png"));
	// Gives up the test's own reference, after the texture has been fetched from the embedded
	// bytes.
	file->drop();
}
} // namespace test
} // namespace zaz
