// A drawing object that records what passes the interface's clipping, and the host's packs set up for a test.
#include "RecordingGraphics.h"

#include "CKestraASprite.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"

#include "fixtures/GtxWriter.h"
#include "fixtures/KestraSpriteWriter.h"

namespace kestra_tests
{

std::ostream& operator<<(std::ostream& out, const Region& r)
{
	return out << "src (" << r.srcX << ", " << r.srcY << ") " << r.w << "x" << r.h << " t" << r.transform << " at ("
	           << r.x << ", " << r.y << ")";
}

std::unique_ptr<kestra::CKestraFont> RecordingFont(int width)
{
	const uint16_t height = 8;
	fixtures::KestraSpriteWriter writer;
	fixtures::KestraSpriteWriter::Frame glyphs;
	for (int g = 0; g < 256; ++g)
	{
		writer.addModule({static_cast<int16_t>(g), 0, static_cast<uint16_t>(width), height});
		glyphs.fmodules.push_back({static_cast<uint16_t>(g), 0, 0, 0});
	}
	writer.addFrame(glyphs);
	const std::vector<uint8_t> record = writer.bytes();
	static std::vector<uint8_t> picture = fixtures::GtxWriter::record(0, 0, 4, 4, std::vector<uint8_t>(512 + 16), 1);
	kestra::CKestraMemoryStream stream(picture.data(), static_cast<int>(picture.size()));
	auto font = std::make_unique<kestra::CKestraFont>();
	font->InitFont(new kestra::CKestraASprite(record.data(), static_cast<int>(record.size()), 0),
	               new kestra::CKestraIndexedImage(stream));
	return font;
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
