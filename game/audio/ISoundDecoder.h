// ISoundDecoder: a pull decoder that turns a sound file into 16-bit samples.
#ifndef GAME_AUDIO_I_SOUND_DECODER_H
#define GAME_AUDIO_I_SOUND_DECODER_H

class ISoundDecoder
{
public:
	virtual ~ISoundDecoder() = default;
	//! Decodes up to nbSample sample frames into out, which holds nbSample frames of the decoder's output
	//! (GetChannel() samples each, or the raw bytes of nbSample x blockAlign for PCM); with loop, the decoder
	//! goes back to the start once the data ends. Returns the frames written.
	virtual int Decode(short* out, int nbSample, bool loop) = 0;
	virtual void GoTo(int sample) = 0;
	//! The request raised to what the decoder can deliver in one piece.
	virtual int GetNumSamplesPerDecode(int needed) { return needed; }
	virtual int GetSamplingRate() { return -1; }
	virtual int GetSampleFormat() { return -1; }
	virtual int GetChannel() { return -1; }
	virtual int GetPCMSize() { return -1; }
	virtual int GetNbEffectiveSamples() { return -1; }
	virtual int GetTotalSamples() { return -1; }
	virtual bool HasMoreData() { return false; }
};

#endif
