// Gear: a character's saved equipment: the status and kit of each inventory item, the counts and the chosen items.
#ifndef GAME_SKATE_GEAR_H
#define GAME_SKATE_GEAR_H

#include "zazTypes.h"

class Gear
{
public:
	enum EType
	{
		DECK = 0,
		TRUCK = 1,
		WHEELS = 2,
		MAX_TYPE = 3
	};
	//! Items each kind can hold; item i is position i of the character's inventory list of that
	//! kind, not a library position.
	static constexpr int MAX_ELEMENTS = 16;

	//! One item's saved state: 8 bytes on disk (status, kit id, 3 bytes of padding).
	struct GearElement
	{
		enum EStatus
		{
			LOCKED = 0,
			UNLOCKED_NEW = 1,
			UNLOCKED = 2,
			MAX_STATUS = 3
		};

		template <class Self, class Visitor>
		static void VisitFields(Self& element, Visitor& visitor)
		{
			visitor.Int32(element.m_status);
			visitor.Int8(element.m_kitId);
			visitor.Padding(3);
		}

		zaz::s32 m_status; // an EStatus
		zaz::s8 m_kitId;   // -1 for none
	};

	//! Every element LOCKED with kit id -1; counts and chosen items 0.
	Gear();

	//! The 408-byte on-disk layout: elements by kind then item, counts, chosen items.
	template <class Self, class Visitor>
	static void VisitFields(Self& gear, Visitor& visitor)
	{
		for (auto& kind : gear.m_elements)
			for (auto& element : kind)
				GearElement::VisitFields(element, visitor);
		for (auto& count : gear.m_nbElements)
			visitor.Int32(count);
		for (auto& current : gear.m_currentId)
			visitor.Int32(current);
	}

	GearElement m_elements[MAX_TYPE][MAX_ELEMENTS];
	zaz::s32 m_nbElements[MAX_TYPE]; // items of each kind in the inventory, as the menus last wrote them
	zaz::s32 m_currentId[MAX_TYPE];  // inventory position of the chosen deck, truck and wheels
};

#endif
