// The online screens' pictures and their cache in the online screens' own folder.
#include "KestraPictureCache.h"

#include "CGLImage.h"
#include "KestraCacheFolder.h"
#include "KestraFrameBudget.h"
#include "KestraSaveFiles.h"
#include "KestraState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char kPictureExtension[] = ".png";
const char kAttachmentPrefix[] = "AD-";

//! A picture's "<id>.png" or the news' attachment "AD-<id>.<type>"; never the date of the accepted terms.
bool isCachedName(const std::string& name)
{
	const bool picture = fs::path(name).extension() == kPictureExtension;
	const bool attachment = name.rfind(kAttachmentPrefix, 0) == 0 && KestraSaveFiles::IsCacheFileName(name);
	return picture || attachment;
}

struct CachedFile
{
	fs::path path;
	int64_t bytes;
	fs::file_time_type written;
};

//! The cache's pictures, oldest first: the plain files of its folder under the cache's names. Nothing when the
//! folder cannot be used (a link standing at its name is not followed).
std::vector<CachedFile> cachedFiles()
{
	std::vector<CachedFile> files;
	if (!KestraCacheFolder::IsUsable())
		return files;
	std::error_code error;
	for (fs::directory_iterator it(KestraCacheFolder::Path(), error), end; !error && it != end; it.increment(error))
	{
		std::error_code ignored;
		if (!isCachedName(it->path().filename().string()) || !fs::is_regular_file(it->symlink_status(ignored)))
			continue;
		const uintmax_t bytes = it->file_size(ignored);
		files.push_back({it->path(), ignored ? 0 : int64_t(bytes), it->last_write_time(ignored)});
	}
	std::sort(files.begin(), files.end(),
	          [](const CachedFile& a, const CachedFile& b) { return a.written < b.written; });
	return files;
}

int64_t totalBytes(const std::vector<CachedFile>& files)
{
	int64_t total = 0;
	for (const CachedFile& file : files)
		total += file.bytes;
	return total;
}
} // namespace

kestra::CGLImage* KestraPictureCache::Decode(const char* bytes, int length, int drawnSide)
{
	// Every picture a screen shows is decoded here: it takes from the frame's budget, which no frame passes.
	if (!KestraFrameBudget::TakeFrameDecode())
		return nullptr;
	// The decoder reads the bytes only; the constructor takes them without const.
	return new kestra::CGLImage(const_cast<char*>(bytes), length, drawnSide);
}

kestra::CGLImage* KestraPictureCache::Load(const std::string& name)
{
	if (!KestraState::IsSafeFileName(name.c_str()) || !KestraCacheFolder::IsUsable())
		return nullptr;
	std::error_code error;
	const uintmax_t size = fs::file_size(fs::path(KestraCacheFolder::Path()) / name, error);
	if (error || size > uintmax_t(kMaxFileBytes))
		return nullptr;
	char* data = nullptr;
	int length = 0;
	if (!KestraState::LoadFileFromLocal(name.c_str(), data, length))
		return nullptr;
	kestra::CGLImage* image = Decode(data, length);
	delete[] data;
	// Intended: wrong result: a cached file that did not decode was drawn as a plain box for good; the picture is fetched again.
	if (image && image->IsNull())
	{
		delete image;
		return nullptr;
	}
	return image;
}

kestra::CGLImage* KestraPictureCache::DecodeAndStore(const std::string& name, const char* bytes, int length,
                                                     int drawnSide)
{
	kestra::CGLImage* image = Decode(bytes, length, drawnSide);
	// Intended: unsafe input: every answer was cached whether it decoded or not, so a hostile service filled the disk with what is no picture (461 MB in two minutes); only pictures that decode are kept, within the cache's count and size.
	if (!image || image->IsNull() || length > kMaxFileBytes)
		return image;
	if (KestraState::IsSafeFileName(name.c_str()))
		makeRoomFor(length);
	// An unsafe name is refused there, and said in the log.
	KestraState::SaveFileToLocal(name.c_str(), bytes, length);
	return image;
}

void KestraPictureCache::makeRoomFor(int64_t bytes)
{
	std::vector<CachedFile> files = cachedFiles();
	int64_t total = totalBytes(files);
	for (size_t oldest = 0; oldest < files.size() && (int(files.size() - oldest) >= kMaxFiles || total + bytes > kMaxBytes);
	     ++oldest)
	{
		std::error_code ignored;
		fs::remove(files[oldest].path, ignored);
		total -= files[oldest].bytes;
	}
}

int KestraPictureCache::FileCount()
{
	return int(cachedFiles().size());
}

int64_t KestraPictureCache::FileBytes()
{
	return totalBytes(cachedFiles());
}
