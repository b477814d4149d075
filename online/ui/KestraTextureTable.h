// The host's table of sprite pictures by name, through which sprites naming one picture share one texture.
#ifndef KESTRA_KESTRA_TEXTURE_TABLE_H
#define KESTRA_KESTRA_TEXTURE_TABLE_H

#include <memory>
#include <string>
#include <vector>

namespace kestra
{

class CGLImage;

//! Holds up to kCapacity names. It does not keep the pictures alive: each sprite that draws a picture holds
//! it, so the picture lives until the last of them is gone, whichever sprite created it; a name whose
//! picture is gone is found no more, and its place is taken by the next picture added.
class KestraTextureTable
{
public:
	static constexpr int kCapacity = 19;

	//! The live picture of the name (compared exactly), or null.
	std::shared_ptr<CGLImage> Find(const std::string& name) const;
	//! Adds or replaces the name's entry; false when the table holds kCapacity live pictures of other names.
	bool Add(const std::string& name, const std::shared_ptr<CGLImage>& picture);
	//! Entries whose pictures are alive.
	int GetCount() const;

private:
	struct Entry
	{
		std::string name;
		std::weak_ptr<CGLImage> picture;
	};
	std::vector<Entry> m_entries;
};

} // namespace kestra

#endif
