// Null driver conversion of materials to and from attribute lists.
#include "CNullDriver.h"

namespace zaz
{
namespace video
{
io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial&) { return nullptr; }

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial&, io::IAttributes*) {}
} // namespace video
} // namespace zaz
