// ITargetable: an object a camera can follow (the skater).
#include "camera/ITargetable.h"

bool ITargetable::s_beingModified = false;
