// A drawing object that records what passes the interface's clipping, and the host's packs set up for a test.
#include "RecordingGraphics.h"

#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"

#include "fixtures/GtxWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <algorithm>

namespace kestra_tests
{

// Builds what drawing tests share: a font and a sprite made from records written in memory,
// helpers that turn recorded regions back into frames or text, and a pack that the host services
// point at while it lives. Glyph g comes from source point (g, 0) and frame f from (0, f + 1), so
// a recorded region by itself tells what was drawn. FramesDrawn and Shown depend on that coding.
std::unique_ptr<kestra::CKestraFont> RecordingFont(int width)
{
	fixtures::KestraSpriteWriter writer;
	fixtures::KestraSpriteWriter::Frame glyphs;
	for (int g = 0; g < 256; ++g)
	{
		writer.addModule({static_cast<int16_t>(g), 0, static_cast<uint16_t>(width), kRecordingFontHeight});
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

// The members initialise in their declared order: the stream reads the record's bytes and the
// picture reads the stream, so reordering them in the class would break this. Destruction runs
// backwards, so the sprite goes before the picture and record it was given.
FrameSprite::FrameSprite(int frames)
    : m_pictureRecord(fixtures::GtxWriter::record(0, 0, 4, 4, std::vector<uint8_t>(512 + 16), 1)),
      m_pictureStream(new kestra::CKestraMemoryStream(m_pictureRecord.data(), int(m_pictureRecord.size()))),
      m_picture(new kestra::CKestraIndexedImage(*m_pictureStream))
{
	fixtures::KestraSpriteWriter writer(fixtures::KestraSpriteWriter::Compact);
	for (int f = 0; f < frames; ++f)
	{
		// The source y starts at 1 because y 0 belongs to the font's glyphs. Frame 2 draws from
		// (0, 3), and FrameOf gives 3 - 1 = 2.
		writer.addModule({0, int16_t(f + 1), 4, 4});
		fixtures::KestraSpriteWriter::Frame frame;
		frame.fmodules = {{uint16_t(f), 0, 0, 0}};
		writer.addFrame(frame);
	}
	m_record = writer.bytes();
	m_sprite.reset(new kestra::CKestraASprite(m_record.data(), int(m_record.size()), 0));
	m_sprite->SetImage(m_picture.get(), false);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
FrameSprite::~FrameSprite() = default;

std::vector<std::vector<int>> FramesDrawn(const std::vector<Region>& regions)
{
	std::vector<std::vector<int>> frames;
	for (const Region& r : regions)
		if (FrameSprite::FrameOf(r) >= 0)
			frames.push_back({FrameSprite::FrameOf(r), r.x, r.y});
	return frames;
}

std::string Shown(const std::vector<Region>& drawn)
{
	std::vector<Region> regions = drawn;
	// Rows are told apart by exact y. The sort is stable, so regions at the same point keep their
	// drawing order.
	std::stable_sort(regions.begin(), regions.end(),
	                 [](const Region& a, const Region& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
	std::string text;
	// Glyph 33 shows as 'A' (33 + 32 = 65), while glyph 96 shows as "<96>".
	for (const auto& region : regions)
		text += region.srcX < 96 ? std::string(1, static_cast<char>(region.srcX + 32))
		                         : "<" + std::to_string(region.srcX) + ">";
	return text;
}

std::ostream& operator<<(std::ostream& out, const Region& r)
{
	return out << "src (" << r.srcX << ", " << r.srcY << ") " << r.w << "x" << r.h << " t" << r.transform << " at ("
	           << r.x << ", " << r.y << ")";
}

RegisteredPack::RegisteredPack(const TestFolder& folder, const fixtures::KestraPakWriter& pak)
{
	// If the save fails, Open is not tried. The pack is registered either way, so a test has to
	// ask isOpen().
	m_open = pak.saveTo(folder.path("test.pak")) && m_pack.Open("test.pak") == 1;
	m_manager.AddResFile(&m_pack);
	kestra::HostServices().resourceManager = &m_manager;
	kestra::HostServices().textureTable = &m_textures;
}

RegisteredPack::~RegisteredPack()
{
	// The manager and texture table are members and die after this body, so the host must let go
	// of them first. The pointers become null, not their earlier values, so two of these objects
	// cannot overlap.
	kestra::HostServices().resourceManager = nullptr;
	kestra::HostServices().textureTable = nullptr;
	m_manager.RemoveResFile(&m_pack);
}

} // namespace kestra_tests
