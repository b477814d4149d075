// DemoFolder: the demo data folder in memory: every file by its path, and the digest that stamps the whole.
#include "DemoFolder.h"

#include <cstdio>
#include <sstream>

namespace
{
// 64-bit FNV-1a: small, stable across builds and machines, and plenty to tell two contents apart.
const uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
const uint64_t FNV_PRIME = 0x100000001b3ull;

void mix(uint64_t& hash, const uint8_t* data, size_t size)
{
	for (size_t i = 0; i < size; ++i)
	{
		hash ^= data[i];
		hash *= FNV_PRIME;
	}
}

void mixText(uint64_t& hash, const std::string& text)
{
	// The terminator keeps "ab" + "c" apart from "a" + "bc".
	mix(hash, reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
}
} // namespace

bool DemoFolder::add(const std::string& path, std::vector<uint8_t> bytes)
{
	if (!isPlainPath(path) || !m_files.emplace(path, std::move(bytes)).second)
	{
		m_refused.push_back(path);
		return false;
	}
	return true;
}

std::string DemoFolder::digest() const
{
	uint64_t hash = FNV_OFFSET;
	for (const auto& file : m_files)
	{
		mixText(hash, file.first);
		mixText(hash, std::to_string(file.second.size()));
		mix(hash, file.second.data(), file.second.size());
	}
	char text[17];
	std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
	return text;
}

bool DemoFolder::isPlainPath(const std::string& path)
{
	if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
		return false;
	std::istringstream parts(path);
	std::string part;
	while (std::getline(parts, part, '/'))
	{
		if (part.empty() || part == "." || part == "..")
			return false;
	}
	return path.back() != '/';
}
