// The most recently resolved host names of one SDK copy, so that each request does not block on a lookup.
#ifndef OVRIN_HOST_CACHE_H
#define OVRIN_HOST_CACHE_H

#include <cstdint>
#include <functional>
#include <string>

class OvrinHostCache
{
public:
	//! A resolved address: IPv4 host and port, both in network byte order as SDL_net keeps them.
	struct Address
	{
		uint32_t host = 0;
		uint16_t port = 0;
	};
	//! Resolves a name for a port (blocking); false when it cannot be resolved.
	using Resolver = std::function<bool(const std::string& name, uint16_t port, Address& out)>;

	static const int kSearchedEntries = 3;
	static const size_t kMaxNameChars = 1024;

	//! The address of name at port: from the three newest entries, else resolved and put first.
	//! False for an empty or overlong name or a failed lookup.
	bool Find(const char* name, uint16_t port, const Resolver& resolve, Address& out);
	//! The address of name at port from the three newest entries only; false when it is not among them.
	bool Lookup(const char* name, uint16_t port, Address& out) const;
	//! Puts a resolved address first (a lookup that finished elsewhere).
	void Add(const std::string& name, uint16_t port, const Address& address);
	//! Whether name can be looked up at all: neither empty nor overlong.
	static bool IsValidName(const char* name);
	void Clear();
	int Count() const { return m_count; }

private:
	struct Entry
	{
		std::string name;
		uint16_t port = 0;
		Address address;
	};
	Entry m_entries[kSearchedEntries];
	int m_count = 0;
};

#endif
