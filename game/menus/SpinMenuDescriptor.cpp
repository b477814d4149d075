// SpinMenuDescriptor: a carousel's description file (".array"): its camera, wheel model and animation, the
// names of the wheel's attachment nodes and the touch rectangle that turns it.
#include "menus/SpinMenuDescriptor.h"

#include "core/Logs.h"
#include "io/RecordFileReader.h"

#include <cstdio>

namespace
{
//! Expands `format` with `number` into `out`; false when the format has no integer placeholder, more
//! than one, or any other conversion.
bool expand(const std::string& format, int number, std::string* out)
{
	int placeholders = 0;
	std::string text;
	for (size_t i = 0; i < format.size(); ++i)
	{
		if (format[i] != '%')
		{
			text += format[i];
			continue;
		}
		++i;
		if (i < format.size() && format[i] == '%')
		{
			text += '%';
			continue;
		}
		bool zeroPad = false, leftAlign = false;
		for (; i < format.size() && (format[i] == '0' || format[i] == '-'); ++i)
			(format[i] == '0' ? zeroPad : leftAlign) = true;
		int width = 0, widthDigits = 0;
		for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i, ++widthDigits)
			width = width * 10 + (format[i] - '0');
		if (widthDigits > 2 || i >= format.size() || (format[i] != 'd' && format[i] != 'i' && format[i] != 'u'))
			return false;
		++placeholders;
		std::string digits = std::to_string(format[i] == 'u' ? static_cast<unsigned>(number) : number);
		if (static_cast<int>(digits.size()) < width)
		{
			const size_t pad = width - digits.size();
			if (leftAlign)
				digits.append(pad, ' ');
			else if (zeroPad)
				digits.insert(digits[0] == '-' ? 1 : 0, pad, '0');
			else
				digits.insert(0, pad, ' ');
		}
		text += digits;
	}
	if (placeholders != 1)
		return false;
	if (out != nullptr)
		*out = text;
	return true;
}
} // namespace

SpinMenuDescriptor::SpinMenuDescriptor(const char* fileName)
{
	RecordFileReader in(fileName);
	read(in);
	// Intended: unsafe input: a damaged description (a text longer than the file) or a node pattern without one integer placeholder is refused with a log line instead of read past or formatted unsafely.
	if (!in.IsValid())
		refuse(fileName, "is missing or damaged");
	else if (numNodes > 0 && !IsValidNodeFormat(nodeFormat))
		refuse(fileName, "gives a node name pattern without exactly one integer placeholder");
}

SpinMenuDescriptor::SpinMenuDescriptor(int)
{
}

void SpinMenuDescriptor::read(RecordFileReader& in)
{
	cameraFilename = in.ReadString();
	carousselAnimFilename = in.ReadString();
	carousselMeshFilename = in.ReadString();
	nodeFormat = in.ReadString();
	numNodes = in.ReadInt();
	screenX0 = in.ReadInt();
	screenX1 = in.ReadInt();
	screenY0 = in.ReadInt();
	screenY1 = in.ReadInt();
}

void SpinMenuDescriptor::refuse(const char* fileName, const char* why)
{
	char line[512];
	std::snprintf(line, sizeof(line), "Carousel description %s %s: the carousel shows nothing",
		fileName != nullptr ? fileName : "(null)", why);
	Logs::warning(line);
	*this = SpinMenuDescriptor();
}

bool SpinMenuDescriptor::IsValidNodeFormat(const std::string& format)
{
	return expand(format, 0, nullptr);
}

std::string SpinMenuDescriptor::NodeName(int number) const
{
	std::string name;
	return expand(nodeFormat, number, &name) ? name : std::string();
}
