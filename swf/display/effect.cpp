// The shared identity effect.
#include "display/effect.h"

namespace swf
{
const effect effect::identity;
} // namespace swf
