// CSoundDecoderMSWAV: choosing the inner decoder.
#include "audio/CSoundDecoderMSWAV.h"

#include "audio/CSoundDecoderMSADPCM.h"
#include "audio/CSoundDecoderPCM.h"
#include "core/AppPath.h"
#include "core/Logs.h"

#include <string>

namespace
{
//! PCM frames hold one sample of each channel and nothing more: callers size their buffers by that.
bool wholeFramesOf(const FormatHeader& format)
{
	return format.numChannels > 0 && format.significantBitsPerSample % 8 == 0 &&
	       format.blockAlign == format.numChannels * format.significantBitsPerSample / 8;
}
} // namespace

CSoundDecoderMSWAV::CSoundDecoderMSWAV(const char* fileName)
{
	if (!fileName)
		return;
	std::unique_ptr<char[]> path(GetCurrentPath(fileName));
	m_file = std::fopen(path.get(), "rb");
	if (!m_file)
		return;
	// Intended: crash: a header naming no readable layout (no block, or a block that is not one frame) divided by zero or
	// overran the caller's buffer; such a file gets no inner decoder and a log line.
	const bool readable = m_layout.Read(m_file) && m_layout.format.blockAlign > 0;
	if (readable && m_layout.format.compressionCode == IMA_ADPCM && CSoundDecoderMSADPCM::CanDecode(m_layout))
		decoder = std::make_unique<CSoundDecoderMSADPCM>(m_file, m_layout);
	else if (readable && m_layout.format.compressionCode != IMA_ADPCM && wholeFramesOf(m_layout.format))
		decoder = std::make_unique<CSoundDecoderPCM>(m_file, m_layout);
	else
		Logs::error((std::string("Sound decoder: ") + fileName + " is not a wave file it can read").c_str());
}

CSoundDecoderMSWAV::~CSoundDecoderMSWAV()
{
	decoder.reset();
	if (m_file)
		std::fclose(m_file);
}
