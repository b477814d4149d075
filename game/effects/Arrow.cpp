// Arrow: the guide arrow's model and its material settings.
#include "effects/Arrow.h"

using namespace zaz::video;

Arrow::Arrow()
    : GuideModel("./playerArrow.bdae", {{EMF_ZBUFFER, false},
                                        {EMF_ZWRITE_ENABLE, false},
                                        {EMF_FRONT_FACE_CULLING, false},
                                        {EMF_BACK_FACE_CULLING, false}}),
      m_arrowNode(findPart("arrow"))
{
}
