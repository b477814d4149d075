// The count of scope changes that every variable cache compares its answers with.
#include "avm/variable_cache.h"

namespace swf
{
uint64_t variable_cache::s_scope_epoch = 0;
} // namespace swf
