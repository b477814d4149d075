// zaz::video::isFactoryModel and vertexArraySize: the colour copy of the scene files' factory models.
#ifndef ZAZ_FACTORY_MODEL_COLORS_H
#define ZAZ_FACTORY_MODEL_COLORS_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
//! Set by whoever draws a mesh buffer of a factory model (its mesh name holds "FCTYINS_ALPH_"). While set,
//! the OpenGL ES driver hands the colours of a direct triangle-list draw to OpenGL as a tightly packed copy of
//! the first vertexArraySize vertex colours (of those the draw uses; the others become opaque white). A draw
//! of another primitive type clears it.
extern bool isFactoryModel;
//! Written by the driver at each such draw: three colours a triangle.
extern s32 vertexArraySize;
} // namespace video
} // namespace zaz

#endif
