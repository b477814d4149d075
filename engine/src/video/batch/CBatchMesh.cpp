// zaz::scene::CBatchMesh<SBoundedSegment>: the engine's batch mesh, instantiated once here.
#include "CBatchMesh.h"

namespace zaz
{
namespace scene
{
template class CBatchMesh<SBoundedSegment>;
} // namespace scene
} // namespace zaz
