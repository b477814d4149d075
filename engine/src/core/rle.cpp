// Run-length decoder and the encoder with its look-ahead of three bytes and pending literal packet.
#include "rle.h"

#include <climits>

namespace zaz
{
namespace core
{
namespace
{
const s32 MaxPacketLength = 128;
const u8 RunFlag = 0x80;
//! Three equal bytes are the shortest run worth a packet.
const s32 ShortestRun = 3;

s32 clampedLength(s64 length)
{
	return length > INT_MAX ? INT_MAX : static_cast<s32>(length);
}

//! Collects output bytes; counts every byte but stores only those that fit.
class PacketWriter
{
public:
	PacketWriter(u8* out, s32 outSize) : Out(out), OutSize(out ? outSize : 0) {}

	void putByte(u8 b)
	{
		if (Written < OutSize)
			Out[Written] = b;
		++Written;
	}

	void putRun(u8 value, s32 length)
	{
		putByte(static_cast<u8>(RunFlag + length - 1));
		putByte(value);
	}

	//! Literals wait here until a run starts, the packet is full or the input ends.
	void addLiteral(u8 b)
	{
		Literals[LiteralCount++] = b;
		if (LiteralCount == MaxPacketLength)
			flushLiterals();
	}

	void flushLiterals()
	{
		if (LiteralCount == 0)
			return;
		putByte(static_cast<u8>(LiteralCount - 1));
		for (s32 i = 0; i < LiteralCount; ++i)
			putByte(Literals[i]);
		LiteralCount = 0;
	}

	s64 written() const { return Written; }

private:
	u8* Out;
	s32 OutSize;
	s64 Written = 0;
	u8 Literals[MaxPacketLength];
	s32 LiteralCount = 0;
};

//! Holds up to three bytes of look-ahead: three equal ones start a run; otherwise the oldest
//! becomes a literal, and a trailing equal pair is kept because a run may start with it.
class Encoder
{
public:
	Encoder(const u8* in, s32 inSize, u8* out, s32 outSize) : In(in), InSize(in ? inSize : 0), Writer(out, outSize) {}

	s64 encode()
	{
		u8 b;
		while (nextByte(b))
		{
			Held[HeldCount++] = b;
			if (HeldCount < ShortestRun)
				continue;
			if (Held[0] == Held[1] && Held[1] == Held[2])
				encodeRun(Held[0]);
			else
				passOldestAsLiteral();
		}
		for (s32 i = 0; i < HeldCount; ++i)
			Writer.addLiteral(Held[i]);
		Writer.flushLiterals();
		return Writer.written();
	}

private:
	bool nextByte(u8& b)
	{
		if (Position >= InSize)
			return false;
		b = In[Position++];
		return true;
	}

	//! Extends the run of three held bytes as far as the input repeats value, up to a full packet;
	//! the byte that ends it stays held.
	void encodeRun(u8 value)
	{
		Writer.flushLiterals();
		HeldCount = 0;
		s32 length = ShortestRun;
		u8 b;
		while (length < MaxPacketLength && nextByte(b))
		{
			if (b != value)
			{
				Held[HeldCount++] = b;
				break;
			}
			++length;
		}
		Writer.putRun(value, length);
	}

	void passOldestAsLiteral()
	{
		Writer.addLiteral(Held[0]);
		if (Held[1] == Held[2])
		{
			Held[0] = Held[1];
			HeldCount = 2;
			return;
		}
		Writer.addLiteral(Held[1]);
		Held[0] = Held[2];
		HeldCount = 1;
	}

	const u8* In;
	s32 InSize;
	s32 Position = 0;
	u8 Held[ShortestRun];
	s32 HeldCount = 0;
	PacketWriter Writer;
};
} // namespace

s32 rle_decode(const u8* in, s32 in_size, u8* out, s32 out_size)
{
	if (!in)
		return 0;
	if (!out)
		out_size = 0;
	s64 produced = 0;
	s32 p = 0;
	while (p < in_size)
	{
		const u8 header = in[p++];
		if (header & RunFlag)
		{
			if (p >= in_size)
				break;
			const u8 value = in[p++];
			for (s32 i = (header & 0x7F) + 1; i > 0; --i, ++produced)
				if (produced < out_size)
					out[produced] = value;
		}
		else
		{
			for (s32 i = header + 1; i > 0 && p < in_size; --i, ++produced, ++p)
				if (produced < out_size)
					out[produced] = in[p];
		}
	}
	return clampedLength(produced);
}

// Intended: failure told as success: a cut output reported out_size, as a complete stream that fills the buffer
// exactly does; the result counts the bytes that did not fit too.
s32 rle_encode(const u8* in, s32 in_size, u8* out, s32 out_size)
{
	return clampedLength(Encoder(in, in_size, out, out_size).encode());
}
} // namespace core
} // namespace zaz
