// zaz::collada::animation_track::CImageFileListKind: the frames of an image list: 32-bit words, never interpolated.
#ifndef ZAZ_C_IMAGE_FILE_LIST_KIND_H
#define ZAZ_C_IMAGE_FILE_LIST_KIND_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value and key: one 32-bit word, the frame of an image list; never interpolated. Only the
//! per-animation image-list track uses it.
class CImageFileListKind : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	E_KEY_DATA getKeyData() const override { return EKD_WORD; }
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	static const CImageFileListKind s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
