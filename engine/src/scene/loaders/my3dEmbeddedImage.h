// The images a MY3D scene embeds as light maps: plain, run-length encoded or as pixel runs.
#ifndef ZAZ_MY3D_EMBEDDED_IMAGE_H
#define ZAZ_MY3D_EMBEDDED_IMAGE_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{
class CByteCursor;

namespace my3d
{
//! Reads one embedded image block at the cursor and adds it to the driver, without mip-maps, as
//! "My3D.Lightmap.<n>". Null, with an error line, for a block that is broken or does not fit its size.
video::ITexture* readEmbeddedLightmap(CByteCursor& in, video::IVideoDriver* driver);
} // namespace my3d
} // namespace scene
} // namespace zaz

#endif
