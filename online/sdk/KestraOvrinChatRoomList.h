// The rooms a screen holds, keyed by text (the room's JID text) in byte order; the list owns the rooms it stores.
#ifndef KESTRA_OVRIN_CHAT_ROOM_LIST_H
#define KESTRA_OVRIN_CHAT_ROOM_LIST_H

#include <map>
#include <string>

namespace kestra
{
class OvrinChatRoom;

class OvrinChatRoomList
{
public:
	OvrinChatRoomList() = default;
	~OvrinChatRoomList();
	OvrinChatRoomList(const OvrinChatRoomList&) = delete;
	OvrinChatRoomList& operator=(const OvrinChatRoomList&) = delete;

	int Count() const { return int(m_rooms.size()); }
	//! The room at that position in key order, null when out of range.
	OvrinChatRoom* Get(int index) const;
	//! The room under the key, or null.
	OvrinChatRoom* Find(const char* key) const;
	//! Stores the room under the key. A room stored there before is replaced, not deleted: the list no longer
	//! holds it, and leaving and deleting it are the caller's. 1.
	int Add(const char* key, OvrinChatRoom* room);
	//! Deletes the room under the key and returns the one that now follows it in key order (the first when it
	//! was last; null when the list is empty); null when the key is absent.
	OvrinChatRoom* Remove(const char* key);
	//! Deletes every room.
	void Clear();

private:
	std::map<std::string, OvrinChatRoom*> m_rooms;
};
} // namespace kestra

#endif
