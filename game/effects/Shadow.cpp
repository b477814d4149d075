// Shadow: the blob shadow's model and its material settings.
#include "effects/Shadow.h"

using namespace zaz::video;

Shadow::Shadow()
    : GuideModel("./PlayerShadow.bdae",
                 {{EMF_ZBUFFER, false}, {EMF_ZWRITE_ENABLE, false}, {EMF_BACK_FACE_CULLING, false}}),
      m_shadowNode(findPart("Player_Shadow"))
{
}
