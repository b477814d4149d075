// The owned, ordered room list.
#include "KestraOvrinChatRoomList.h"

#include "KestraOvrinChatRoom.h"

#include <iterator>

namespace kestra
{
OvrinChatRoomList::~OvrinChatRoomList()
{
	Clear();
}

OvrinChatRoom* OvrinChatRoomList::Get(int index) const
{
	// Stepping past the end of a map is undefined, so the range is checked first. The walk below
	// takes time proportional to the index.
	if (index < 0 || index >= Count())
		return nullptr;
	return std::next(m_rooms.begin(), index)->second;
}

OvrinChatRoom* OvrinChatRoomList::Find(const char* key) const
{
	if (!key)
		return nullptr;
	auto found = m_rooms.find(key);
	return found == m_rooms.end() ? nullptr : found->second;
}

int OvrinChatRoomList::Add(const char* key, OvrinChatRoom* room)
{
	if (!key)
		return 0;
	m_rooms[key] = room;
	return 1;
}

OvrinChatRoom* OvrinChatRoomList::Remove(const char* key)
{
	auto found = key ? m_rooms.find(key) : m_rooms.end();
	if (found == m_rooms.end())
		return nullptr;
	// The key is not read after the lookup, so it may point into the room deleted here.
	delete found->second;
	auto next = m_rooms.erase(found);
	if (m_rooms.empty())
		return nullptr;
	// With rooms a, b and c, removing b returns c, and removing c wraps round to a.
	return next == m_rooms.end() ? m_rooms.begin()->second : next->second;
}

void OvrinChatRoomList::Clear()
{
	for (auto& entry : m_rooms)
		delete entry.second;
	m_rooms.clear();
}
} // namespace kestra
