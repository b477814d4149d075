// A drawing object that records what passes the interface's clipping, and the host's packs set up for a test.
#include "RecordingGraphics.h"

#include "KestraHostServices.h"

namespace kestra_tests
{

std::ostream& operator<<(std::ostream& out, const Region& r)
{
	return out << "src (" << r.srcX << ", " << r.srcY << ") " << r.w << "x" << r.h << " t" << r.transform << " at ("
	           << r.x << ", " << r.y << ")";
}

RegisteredPack::RegisteredPack(const TestFolder& folder, const fixtures::KestraPakWriter& pak)
{
	m_open = pak.saveTo(folder.path("test.pak")) && m_pack.Open("test.pak") == 1;
	m_manager.AddResFile(&m_pack);
	kestra::HostServices().resourceManager = &m_manager;
	kestra::HostServices().textureTable = &m_textures;
}

RegisteredPack::~RegisteredPack()
{
	kestra::HostServices().resourceManager = nullptr;
	kestra::HostServices().textureTable = nullptr;
	m_manager.RemoveResFile(&m_pack);
}

} // namespace kestra_tests
