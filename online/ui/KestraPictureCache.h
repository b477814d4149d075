// The online screens' pictures (avatars, game and trophy icons): made at the size they are drawn and kept in
// the picture cache of the screens' own folder, which holds only pictures that decode, within a count and a size.
#ifndef KESTRA_PICTURE_CACHE_H
#define KESTRA_PICTURE_CACHE_H

#include <cstdint>
#include <string>

namespace kestra
{
class CGLImage;
}

class KestraPictureCache
{
public:
	//! The screens draw every avatar and icon as a region of at most 64 x 64 pixels.
	static constexpr int kDrawnSide = 64;
	//! A file larger than this is no avatar or icon and is not kept.
	static constexpr int kMaxFileBytes = 256 * 1024;
	//! The cache's files (the "*.png" and news attachments of its folder, KestraCacheFolder) together: the oldest
	//! go to make room.
	static constexpr int kMaxFiles = 512;
	static constexpr int64_t kMaxBytes = 8 * 1024 * 1024;

	//! The picture of the PNG bytes as the screens draw it, a region of at most drawnSide x drawnSide; a null
	//! image when they do not decode. Null, decoding nothing, when the frame may decode no more pictures
	//! (KestraFrameBudget): the caller asks again on a later frame.
	static kestra::CGLImage* Decode(const char* bytes, int length, int drawnSide = kDrawnSide);
	//! The cached picture named `name` ("<id>.png"); null when there is none, it is larger than a kept file may
	//! be or it does not decode, so that the picture is fetched again, and when the frame may decode no more.
	static kestra::CGLImage* Load(const std::string& name);
	//! The picture of the PNG bytes, cached under `name` (a picture's "<id>.png" or the news' "AD-<id>.<type>")
	//! when it decodes; a null image when it does not; null, keeping nothing, when the frame may decode no more.
	static kestra::CGLImage* DecodeAndStore(const std::string& name, const char* bytes, int length,
	                                        int drawnSide = kDrawnSide);
	//! The cache's files now: their count and bytes.
	static int FileCount();
	static int64_t FileBytes();

private:
	static void makeRoomFor(int64_t bytes);
};

#endif
